/*
 * Shows a channel's polarity box and mute button from the model and carries the user's edits of
 * them to the setters. Each send shows the channel again once its setter has returned, whatever
 * the result, so the control ends on the state the model holds and not on the one asked for. The
 * shows do nothing without a window.
 */
#include "editor/polarity_mute_view.h"

#include "commands/params.h"
#include "commands/polarity_mute.h"
#include "commands/sender_support.h"
#include "editor/editor_family.h"

namespace sonvela {

void ShowPolarity(const EditorFamily& fam, ChannelId ch) {
    if (fam.Window() == nullptr) return;
    const auto flag = static_cast<int16_t>(kPolarityParam.value(fam, ch));
    ui::CheckBox& box = fam.Ctl().PolarityChecks[ch.Number()];
    if (TickedBit(box.Value()) != flag) box.SetValue(flag);
    box.SetForeColor(StateColour(flag != 0));
}

void ShowMute(const EditorFamily& fam, ChannelId ch) {
    if (fam.Window() == nullptr) return;
    const bool muted = kMuteParam.value(fam, ch) != 0;
    const ui::Image& picture = muted ? fam.Ctl().ImgMuteON : fam.Ctl().ImgMuteOFF;
    fam.Ctl().ImgMute[ch.Number()].SetPicture(picture.Picture());
    fam.Ctl().ImgMute[ch.Number()].SetChecked(muted);
}

namespace {

SendResult SendPolarityOf(const EditorFamily& fam, ChannelId ch) {
    // The box is read before ShowPolarity runs, because that may write the stored flag over the
    // user's tick.
    const SendResult r = SetPolarity(fam.S(), fam.Slot(), ch, TickedBit(fam.Ctl().PolarityChecks[ch.Number()].Value()) != 0);
    ShowPolarity(fam, ch);
    return r;
}

SendResult SendMuteOf(const EditorFamily& fam, ChannelId ch, bool muted) {
    const SendResult r = SetMute(fam.S(), fam.Slot(), ch, muted);
    ShowMute(fam, ch);
    return r;
}

}  // namespace

SendResult SendPolarity(Shared& s, SlotId slot, ChannelId ch) { return OnEditor(s, slot, SendPolarityOf, ch); }

SendResult SendMute(Shared& s, SlotId slot, ChannelId ch, bool muted) { return OnEditor(s, slot, SendMuteOf, ch, muted); }

}  // namespace sonvela
