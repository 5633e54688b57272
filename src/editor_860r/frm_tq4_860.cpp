/*
 * Sets up the FrmTQ4_860 form: the constructor wires the handlers once built_ exists, and Design
 * gives the fixed look and list entries.
 */
#include "editor_860r/frm_tq4_860.h"

#include "editor_std/editor_look.h"
#include "shell/state.h"

namespace sonvela {

FrmTQ4_860::FrmTQ4_860(ui::Runtime& rt, Shared& s, int16_t slot)
    : EditorForm(rt, "FrmTQ4_860", s, slot), built_(*this) {
    WireHandlers();
}

FrmTQ4_860::~FrmTQ4_860() = default;

void FrmTQ4_860::Design() {
    SetBorderStyle(2);
    SetMinButton(true);
    SetMaxButton(false);
    SetBackColor(kEdBack);
    // At 15 twips to the pixel (96 dpi) this is 1046 by 589 pixels.
    SetClientSizeTwips(15690, 8835);
    ApplyDarkLook(*this, kEdBack, kEdOff);
    for (int16_t f = 0; f < 2; ++f) FillItems(ComboHpLpS[f], kSlopeItems);
    for (int16_t o = 0; o < 3; ++o) FillItems(ComboVoltage[o], kVoltageItems);
}

}  // namespace sonvela
