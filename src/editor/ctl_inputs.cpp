#include "editor/ctl_inputs.h"

#include <cstddef>

#include "commands/family.h"
#include "commands/input_source.h"
#include "commands/params.h"
#include "commands/polarity_mute.h"
#include "commands/sender_support.h"
#include "editor/editor_family.h"
#include "editor/input_source_view.h"
#include "editor/polarity_mute_view.h"
#include "editor/std_editor_window.h"
#include "editor/value_control.h"
#include "linking/links.h"
#include "shell/state.h"

namespace sonvela {

void InputSourceOptions_Click(StdEditorWindow& f, int16_t index) { Handled(SendInputSource(f.S(), f.Slot(), index)); }

void OptionAnalMode_Click(StdEditorWindow& f, int16_t index) { Handled(SendAnalogInput(f.S(), f.Slot(), index)); }

void OptionDigMode_Click(EditorForm& f, int16_t index) { Handled(SendDigitalInput(f.S(), f.Slot(), index)); }

// The sender reads which noise type is selected.
void OptionNoiseLev_Click(EditorForm& f, int16_t /*index*/) { Handled(SendNoiseGenerator(f.S(), f.Slot())); }

void PolarityChecks_Click(EditorForm& f, int16_t index) {
    Shared& s = f.S();
    const std::optional<ChannelId> ch = ChannelId::Of(index);
    if (!ch) return;
    if (ExchangeEnded(f, SendClickedBox(f.Ctl().PolarityChecks[index], [&] { return SendPolarity(s, f.Slot(), *ch); },
                                        [&] { ShowPolarity(EditorFamilyOf(s, f.Slot()), *ch); })))
        return;
    Handled(LinkPolarity(s, f.Slot(), *ch));
}

void ImgMute_Click(EditorForm& f, int16_t index) {
    Shared& s = f.S();
    const std::optional<ChannelId> ch = ChannelId::Of(index);
    if (!ch || !FamilyOf(s, f.Slot()).IsChannel(*ch)) return;
    const bool muted = kMuteParam.value(FamilyOf(s, f.Slot()), *ch) == 0;
    if (ExchangeEnded(f, SendMute(s, f.Slot(), *ch, muted))) {
        // The model kept the device's mute: only the button goes back.
        TakeBackEdit([] {}, [&] { ShowMute(EditorFamilyOf(s, f.Slot()), *ch); });
        return;
    }
    Handled(LinkMute(s, f.Slot(), *ch));
}

namespace {

// The controls both windows have.
void WireSharedInputs(EditorForm& f) {
    const EditorControls& c = f.Ctl();
    c.OptionDigMode.OnClick = [&f](int16_t i) { OptionDigMode_Click(f, i); };
    c.OptionNoiseLev.OnClick = [&f](int16_t i) { OptionNoiseLev_Click(f, i); };
    c.PolarityChecks.OnClick = [&f](int16_t i) { PolarityChecks_Click(f, i); };
    c.ImgMute.OnClick = [&f](int16_t i) { ImgMute_Click(f, i); };
}

}  // namespace

void WireInputHandlers(StdEditorWindow& f) {
    f.InputSourceOptions.OnClick = [&f](int16_t i) { InputSourceOptions_Click(f, i); };
    f.OptionAnalMode.OnClick = [&f](int16_t i) { OptionAnalMode_Click(f, i); };
    WireSharedInputs(f);
}

void WireInputHandlers(EditorForm& f) { WireSharedInputs(f); }

}  // namespace sonvela
