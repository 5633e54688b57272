/*
 * Constructs the standard editor window and wires its handlers; Design gives it its size, colours
 * and combo box lists.
 */
#include "editor_std/frm_norvik.h"

#include <array>

#include "editor_std/editor_look.h"
#include "shell/state.h"

namespace sonvela {
namespace {

// The order matches the routing byte as the meter code reads it: 0 is Input L, 1 is Input R.
constexpr std::array<const char*, 3> kRoutingItems = {"Input L", "Input R", "Input L+R"};

}  // namespace

FrmNorvik::FrmNorvik(ui::Runtime& rt, Shared& s, int16_t slot)
    : EditorForm(rt, "FrmNorvik", s, slot), built_(*this) {
    WireHandlers();
}

FrmNorvik::~FrmNorvik() = default;

void FrmNorvik::Design() {
    SetBorderStyle(2);
    SetMinButton(true);
    SetMaxButton(false);
    SetBackColor(kEdBack);
    SetClientSizeTwips(15180, 8835);
    ApplyDarkLook(*this, kEdBack, kEdOff);
    FillItems(ComboRout, kRoutingItems);
    for (int16_t f = 0; f < 2; ++f) FillItems(ComboHpLpS[f], kSlopeItems);
    for (int16_t o = 0; o < 3; ++o) FillItems(ComboVoltage[o], kVoltageItems);
}

}  // namespace sonvela
