#include "editor/output_senders_view.h"

#include <algorithm>

#include "commands/band_params.h"
#include "commands/output_senders.h"
#include "commands/sender_support.h"
#include "editor/band_views.h"
#include "editor/editor_controls.h"
#include "editor/editor_family.h"
#include "ui/ui.h"

namespace sonvela {
namespace {

int32_t Selected(const ui::ComboBox& box, int32_t last) { return std::clamp(box.ListIndex(), 0, last); }

void ShowXoverOf(const EditorFamily& fam, int16_t k) { ShowBandControls(fam, kXoverFrame, PageChannel(fam.S(), fam.Slot()), k); }

// The filter's rows as its controls hold them (editor/band_views.h), set in one request and shown.
SendResult SendXoverOf(const EditorFamily& fam, int16_t k) {
    const ChannelId ch = PageChannel(fam.S(), fam.Slot());
    const SendResult r = SetBandValues(fam, kXoverFrame, ch, k, BandControlValues(fam, kXoverFrame, ch, k));
    ShowXoverOf(fam, k);
    return r;
}

SendResult SendSpeakerDriveOf(const EditorFamily& fam) {
    auto& combos = fam.Ctl().ComboVoltage;
    const int32_t l2 = Selected(combos[2], kDriveFieldMax);
    const int32_t l1 = Selected(combos[1], kDriveFieldMax);
    const int32_t l0 = Selected(combos[0], kDriveFieldMax);
    const SendResult r = SetSpeakerDrive(fam.S(), fam.Slot(), SpeakerDriveByte(l0, l1, l2));
    ShowSpeakerDrive(fam);
    return r;
}

}  // namespace

SendResult SendXover(Shared& s, SlotId slot, int16_t k) { return OnEditor(s, slot, SendXoverOf, k); }

void ShowSpeakerDrive(const EditorFamily& fam) {
    if (fam.Window() == nullptr) return;
    const uint8_t b = fam.At(fam.L.voltageByte);
    for (int16_t o = 0; o < 3; ++o) fam.Ctl().ComboVoltage[o].SetListIndex(SpeakerDriveChoice(b, o));
}

SendResult SendSpeakerDrive(Shared& s, SlotId slot) { return OnEditor(s, slot, SendSpeakerDriveOf); }

}  // namespace sonvela
