#include "commands/output_senders.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "commands/family.h"
#include "commands/sender_support.h"
#include "commands/senders_860r.h"
#include "link/packing.h"
#include "link/transaction.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

constexpr double kMinXoverHz = 20, kMaxXoverHz = 20000;
constexpr int32_t kLastSlopeItem = 8;
constexpr uint8_t kLastSlopeCode = 12;  // codes 9..12 come only from images; the combo shows item 8

// The number of a frequency text (either decimal separator), cut to whole Hz within 20..20000;
// a text that holds no number gives 20.
double WholeHz(const std::string& text) {
    std::string t = text;
    std::replace(t.begin(), t.end(), ',', '.');
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end == t.c_str() || std::isnan(v)) return kMinXoverHz;
    return std::floor(std::clamp(v, kMinXoverHz, kMaxXoverHz));
}

int32_t Selected(const ui::ComboBox& box, int32_t last) { return std::clamp(box.ListIndex(), 0, last); }

// Filter k of the output on the channel page, f = 2 (ch - first output) + k.
SendResult SendXoverOf(const Family& fam, int16_t k) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    DevRec& d = SlotDevRec(s, slot);
    const int16_t ch = SlotChannel(s, slot);
    const auto filter = static_cast<size_t>(std::clamp(2 * (ch - fam.L.firstOutput) + k, 0, 5));
    const int32_t base = Family::Entry(fam.L.xoverOfs, static_cast<int32_t>(filter));
    ui::TextBox& freqBox = fam.Ctl().TextHpLpF[k];
    const double hz = WholeHz(freqBox.Text());
    ShowText(freqBox, std::to_string(static_cast<int32_t>(hz)));
    // The last item stands for every steeper code an image may hold: such a code is kept until
    // the user picks another slope.
    int32_t slope = Selected(fam.Ctl().ComboHpLpS[k], kLastSlopeItem);
    const uint8_t stored = fam.At(base + 2);
    if (slope == kLastSlopeItem && stored > kLastSlopeItem && stored <= kLastSlopeCode) slope = stored;
    d.XoverFreq[filter] = hz;
    d.XoverSlope[filter] = slope;
    const auto packed = PackLongBE(hz);
    fam.At(base) = packed[2];
    fam.At(base + 1) = packed[3];
    fam.At(base + 2) = static_cast<uint8_t>(slope);
    return SendCommand(s, slot,
                       req::SetXover(static_cast<uint8_t>(ch), static_cast<uint8_t>(k),
                                     {fam.At(base), fam.At(base + 1), fam.At(base + 2)}));
}

// Two bits per output, Left lowest.
SendResult SendSpeakerDriveOf(const Family& fam) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    auto& combos = fam.Ctl().ComboVoltage;
    const int32_t l2 = Selected(combos[2], 3);
    const int32_t l1 = Selected(combos[1], 3);
    const int32_t l0 = Selected(combos[0], 3);
    uint8_t& stored = fam.At(fam.L.voltageByte);
    stored = static_cast<uint8_t>(16 * l2 + 4 * l1 + l0);
    return SendCommand(s, slot, req::SetSpeakerDrive(stored));
}

}  // namespace

SendResult SendXover(Shared& s, int16_t slot, int16_t k) { return Dispatch(s, slot, SendXover860R, SendXoverStd, k); }

SendResult SendXoverStd(Shared& s, int16_t slot, int16_t k) { return OnStd(s, slot, SendXoverOf, k); }

SendResult SendXover860R(Shared& s, int16_t slot, int16_t k) { return On860R(s, slot, SendXoverOf, k); }

SendResult SendSpeakerDrive(Shared& s, int16_t slot) { return Dispatch(s, slot, SendSpeakerDrive860R, SendSpeakerDriveStd); }

SendResult SendSpeakerDriveStd(Shared& s, int16_t slot) { return OnStd(s, slot, SendSpeakerDriveOf); }

SendResult SendSpeakerDrive860R(Shared& s, int16_t slot) { return On860R(s, slot, SendSpeakerDriveOf); }

void ShowRoutingLines(Shared& s, int16_t slot, int16_t o, uint8_t r) {
    const Family fam = StdFamily(s, slot);
    if (r > 2 || fam.Window() == nullptr) return;
    const EditorControlsStd& f = fam.CtlStd();
    const bool left = r != 1;
    const bool right = r != 0;
    f.LineRoutL[o].SetVisible(left);
    f.LineRoutR[o].SetVisible(right);
    f.LineRoutL[static_cast<int16_t>(o + 3)].SetVisible(left);
    f.LineRoutR[static_cast<int16_t>(o + 3)].SetVisible(right);
}

SendResult SendOutputRoutingStd(Shared& s, int16_t slot) {
    const Family fam = StdFamily(s, slot);
    if (fam.Window() == nullptr) return NothingSent();
    const EditorControlsStd& f = fam.CtlStd();
    const int16_t ch = s.CurChannel[static_cast<size_t>(slot)];
    const auto o = static_cast<int16_t>(std::clamp(ch - 2, 0, 2));
    uint8_t& stored = SlotImageStd(s, slot).Dsp[static_cast<size_t>(OutBaseStd[static_cast<size_t>(o)])];
    stored = static_cast<uint8_t>(Selected(f.ComboRout, 2));
    ShowRoutingLines(s, slot, o, stored);
    return SendCommand(s, slot, req::SetOutputRouting(static_cast<uint8_t>(ch), {0, 0, 0, stored}));
}

}  // namespace sonvela
