#include "editor/output_senders_view.h"

#include <algorithm>

#include "commands/band_params.h"
#include "commands/output_senders.h"
#include "commands/sender_support.h"
#include "editor/band_views.h"
#include "editor/editor_family.h"
#include "shell/device_types.h"
#include "shell/editor_controls.h"
#include "ui/ui.h"

namespace sonvela {
namespace {

int32_t Selected(const ui::ComboBox& box, int32_t last) { return std::clamp(box.ListIndex(), 0, last); }

void ShowXoverOf(const EditorFamily& fam, int16_t k) { ShowBandControls(fam, kXoverFrame, PageChannel(fam.S(), fam.Slot()), k); }

void ShowSpeakerDriveOf(const EditorFamily& fam) {
    const uint8_t b = fam.At(fam.L.voltageByte);
    for (int16_t o = 0; o < 3; ++o) fam.Ctl().ComboVoltage[o].SetListIndex(SpeakerDriveChoice(b, o));
}

// The page's standard output, 0..2.
int16_t PageOutputStd(const Shared& s, int16_t slot) {
    return static_cast<int16_t>(std::clamp(PageChannel(s, slot) - kFamilyStd.firstOutput, 0, 2));
}

uint8_t& RoutingByteStd(const EditorFamily& fam, int16_t o) { return fam.At(fam.L.outBase, o); }

void ShowRoutingLinesOf(const EditorFamily& fam, int16_t o) {
    const uint8_t r = RoutingByteStd(fam, o);
    if (r > kLastRoutingItem) return;
    const EditorControlsStd& f = fam.CtlStd();
    const bool left = r != 1;
    const bool right = r != 0;
    f.LineRoutL[o].SetVisible(left);
    f.LineRoutR[o].SetVisible(right);
    f.LineRoutL[static_cast<int16_t>(o + 3)].SetVisible(left);
    f.LineRoutR[static_cast<int16_t>(o + 3)].SetVisible(right);
}

void ShowOutputRoutingOf(const EditorFamily& fam) {
    const int16_t o = PageOutputStd(fam.S(), fam.Slot());
    fam.CtlStd().ComboRout.SetListIndex(std::min<int32_t>(RoutingByteStd(fam, o), kLastRoutingItem));
    ShowRoutingLinesOf(fam, o);
}

// The filter's rows as its controls hold them (editor/band_views.h), set in one request and shown.
SendResult SendXoverOf(const EditorFamily& fam, int16_t k) {
    const int16_t ch = PageChannel(fam.S(), fam.Slot());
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
    ShowSpeakerDriveOf(fam);
    return r;
}

SendResult SendOutputRoutingOf(const EditorFamily& fam) {
    Shared& s = fam.S();
    const auto r = static_cast<uint8_t>(Selected(fam.CtlStd().ComboRout, kLastRoutingItem));
    const SendResult sent = SetOutputRouting(s, fam.Slot(), PageChannel(s, fam.Slot()), r);
    ShowRoutingLinesOf(fam, PageOutputStd(s, fam.Slot()));
    return sent;
}

}  // namespace

void ShowXover(Shared& s, int16_t slot, int16_t k) { OnEditor(s, slot, ShowXoverOf, k); }

SendResult SendXover(Shared& s, int16_t slot, int16_t k) { return OnEditor(s, slot, SendXoverOf, k); }

void ShowSpeakerDrive(Shared& s, int16_t slot) { OnEditor(s, slot, ShowSpeakerDriveOf); }

SendResult SendSpeakerDrive(Shared& s, int16_t slot) { return OnEditor(s, slot, SendSpeakerDriveOf); }

void ShowOutputRouting(Shared& s, int16_t slot) { OnStd(s, slot, ShowOutputRoutingOf); }

SendResult SendOutputRoutingStd(Shared& s, int16_t slot) { return OnStd(s, slot, SendOutputRoutingOf); }

void ShowRoutingLines(Shared& s, int16_t slot, int16_t o) { OnStd(s, slot, ShowRoutingLinesOf, o); }

}  // namespace sonvela
