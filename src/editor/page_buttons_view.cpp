/*
 * Puts a slot's lock state, channel names and meter points on the editor's controls. Each public
 * function passes a local worker to OnEditor, the meter point one only where the family layout has
 * meter points. The lock worker switches the common controls together and then settles the buttons
 * that depend on the kind of lock.
 */
#include "editor/page_buttons_view.h"

#include <algorithm>
#include <string>

#include "commands/page_buttons.h"
#include "commands/sender_support.h"
#include "editor/editor_family.h"
#include "link/device_text.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

void ShowPageButtonsOf(const EditorFamily& fam) {
    const DevRec& d = SlotDevRec(fam.S(), fam.Slot());
    const bool password = d.PasswordSet;
    // A password locks the window by itself, whatever Locked holds.
    const bool locked = password || d.Locked;
    const bool on = !locked;
    auto& pages = fam.Ctl().FramePage;
    auto& buttons = fam.Ctl().ImageBtn;
    for (int16_t p = 0; p < 3; ++p) pages[p].SetEnabled(on);
    for (int16_t i = 0; i <= 10; ++i) {
        // Buttons 4 and 5 wait for the branch below, because the kind of lock decides which one is
        // disabled.
        if (i == 4 || i == 5) continue;
        buttons[i].SetEnabled(on);
    }
    if (fam.L.inputsLinkBit) {
        fam.Ctl().CheckLinkIn.SetEnabled(on);
        fam.CtlStd().LblLinkIn.SetEnabled(on);
    }
    auto& boxes = fam.Ctl().CheckLinkOut;
    auto& labels = fam.Ctl().LblLinkOut;
    // A range whose first index is above its last leaves the link boxes untouched.
    for (int16_t i = fam.L.lockLinkFirst; i <= fam.L.lockLinkLast; ++i) {
        boxes[i].SetEnabled(on);
        labels[i].SetEnabled(on);
    }
    if (locked) {
        // With a password 4 is disabled, with Locked alone 5; the other keeps the state it had.
        buttons[password ? 4 : 5].SetEnabled(false);
        // Copying inputs and loading a project would change a locked device's settings too.
        buttons[11].SetEnabled(false);
        buttons[13].SetEnabled(false);
        fam.Ctl().ImageStandBy.SetEnabled(false);
    } else {
        buttons[4].SetEnabled(true);
        buttons[5].SetEnabled(true);
    }
}

void ShowNameTabsOf(const EditorFamily& fam) {
    Shared& s = fam.S();
    const SlotId slot = fam.Slot();
    // This pads the stored names themselves, so each caption below is trimmed again.
    CenterChannelNames(s, slot);
    const auto& names = s.Slot(slot).ChannelName;
    auto& tabs = fam.Ctl().LblNameTab;
    auto& delayLabels = fam.Ctl().LblWinDly;
    auto& rowLabels = fam.Ctl().StripNames;
    auto& gainFrames = fam.Ctl().FrameGain;
    for (const ChannelId ch : ChannelsOf(fam.L)) {
        const std::string t = TrimBlanks(names[ch.Index()]);
        tabs[ch.Number()].SetCaption(t);
        delayLabels[ch.Number()].SetCaption(t);
        rowLabels[ch.Number()].SetCaption(t);
        gainFrames[ch.Number()].SetCaption(t);
    }
}

void ShowMeterPointOf(const EditorFamily& fam, int16_t label) {
    Shared& s = fam.S();
    const SlotId slot = fam.Slot();
    // The page's own label (7 and above) shows the channel on the page.
    const std::optional<ChannelId> c = label >= 7 ? std::optional<ChannelId>(fam.Ctl().CurChannel) : ChannelId::Of(label);
    // A label whose channel the family lacks keeps its caption.
    if (!c || !fam.IsChannel(*c)) return;
    // The clamp keeps the index inside the three codes: a stored 5 reads as 2, a negative value as
    // 0.
    const auto point = static_cast<size_t>(std::clamp<int16_t>(SlotDevRec(s, slot).MeterPoint[c->Index()], 0, 2));
    const std::string_view text = fam.IsInput(*c) ? MeterPointIn[point] : MeterPointOut[point];
    // Labels above 7 share element 7, so label 9 writes there too.
    fam.Ctl860R().LabelMeterSel[std::min<int16_t>(label, 7)].SetCaption(std::string(text));
}

}  // namespace

void ShowPageButtons(const EditorFamily& fam) { OnEditor(fam, ShowPageButtonsOf); }

void ShowNameTabs(const EditorFamily& fam) { OnEditor(fam, ShowNameTabsOf); }

void ShowMeterPoint(const EditorFamily& fam, int16_t label) {
    if (fam.L.meterPoints) OnEditor(fam, ShowMeterPointOf, label);
}

}  // namespace sonvela
