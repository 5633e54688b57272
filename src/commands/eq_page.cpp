#include "commands/eq_page.h"

#include "commands/eq_band.h"
#include "commands/family.h"
#include "commands/sender_support.h"
#include "curves/curves.h"
#include "link/transaction.h"
#include "shell/tables.h"
#include "ui/types.h"

namespace sonvela {
namespace {

constexpr int16_t kLastIndex = kFirstOutputBandIndex + kOutputBands - 1;
constexpr uint32_t kBandBypassedBack = 0xFF;  // red

// Control indexes of the page of channel ch: 0..11 for an input, 12..16 for an output.
int16_t FirstIndex(const Family& fam, int16_t ch) { return fam.IsInput(ch) ? 0 : kFirstOutputBandIndex; }
int16_t LastIndex(const Family& fam, int16_t ch) {
    return static_cast<int16_t>(FirstIndex(fam, ch) + fam.L.eqBandLast[static_cast<size_t>(ch)]);
}

// The channel of the page shown; false when it is none of the family's.
bool PageChannel(const Family& fam, int16_t& ch) {
    ch = SlotChannel(fam.S(), fam.Slot());
    return fam.IsChannel(ch);
}

void ShowEqCursorOf(const Family& fam) {
    int16_t ch = 0;
    if (!PageChannel(fam, ch)) return;
    // The cursor switch also serves a slot whose window was never opened: then only the image.
    if (fam.Window() != nullptr) {
        fam.Ctl().LblShowCursor.SetForeColor(StateColour(SlotDevRec(fam.S(), fam.Slot()).EqCursor[static_cast<size_t>(ch)] != 0));
    }
    ShowEqBandLabels(fam.S(), fam.Slot());
}

void ShowEqBandLabelsOf(const Family& fam) {
    int16_t ch = 0;
    if (!PageChannel(fam, ch)) return;
    const DevRec& dev = fam.Dev();
    const int16_t cursor = dev.EqCursor[static_cast<size_t>(ch)];
    if (fam.Window() != nullptr) {
        auto& markers = fam.Ctl().Label5;
        const bool shown = cursor != 0 && dev.ChanEqBypass[static_cast<size_t>(ch)] == 0;
        const int16_t first = FirstIndex(fam, ch);
        const int16_t last = LastIndex(fam, ch);
        for (int16_t k = last; k >= first; --k) {
            markers[k].SetVisible(shown);
            if (shown) markers[k].ZOrder(0);
        }
        for (int16_t k = 0; k <= kLastIndex; ++k) {
            if (k < first || k > last) markers[k].SetVisible(false);
        }
    }
    fam.UiState()[30 + static_cast<size_t>(ch)] = static_cast<uint8_t>(cursor);
}

void RecalcEqCurvesOf(const Family& fam) {
    int16_t ch = 0;
    if (!PageChannel(fam, ch)) return;
    const auto c = static_cast<size_t>(ch);
    const auto base = fam.L.eqBandBase[c];
    // A bypassed EQ leaves the bands out of the channel's sum: its first band redraws that.
    const int16_t last = fam.Dev().ChanEqBypass[c] == 0 ? fam.L.eqBandLast[c] : 0;
    for (int16_t k = 0; k <= last; ++k) UpdateBandResp(fam.S(), fam.Slot(), static_cast<int16_t>(base + k));
}

SendResult FlattenEqOf(const Family& fam) {
    Shared& s = fam.S();
    const int16_t slot = fam.Slot();
    int16_t ch = 0;
    if (!PageChannel(fam, ch)) return NothingSent();
    auto& sliders = fam.Ctl().Slider2;
    auto& knobs = fam.Ctl().ImgEQGain;
    const ui::Picture& normal = fam.Ctl().Image12[0].Picture();
    const int16_t first = FirstIndex(fam, ch);
    for (int16_t i = first; i <= LastIndex(fam, ch); ++i) {
        sliders[i].SetValue(EqGainStep(kEqZeroDbByte));
        knobs[i].SetPicture(normal);
        if (SendResult r = SendEqBand(s, slot, i); r.Failed()) return r;
        UpdateBandResp(s, slot, static_cast<int16_t>(fam.L.eqBandBase[static_cast<size_t>(ch)] + (i - first)));
    }
    return NothingSent();
}

SendResult SendEqBypassOf(const Family& fam) {
    int16_t ch = 0;
    if (!PageChannel(fam, ch)) return NothingSent();
    SendResult r = SetEqBypass(fam.S(), fam.Slot(), ch, TickedBit(fam.Ctl().CheckEqByp.Value()));
    ShowEqChannelBypass(fam.S(), fam.Slot());
    return r;
}

void ShowEqChannelBypassOf(const Family& fam) {
    int16_t ch = 0;
    if (!PageChannel(fam, ch)) return;
    const bool bypassed = SlotDevRec(fam.S(), fam.Slot()).ChanEqBypass[static_cast<size_t>(ch)] == 1;
    fam.Ctl().FrameEq[fam.IsInput(ch) ? 0 : 1].SetEnabled(!bypassed);
    fam.Ctl().LblFlatEQ.SetEnabled(!bypassed);
    fam.Ctl().BtnFlatEQ.SetEnabled(!bypassed);
    ShowEqBandLabels(fam.S(), fam.Slot());
    fam.Ctl().CheckEqByp.SetForeColor(StateColour(bypassed));
}

void ToggleEqBandBypassOf(const Family& fam, int16_t index) {
    int16_t band = 0;
    if (!EqBandOfIndex(fam.S(), fam.Slot(), index, band)) return;
    double& bypass = SlotDevRec(fam.S(), fam.Slot()).EqBandBypass[static_cast<size_t>(band)];
    bypass = bypass == 0 ? 1.0 : 0.0;
    ShowEqBandsBypass(fam.S(), fam.Slot(), index);
}

void ShowEqBandsBypassOf(const Family& fam, int16_t index) {
    int16_t band = 0;
    if (!EqBandOfIndex(fam.S(), fam.Slot(), index, band)) return;
    ui::Label& byp = fam.Ctl().LblEQsByp[index];
    const bool bypassed = SlotDevRec(fam.S(), fam.Slot()).EqBandBypass[static_cast<size_t>(band)] != 0;
    byp.SetBackColor(bypassed ? kBandBypassedBack : ui::kButtonFace);
    // The label lies on a button picture, which is the button's face: the label's own ground shows
    // only while the band is bypassed, in red.
    byp.SetBackStyle(bypassed ? 1 : 0);
    byp.Refresh();
}

}  // namespace

void ToggleEqCursor(Shared& s, int16_t slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= kSlots) return;
    const auto at = static_cast<size_t>(slot);
    const int16_t ch = s.Slots[at].CurChannel;
    auto& cursor = s.Slots[at].DevData.EqCursor;
    if (ch < 0 || static_cast<size_t>(ch) >= cursor.size()) return;
    int16_t& on = cursor[static_cast<size_t>(ch)];
    on = on == 0 ? 1 : 0;
    ShowEqCursor(s, slot);
}

void ShowEqCursor(Shared& s, int16_t slot) { ShowEqCursorOf(FamilyOf(s, slot)); }
void ShowEqBandLabels(Shared& s, int16_t slot) { ShowEqBandLabelsOf(FamilyOf(s, slot)); }
void RecalcEqCurves(Shared& s, int16_t slot) { RecalcEqCurvesOf(FamilyOf(s, slot)); }
SendResult FlattenEq(Shared& s, int16_t slot) { return OnEditor(FamilyOf(s, slot), FlattenEqOf); }
void ToggleEqBandBypass(Shared& s, int16_t slot, int16_t index) { OnEditor(FamilyOf(s, slot), ToggleEqBandBypassOf, index); }
void ShowEqBandsBypass(Shared& s, int16_t slot, int16_t index) { OnEditor(FamilyOf(s, slot), ShowEqBandsBypassOf, index); }

SendResult SetEqBypass(Shared& s, int16_t slot, int16_t ch, uint8_t bypass) {
    const Family fam = FamilyOf(s, slot);
    if (!fam.IsChannel(ch)) return NothingSent();
    const auto c = static_cast<size_t>(ch);
    const uint8_t flag = bypass != 0 ? 1 : 0;
    const auto store = [&] {
        uint8_t& bits = fam.At(fam.L.eqBypassByte);
        bits &= BitClear[c];
        if (flag != 0) bits = static_cast<uint8_t>(bits + BitMask[c]);
        SlotDevRec(s, slot).ChanEqBypass[c] = flag;
    };
    return SendThenStore(s, slot, store, [&] { return req::SetEqBypass(static_cast<uint8_t>(ch), flag); });
}

SendResult SendEqBypass(Shared& s, int16_t slot) { return OnEditor(FamilyOf(s, slot), SendEqBypassOf); }
void ShowEqChannelBypass(Shared& s, int16_t slot) { OnEditor(FamilyOf(s, slot), ShowEqChannelBypassOf); }

}  // namespace sonvela
