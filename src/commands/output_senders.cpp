#include "commands/output_senders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "commands/family.h"
#include "commands/sender_support.h"
#include "link/packing.h"
#include "link/transaction.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

constexpr int16_t kFilters = 6;
constexpr int32_t kDriveFieldMax = 3;
constexpr uint8_t kDriveBits = 0x3F;

int32_t Selected(const ui::ComboBox& box, int32_t last) { return std::clamp(box.ListIndex(), 0, last); }

// Selects `index` with the combo's click handler held off; the caller's guard stays as it was.
void SelectQuietly(Shared& s, ui::ComboBox& box, int32_t index) {
    const FlagGuard<bool> quiet(s.UiUpdating, true);
    box.SetListIndex(index);
}

// The image position of filter k of channel ch.
int32_t XoverBase(const Family& fam, int16_t ch, int16_t k) { return Family::Entry(fam.L.xoverOfs, XoverFilter(fam.L, ch, k)); }

void ShowXoverOf(const Family& fam, int16_t k) {
    const int32_t base = XoverBase(fam, SlotChannel(fam.S(), fam.Slot()), k);
    ShowText(fam.Ctl().TextHpLpF[k], XoverHzText(fam.At(base) * 256 + fam.At(base + 1)));
    SelectQuietly(fam.S(), fam.Ctl().ComboHpLpS[k], std::min<int32_t>(fam.At(base + 2), kLastSlopeItem));
}

void ShowSpeakerDriveOf(const Family& fam) {
    const uint8_t b = fam.At(fam.L.voltageByte);
    for (int16_t o = 0; o < 3; ++o) SelectQuietly(fam.S(), fam.Ctl().ComboVoltage[o], SpeakerDriveChoice(b, o));
}

// The page's standard output, 0..2.
int16_t PageOutputStd(const Shared& s, int16_t slot) {
    return static_cast<int16_t>(std::clamp(SlotChannel(s, slot) - kFamilyStd.firstOutput, 0, 2));
}

uint8_t& RoutingByteStd(const Family& fam, int16_t o) { return fam.At(fam.L.outBase, o); }

void ShowRoutingLinesOf(const Family& fam, int16_t o) {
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

void ShowOutputRoutingOf(const Family& fam) {
    const int16_t o = PageOutputStd(fam.S(), fam.Slot());
    SelectQuietly(fam.S(), fam.CtlStd().ComboRout, std::min<int32_t>(RoutingByteStd(fam, o), kLastRoutingItem));
    ShowRoutingLinesOf(fam, o);
}

}  // namespace

int16_t XoverFilter(const FamilyLayout& L, int16_t ch, int16_t k) {
    return static_cast<int16_t>(std::clamp(2 * (ch - L.firstOutput) + k, 0, kFilters - 1));
}

double XoverHz(const std::string& text) {
    std::string t = text;
    std::replace(t.begin(), t.end(), ',', '.');
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end == t.c_str() || std::isnan(v)) return kMinXoverHz;
    return XoverHzOf(v);
}

double XoverHzOf(double hz) { return std::floor(std::clamp(hz, kMinXoverHz, kMaxXoverHz)); }

std::string XoverHzText(double hz) { return std::to_string(static_cast<int32_t>(hz)); }

uint8_t XoverSlopeCode(int32_t item, uint8_t stored) {
    const int32_t i = std::clamp(item, 0, kLastSlopeItem);
    if (i == kLastSlopeItem && stored > kLastSlopeItem && stored <= kLastSlopeCode) return stored;
    return static_cast<uint8_t>(i);
}

uint8_t SpeakerDriveByte(int32_t l0, int32_t l1, int32_t l2) {
    const auto field = [](int32_t v) { return std::clamp(v, 0, kDriveFieldMax); };
    return static_cast<uint8_t>(16 * field(l2) + 4 * field(l1) + field(l0));
}

int32_t SpeakerDriveChoice(uint8_t b, int16_t o) {
    return std::min<int32_t>((b >> (2 * std::clamp<int16_t>(o, 0, 2))) & kDriveFieldMax, kLastDriveChoice);
}

uint8_t SpeakerDriveShownByte(uint8_t b) { return SpeakerDriveCopied(b, 0, 0); }

uint8_t SpeakerDriveCopied(uint8_t b, int16_t from, int16_t to) {
    std::array<int32_t, 3> l{};
    for (int16_t o = 0; o < 3; ++o) l[static_cast<size_t>(o)] = SpeakerDriveChoice(b, o == to ? from : o);
    return SpeakerDriveByte(l[0], l[1], l[2]);
}

void StoreXover(Shared& s, int16_t slot, int16_t ch, int16_t k, double hz, uint8_t slope) {
    const Family fam = FamilyOf(s, slot);
    const auto filter = static_cast<size_t>(XoverFilter(fam.L, ch, k));
    const int32_t base = XoverBase(fam, ch, k);
    hz = XoverHzOf(hz);
    slope = std::min(slope, kLastSlopeCode);
    DevRec& d = fam.Dev();
    d.XoverFreq[filter] = hz;
    d.XoverSlope[filter] = slope;
    const auto packed = PackLongBE(hz);
    fam.At(base) = packed[2];
    fam.At(base + 1) = packed[3];
    fam.At(base + 2) = slope;
}

SendResult SetXover(Shared& s, int16_t slot, int16_t ch, int16_t k, double hz, uint8_t slope) {
    const Family fam = FamilyOf(s, slot);
    const int32_t base = XoverBase(fam, ch, k);
    return SendThenStore(s, slot, [&] { StoreXover(s, slot, ch, k, hz, slope); }, [&] {
        return req::SetXover(static_cast<uint8_t>(ch), static_cast<uint8_t>(k), {fam.At(base), fam.At(base + 1), fam.At(base + 2)});
    });
}

void ShowXover(Shared& s, int16_t slot, int16_t k) { OnEditor(FamilyOf(s, slot), ShowXoverOf, k); }

namespace {

SendResult SendXoverOf(const Family& fam, int16_t k) {
    const int16_t ch = SlotChannel(fam.S(), fam.Slot());
    const EditorControls& c = fam.Ctl();
    const uint8_t stored = fam.At(XoverBase(fam, ch, k) + 2);
    const SendResult r = SetXover(fam.S(), fam.Slot(), ch, k, XoverHz(c.TextHpLpF[k].Text()),
                                  XoverSlopeCode(c.ComboHpLpS[k].ListIndex(), stored));
    ShowXoverOf(fam, k);
    return r;
}

}  // namespace

SendResult SendXover(Shared& s, int16_t slot, int16_t k) { return OnEditor(FamilyOf(s, slot), SendXoverOf, k); }

void StoreSpeakerDrive(Shared& s, int16_t slot, uint8_t b) {
    const Family fam = FamilyOf(s, slot);
    fam.At(fam.L.voltageByte) = static_cast<uint8_t>(b & kDriveBits);
}

SendResult SetSpeakerDrive(Shared& s, int16_t slot, uint8_t b) {
    const Family fam = FamilyOf(s, slot);
    return SendThenStore(s, slot, [&] { StoreSpeakerDrive(s, slot, b); },
                         [&] { return req::SetSpeakerDrive(fam.At(fam.L.voltageByte)); });
}

void ShowSpeakerDrive(Shared& s, int16_t slot) { OnEditor(FamilyOf(s, slot), ShowSpeakerDriveOf); }

namespace {

SendResult SendSpeakerDriveOf(const Family& fam) {
    auto& combos = fam.Ctl().ComboVoltage;
    const int32_t l2 = Selected(combos[2], kDriveFieldMax);
    const int32_t l1 = Selected(combos[1], kDriveFieldMax);
    const int32_t l0 = Selected(combos[0], kDriveFieldMax);
    const SendResult r = SetSpeakerDrive(fam.S(), fam.Slot(), SpeakerDriveByte(l0, l1, l2));
    ShowSpeakerDriveOf(fam);
    return r;
}

}  // namespace

SendResult SendSpeakerDrive(Shared& s, int16_t slot) { return OnEditor(FamilyOf(s, slot), SendSpeakerDriveOf); }

SendResult SetOutputRouting(Shared& s, int16_t slot, int16_t ch, uint8_t r) {
    const Family fam = StdFamily(s, slot);
    const auto o = static_cast<int16_t>(std::clamp(ch - fam.L.firstOutput, 0, 2));
    uint8_t& stored = RoutingByteStd(fam, o);
    return SendThenStore(s, slot, [&] { stored = std::min<uint8_t>(r, kLastRoutingItem); },
                         [&] { return req::SetOutputRouting(static_cast<uint8_t>(ch), {0, 0, 0, stored}); });
}

void ShowOutputRouting(Shared& s, int16_t slot) { OnStd(s, slot, ShowOutputRoutingOf); }

void ShowRoutingLines(Shared& s, int16_t slot, int16_t o) { OnStd(s, slot, ShowRoutingLinesOf, o); }

namespace {

SendResult SendOutputRoutingOf(const Family& fam) {
    Shared& s = fam.S();
    const auto r = static_cast<uint8_t>(Selected(fam.CtlStd().ComboRout, kLastRoutingItem));
    const SendResult sent = SetOutputRouting(s, fam.Slot(), SlotChannel(s, fam.Slot()), r);
    ShowRoutingLinesOf(fam, PageOutputStd(s, fam.Slot()));
    return sent;
}

}  // namespace

SendResult SendOutputRoutingStd(Shared& s, int16_t slot) { return OnStd(s, slot, SendOutputRoutingOf); }

}  // namespace sonvela
