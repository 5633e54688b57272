/*
 * Edits fifteen sleep bytes as five groups of three, with one inverted slider per byte. SleepCfg
 * in the slot is the shared state: SetSliders copies it to the sliders, TakeSliders copies them
 * back, and ShowGroup and SendGroup read only SleepCfg. After a slider moves, TakeSliders must
 * therefore run before the other two. A moved group that the device did not take is rolled back,
 * unless the editor is lost, in which case the dialog closes.
 */
#include "programs/frm_sleep_edit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "commands/number_text.h"
#include "link/requests.h"
#include "link/transaction.h"
#include "programs/program_support.h"
#include "ui/tab_order.h"

namespace sonvela {
namespace {

constexpr std::array<const char*, 5> kGroupCaption = {"Time", "Attack Time", "ReleaseTime", "Wake-Up", "Gating Thr"};
// How assistive technology reads each group's controls: the captions spelt out.
constexpr std::array<const char*, 5> kGroupSpoken = {"Time", "Attack Time", "Release Time", "Wake-Up", "Gating Threshold"};
constexpr int kGroups = 5;

// Without leading zeros: 5 gives "5" and 255 gives "FF". Two digits and the terminating zero fit
// the four bytes.
std::string Hex(uint8_t b) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(b));
    return buf;
}

}  // namespace

FrmSleepEdit::FrmSleepEdit(ui::Runtime& rt, Shared& s, SlotId slot) : ui::Form(rt, "FrmSleepEdit", ui::FormKind::Dialog), s_(s), slot_(slot) {
    OnLoad = [this] { Form_Load(); };
    SleepSliders.OnChange = [this](int16_t i) {
        if (!SendSleepGroup(i)) Unload();
    };
}

void FrmSleepEdit::Design() {
    DesignDialog(*this, "Edit Sleep mode", 10800, 3000);
    for (int16_t g = 0; g < kGroups; ++g) {
        ui::Frame& frame = GroupFrames[g];
        frame.SetCaption(kGroupCaption[static_cast<std::size_t>(g)]);
        frame.Move(120 + 2130.0 * g, 120, 2040, 2760);
        for (int16_t k = 0; k < 3; ++k) {
            // Slider k of group g has index 3g + k, so slider 7 is the middle one of group 2.
            ui::Slider& sl = SleepSliders[static_cast<int16_t>(3 * g + k)];
            ui::TextBox& box = ByteTexts[static_cast<int16_t>(3 * g + k)];
            sl.SetContainer(&frame);
            sl.SetOrientation(1);
            sl.SetMin(0);
            sl.SetMax(k == 0 ? 127 : 255);
            sl.SetSmallChange(1);
            sl.SetLargeChange(5);
            sl.Move(120 + 640.0 * k, 300, 480, 1920);
            box.SetContainer(&frame);
            box.SetLocked(true);
            box.Move(120 + 640.0 * k, 2280, 560, 315);
            // The group's three bytes, high to low; the frame's caption shows the value as it moves.
            const std::string byte = std::string(kGroupSpoken[static_cast<std::size_t>(g)]) + " byte " + std::to_string(k + 1);
            sl.SetAccessibleName(byte + " fader");
            box.SetAccessibleName(byte);
        }
    }
}

void FrmSleepEdit::Form_Load() {
    ui::OrderTabsByReading(*this);  // group by group, each fader with its box below it
    // Turns false at the first group that is not delivered: later groups are still shown, but no
    // longer sent.
    bool sending = true;
    for (int16_t g = 0; g < kGroups; ++g) {
        // Sliders set by code raise nothing, so the group is taken once, with all three in place.
        SetSliders(g);
        TakeSliders(g);
        ShowGroup(g);
        if (!sending) continue;
        const SendResult r = SendGroup(g);
        if (EditorLost(s_, r)) {
            Unload();
            return;
        }
        sending = Delivered(r);
    }
}

bool FrmSleepEdit::SendSleepGroup(int16_t index) {
    const auto g = static_cast<int16_t>(index / 3);
    auto& cfg = s_.Slot(slot_).SleepCfg;
    const auto first = cfg.begin() + 3 * g;
    // Kept before TakeSliders overwrites the bytes, for the way back if the send fails.
    const std::array<uint8_t, 3> before{first[0], first[1], first[2]};
    TakeSliders(g);
    ShowGroup(g);
    const SendResult r = SendGroup(g);
    if (Delivered(r)) return true;
    if (EditorLost(s_, r)) return false;
    // Bytes first, since SetSliders and ShowGroup both read them. Setting sliders by code raises
    // no OnChange, so going back sends nothing.
    std::copy(before.begin(), before.end(), first);
    SetSliders(g);
    ShowGroup(g);
    return true;
}

void FrmSleepEdit::SetSliders(int16_t g) {
    const auto& cfg = s_.Slot(slot_).SleepCfg;
    const auto b = static_cast<std::size_t>(3 * g);
    // Bytes 0, 42 and 10 put the sliders at 127, 213 and 245; TakeSliders subtracts again and gets
    // the same bytes.
    SleepSliders[static_cast<int16_t>(b)].SetValue(127 - cfg[b]);
    SleepSliders[static_cast<int16_t>(b + 1)].SetValue(255 - cfg[b + 1]);
    SleepSliders[static_cast<int16_t>(b + 2)].SetValue(255 - cfg[b + 2]);
}

void FrmSleepEdit::TakeSliders(int16_t g) {
    auto& cfg = s_.Slot(slot_).SleepCfg;
    const auto b = static_cast<std::size_t>(3 * g);
    // The slider ranges set in Design keep the differences within 0..127 and 0..255, so the casts
    // lose nothing.
    cfg[b] = static_cast<uint8_t>(127 - SleepSliders[static_cast<int16_t>(b)].Value());
    cfg[b + 1] = static_cast<uint8_t>(255 - SleepSliders[static_cast<int16_t>(b + 1)].Value());
    cfg[b + 2] = static_cast<uint8_t>(255 - SleepSliders[static_cast<int16_t>(b + 2)].Value());
}

void FrmSleepEdit::ShowGroup(int16_t g) {
    const auto& cfg = s_.Slot(slot_).SleepCfg;
    const auto first = static_cast<std::size_t>(3 * g);
    for (std::size_t k = 0; k < 3; ++k) {
        ui::TextBox& box = ByteTexts[static_cast<int16_t>(first + k)];
        box.SetText(Hex(cfg[first + k]));
        box.Refresh();
    }
    if (g == 0) {
        // The first byte is the most significant. Bytes 0, 42 and 10 make 10762, times 0.00937 is
        // 100.83994, cut to two decimals and not rounded: 100.83 ms.
        const double v = cfg[0] * 65536.0 + cfg[1] * 256.0 + cfg[2];
        GroupFrames[0].SetCaption("Time:" + NumberText(s_, std::trunc(v * 0.00937 * 100) / 100) + " ms");
    }
}

SendResult FrmSleepEdit::SendGroup(int16_t g) {
    const SlotId slot = slot_;
    const auto& cfg = s_.Slot(slot).SleepCfg;
    const auto first = static_cast<std::size_t>(3 * g);
    return SendCommand(s_, slot,
                       req::SetSleepGroup(static_cast<uint8_t>(g), {cfg[first], cfg[first + 1], cfg[first + 2]}));
}

}  // namespace sonvela
