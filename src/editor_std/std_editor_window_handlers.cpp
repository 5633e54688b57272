// The standard window's own handlers: thin calls of the bodies both editors share, for the controls
// only this window has or names its own way, and their wiring.
#include "commands/device_wide.h"
#include "editor/ctl_device_wide.h"
#include "editor/device_wide_view.h"
#include "editor/ctl_inputs.h"
#include "editor/ctl_outputs.h"
#include "editor/edit.h"
#include "editor/input_source_view.h"
#include "editor/routing_view.h"
#include "editor/toolbar.h"
#include "editor/value_control.h"
#include "editor_std/std_editor_window.h"
#include "shell/device_types.h"
#include "shell/state.h"

namespace sonvela {

void CheckLinkIn_Click(StdEditorWindow& f) { DeviceControlClicked(f, kChannelLinksParam, f.CheckLinkIn); }

// Output link boxes are numbered from 2, like the channels they belong to, and the index goes on
// to the shared body; the single input box above passes none.
void CheckLinkOut_Click(StdEditorWindow& f, int16_t index) {
    DeviceControlClicked(f, kChannelLinksParam, f.CheckLinkOut[index], index);
}

void LabelTrigger_Click(StdEditorWindow& f) { OpenTriggerDialog(f); }

void LblBtnIP_Click(StdEditorWindow& f) { OpenIpDialog(f); }

void ImageStandBy_Click(StdEditorWindow& f) { StandbyClicked(f); }

void WireDeviceWideHandlers(StdEditorWindow& f) {
    WireDeviceWide(f);
    f.CheckLinkIn.OnClick = [&f] { CheckLinkIn_Click(f); };
    f.CheckLinkOut.OnClick = [&f](int16_t i) { CheckLinkOut_Click(f, i); };
    f.LabelTrigger.OnClick = [&f] { LabelTrigger_Click(f); };
    f.LblBtnIP.OnClick = [&f] { LblBtnIP_Click(f); };
    f.ImageStandBy.OnClick = [&f] { ImageStandBy_Click(f); };
}

void InputSourceOptions_Click(StdEditorWindow& f, int16_t index) { Handled(SendInputSource(WindowFamily(f), index)); }

// The index goes through unchanged: 1 is the "Input 1 L/R" button and 0 is "Input 2 L/R", as the
// level page's rows number them.
void OptionAnalMode_Click(StdEditorWindow& f, int16_t index) { Handled(SendAnalogInput(WindowFamily(f), index)); }

void WireInputHandlers(StdEditorWindow& f) {
    f.InputSourceOptions.OnClick = [&f](int16_t i) { InputSourceOptions_Click(f, i); };
    f.OptionAnalMode.OnClick = [&f](int16_t i) { OptionAnalMode_Click(f, i); };
    // The cast picks the overload that wires what both windows share; given f itself, this
    // function would call itself without end.
    WireInputHandlers(static_cast<EditorForm&>(f));
}

// One box serves all outputs, so the channel is taken from CurChannel at the moment of the click.
void ComboRout_Click(StdEditorWindow& f) {
    const EditorFamily fam = WindowFamily(f);
    Handled(SendRouting(fam, OutputRoutingEdit(fam, f.CurChannel, 0)));
}

void WireOutputHandlers(StdEditorWindow& f) {
    // The cast keeps this from calling itself, as in WireInputHandlers.
    WireOutputHandlers(static_cast<EditorForm&>(f));
    f.ComboRout.OnClick = [&f] { ComboRout_Click(f); };
}

void ImageBtn_Click(StdEditorWindow& f, int16_t index) { ToolbarClick(f.Rt(), WindowFamily(f), index); }

void WireToolbarHandlers(StdEditorWindow& f) {
    f.ImageBtn.OnClick = [&f](int16_t i) { ImageBtn_Click(f, i); };
}

}  // namespace sonvela
