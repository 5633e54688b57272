#include "editor_std/std_editor_window.h"

#include <array>
#include <string>

#include "commands/band_params.h"
#include "commands/output_senders.h"
#include "editor/editor_look.h"
#include "shell/state.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

constexpr std::array<const char*, 3> kRoutingItems = {"Input L", "Input R", "Input L+R"};

}  // namespace

StdEditorWindow::StdEditorWindow(ui::Runtime& rt, Shared& s, SlotId slot)
    : EditorForm(rt, "FrmNorvik", s, slot, kFamilyStd),
      StdEditorRows(static_cast<EditorForm&>(*this)),
      EditorControlsStd(static_cast<EditorForm&>(*this)),
      EditorControls(*this, this, nullptr) {
    SetControls(*this, FrameBtnPage);
    WireHandlers();
}

StdEditorWindow::~StdEditorWindow() = default;

void StdEditorWindow::Design() {
    SetBorderStyle(2);
    SetMinButton(true);
    SetMaxButton(false);
    SetBackColor(kEdBack);
    SetClientSizeTwips(15180, 8835);
    ApplyDarkLook(*this, kEdBack, kEdOff);
    FillItems(ComboRout, kRoutingItems);
    for (int16_t f = 0; f < 2; ++f) FillItems(ComboHpLpS[f], BandTexts(S(), kXoverSlopeParam, kLastSlopeItem));
    for (int16_t o = 0; o < 3; ++o) FillItems(ComboVoltage[o], kVoltageItems);
    NameEditorControls(*this, ChanNamesStd, FramePage[0], ImageStandBy, ImgMute, GraphPicture[0]);
    // A delay frame's caption tells the unit, which the unit options change: the names its controls
    // took from it would keep "ms" over a delay in metres. The box tells its unit after its name
    // (ShowDelayUnit keeps it).
    for (int16_t ch = 0; ch < static_cast<int16_t>(ChanNamesStd.size()); ++ch) {
        const std::string delay = std::string(ChanNamesStd[static_cast<size_t>(ch)]) + " Delay";
        DelayTextBoxes[ch].SetAccessibleName(delay);
        DelayAdjUpDown[ch].SetAccessibleName(delay + " Adjust");
        DelayFineUpDown[ch].SetAccessibleName(delay + " Fine");
    }
    // Boxes whose captions are marks.
    CheckLinkIn.SetAccessibleName("Input Link InL & InR");
    for (int16_t ch = 2; ch <= 4; ++ch) {
        CheckLinkOut[ch].SetAccessibleName("Output Link " + std::string(ChanNamesStd[static_cast<size_t>(ch)]));
    }
}

}  // namespace sonvela
