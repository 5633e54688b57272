/*
 * Carries a channel's delay from its up-downs or its text box to the device and then to linked
 * channels. The up-downs hold the value: typed text is turned into whole and fine steps and put on
 * them first, since ApplyDelay is handed only the channel. WireDelayHandlers connects the events
 * and gives each up-down a reading that joins its own value with its partner's.
 */
#include "editor/ctl_delay.h"

#include <cstddef>
#include <string>
#include <utility>

#include "commands/delay.h"
#include "commands/family.h"
#include "commands/params.h"
#include "commands/sender_support.h"
#include "editor/delay_view.h"
#include "editor/edit.h"
#include "editor/editor_form.h"
#include "editor/param_views.h"
#include "editor/value_control.h"
#include "linking/links.h"
#include "shell/state.h"
#include "shell/tables.h"
#include "ui/controls.h"

namespace sonvela {
namespace {

// The channel of delay control `index`, when the slot's family has it.
std::optional<ChannelId> DelayChannel(const Shared& s, SlotId slot, int16_t index) {
    // A control index can be valid as a channel number and still lie beyond this family's channel
    // count, so both are tested.
    const std::optional<ChannelId> ch = ChannelId::Of(index);
    if (!ch || ch->Number() >= LayoutOf(s, slot).channels) return std::nullopt;
    return ch;
}

// Sender, then link; a failed send ends it.
void ApplyDelay(EditorForm& f, ChannelId ch) {
    const EditorFamily fam = WindowFamily(f);
    // The link step runs only after a completed send, so linked channels are not given a delay
    // this channel's device did not take.
    if (ExchangeEnded(f, SendStrip(fam, StripEditOf(fam, kDelayParam, ch)))) return;
    Handled(LinkParam(f.S(), f.Slot(), kDelayParam, ch));
}

void UpDownChange(EditorForm& f, int16_t index) {
    Shared& s = f.S();
    const std::optional<ChannelId> ch = DelayChannel(s, f.Slot(), index);
    if (!ch) return;
    // The whole milliseconds stop at the device's limit; only the smaller models have up-downs
    // that run past it.
    ui::UpDown& whole = f.Ctl().DelayAdjUpDown[index];
    const int32_t limit = DelayWholeMax(s, f.Slot(), *ch);
    // Held to the limit before sending: with a limit of 300, a whole value of 305 is set to 300
    // and that is sent.
    if (whole.Value() > limit) whole.SetValue(limit);
    ApplyDelay(f, *ch);
}

}  // namespace

bool TypedDelay(Shared& s, SlotId slot, ChannelId ch, const std::string& text, int32_t& whole, int32_t& fine) {
    double x = 0;
    // On false, whole and fine keep what the caller had in them.
    if (!ReadTypedNumber(s, text, ' ', x)) return false;
    const DelaySteps d = TypedDelaySteps(x, DelayInMetres(FamilyOf(s, slot)), DelayWholeMax(s, slot, ch));
    whole = d.whole;
    fine = d.fine;
    return true;
}

void DelayUnitOptions_Click(EditorForm& f, int16_t unit) { ChooseDelayUnit(WindowFamily(f), unit); }

void DelayAdjUpDown_Change(EditorForm& f, int16_t index) { UpDownChange(f, index); }

void DelayFineUpDown_Change(EditorForm& f, int16_t index) { UpDownChange(f, index); }

void DelayTextBoxes_KeyPress(EditorForm& f, int16_t index, int16_t& keyAscii) {
    Shared& s = f.S();
    const std::optional<ChannelId> ch = DelayChannel(s, f.Slot(), index);
    if (!ch) return;
    // While the key is only typing, nothing is parsed or sent; the text is read once FilterKey
    // reports another action.
    if (FilterKey(f, kDelayBoxKeys, keyAscii) == KeyAction::Typed) return;
    int32_t whole = 0;
    int32_t fine = 0;
    if (!TypedDelay(s, f.Slot(), *ch, f.Ctl().DelayTextBoxes[index].Text(), whole, fine)) {
        RefuseText(f, kDelayBoxKeys, keyAscii);  // the delay stays as it was
        return;
    }
    // Both up-downs are set before the one explicit send, so whole and fine steps go out as a
    // pair.
    f.Ctl().DelayAdjUpDown[index].SetValue(whole);
    f.Ctl().DelayFineUpDown[index].SetValue(fine);
    ApplyDelay(f, *ch);
}

void WireDelayHandlers(EditorForm& f) {
    // Either up-down reads as the delay its channel's box shows, in the slot's unit.
    Shared& s = f.S();
    // The slot is captured by value because the readings outlive this call; the shared state and
    // both control arrays are held by reference and must outlive the readings.
    const SlotId slot = f.Slot();
    auto& whole = f.Ctl().DelayAdjUpDown;
    auto& fine = f.Ctl().DelayFineUpDown;
    const auto delayText = [&s, slot](int32_t w, int32_t fn) {
        // The unit is looked up at each reading, so a change of unit needs no new wiring.
        const bool metres = DelayInMetres(FamilyOf(s, slot));
        return DelayText(s, w, fn, metres) + std::string(DelayUnit[metres ? 1 : 0]);
    };
    for (int16_t ch : whole.Indexes()) {
        if (!fine.Exists(ch)) continue;
        // Each reading takes the value asked about for its own half and the partner's current
        // value for the other. Inside this loop f is the fine reading and hides the form.
        ui::ValueReading w = BoxReading(s, [delayText, &fine, ch](int32_t v) { return delayText(v, fine[ch].Value()); }, "", ' ');
        ui::ValueReading f = BoxReading(s, [delayText, &whole, ch](int32_t v) { return delayText(whole[ch].Value(), v); }, "", ' ');
        w.finerText = f.finerText = true;
        whole[ch].SetReading(std::move(w));
        fine[ch].SetReading(std::move(f));
    }
    f.Ctl().DelayUnitOptions.OnClick = [&f](int16_t i) { DelayUnitOptions_Click(f, i); };
    f.Ctl().DelayAdjUpDown.OnChange = [&f](int16_t i) { DelayAdjUpDown_Change(f, i); };
    f.Ctl().DelayFineUpDown.OnChange = [&f](int16_t i) { DelayFineUpDown_Change(f, i); };
    f.Ctl().DelayTextBoxes.OnKeyPress = [&f](int16_t i, int16_t& key) { DelayTextBoxes_KeyPress(f, i, key); };
}

}  // namespace sonvela
