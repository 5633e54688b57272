/*
 * Sets up an 860R slot's editor window in two stages. The constructor has the control tree built,
 * binds the typed references to it and then hooks the handlers. Design gives the controls their
 * fixed size, dark look and combo items, and the names that assistive technology reads out.
 */
#include "editor_860r/editor_860r_window.h"

#include <array>
#include <string>

#include "commands/band_params.h"
#include "commands/output_senders.h"
#include "editor/editor_look.h"
#include "shell/state.h"
#include "shell/tables.h"

namespace sonvela {

// Bases are initialised in the order the class declares them, whatever order is written here, and
// the reference members follow. Only the body may therefore touch controls through those members.
Editor860RWindow::Editor860RWindow(ui::Runtime& rt, Shared& s, SlotId slot)
    : EditorForm(rt, "FrmTQ4_860", s, slot, kFamily860R),
      Rows860R(static_cast<EditorForm&>(*this)),
      EditorControls860R(static_cast<EditorForm&>(*this)),
      EditorControls(*this, nullptr, this) {
    SetControls(*this, FrameBtnPage);
    WireHandlers();
}

Editor860RWindow::~Editor860RWindow() = default;

void Editor860RWindow::Design() {
    SetBorderStyle(2);
    SetMinButton(true);
    SetMaxButton(false);
    SetBackColor(kEdBack);
    SetClientSizeTwips(15690, 8835);
    ApplyDarkLook(*this, kEdBack, kEdOff);
    for (int16_t f = 0; f < 2; ++f) FillItems(ComboHpLpS[f], BandTexts(S(), kXoverSlopeParam, kLastSlopeItem));
    for (int16_t o = 0; o < 3; ++o) FillItems(ComboVoltage[o], kVoltageItems);
    NameEditorControls(*this, ChanNames860R, FramePage[0], ImageStandBy, ImgMute, GraphPicture[0]);
    // A mixer cell: its row (the input it feeds) and its column (the source) from the row's heading
    // ("ANA 1 L", "DIG L"), spelt out.
    constexpr std::array<std::array<const char*, 4>, 2> kSources = {{{"Analog 1 L", "Analog 1 R", "Digital L", "Digital R"},
                                                                     {"Analog 2 L", "Analog 2 R", "Digital L", "Digital R"}}};
    // Rows 0 and 1 share the first source set, rows 2 and 3 the second. Cell 9 is row 2, column 1,
    // so its name is that row's heading plus "Analog 2 R".
    for (int16_t cell = 0; cell < 16; ++cell) {
        const auto row = static_cast<int16_t>(cell / 4);
        const std::string name = ui::ShownCaption(MixerFrames[row].Caption()) + " " + kSources[static_cast<size_t>(row / 2)][static_cast<size_t>(cell % 4)];
        TextRoutIn[cell].SetAccessibleName(name);
        ImgCheckRoutIn[cell].SetAccessibleName(name + " On");
    }
}

}  // namespace sonvela
