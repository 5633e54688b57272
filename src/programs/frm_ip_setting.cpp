/*
 * Lets the user type a new IP address for one slot's device and sends it after a Yes/No question.
 * Loading copies the held address into the captions and the boxes; a change in a box runs
 * TextIPnew_Change, which corrects that box and enables Save only when no box is empty. Saving
 * parses the boxes again with the same ParseOctetText, so both steps read a text alike. The slot's
 * stored address changes only after a delivered command, and the dialog then closes whether or not
 * the send worked.
 */
#include "programs/frm_ip_setting.h"

#include <array>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "commands/number_text.h"
#include "link/requests.h"
#include "link/transaction.h"
#include "programs/program_support.h"

namespace sonvela {
namespace {

// Bounds by position: 1 to 223 for the first octet, 0 to 255 for the middle two, 1 to 254 for the
// last. This leaves out first octets from 224 up, where multicast begins.
constexpr std::array<int, 4> kLowest = {1, 0, 0, 1};
constexpr std::array<int, 4> kHighest = {223, 255, 255, 254};
constexpr int32_t kSavePauseMs = 2000;

// A number as the octet boxes take it: the locale's way (ParseNumberText), with an optional
// exponent ("1e5").
bool ParseOctetText(const Shared& s, std::string_view text, double& value) {
    // Splits at the first e or E; without one, the whole text is the mantissa. With a point as the
    // decimal sign, "2.5e2" gives mantissa 2.5 and power 2, so 250. The caller's value is written
    // only on success.
    const std::size_t e = text.find_first_of("eE");
    double mantissa = 0.0;
    if (!ParseNumberText(s, text.substr(0, e), mantissa)) return false;
    if (e == std::string_view::npos) {
        value = mantissa;
        return true;
    }
    std::string_view exp = text.substr(e + 1);
    // from_chars takes a minus sign but no plus, so a plus is removed first. The exponent must
    // then be used up to its end: "1e" and "1e2x" are both refused.
    if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
    int power = 0;
    const auto res = std::from_chars(exp.data(), exp.data() + exp.size(), power);
    if (exp.empty() || res.ec != std::errc() || res.ptr != exp.data() + exp.size()) return false;
    value = mantissa * std::pow(10.0, power);
    return true;
}

}  // namespace

FrmIPSetting::FrmIPSetting(ui::Runtime& rt, Shared& s, SlotId slot) : ui::Form(rt, "FrmIPSetting", ui::FormKind::Dialog), s_(s), slot_(slot) {
    OnLoad = [this] { Form_Load(); };
    TextIPnew.OnChange = [this](int16_t i) { TextIPnew_Change(i); };
    LblBtn.OnClick = [this](int16_t i) { LblBtn_Click(i); };
    ImgBtn.OnClick = [this](int16_t i) { LblBtn_Click(i); };
}

void FrmIPSetting::Design() {
    DesignDialog(*this, "IP Settings (only USB mode)", 5160, 4320);
    FrameCurrent.SetCaption("Current IP settings");
    FrameCurrent.Move(120, 120, 4920, 1560);
    FrameNew.SetCaption("New IP settings");
    FrameNew.Move(120, 1800, 4920, 1560);
    static constexpr std::array<const char*, 3> kRows = {"IP address:", "Gateway:", "Subnet Mask:"};
    static constexpr std::array<const char*, 4> kGateway = {"192", "168", "0", "1"};
    static constexpr std::array<const char*, 4> kNetMask = {"255", "255", "255", "0"};
    for (int16_t r = 0; r < 6; ++r) {
        ui::Frame& frame = r < 3 ? FrameCurrent : FrameNew;
        const double top = 300 + 400.0 * (r % 3);
        LabelRow[r].SetContainer(&frame);
        LabelRow[r].SetCaption(kRows[static_cast<std::size_t>(r % 3)]);
        LabelRow[r].Move(120, top, 1440, 255);
        for (int16_t k = 0; k < 3; ++k) {
            // Three dots per row: row 4, dot 1 is index 13, at 700 down and 3000 across, just
            // where the second octet box ends.
            ui::Label& dot = LabelDot[static_cast<int16_t>(3 * r + k)];
            dot.SetContainer(&frame);
            dot.SetCaption(".");
            dot.Move(2220 + 780.0 * k, top, 120, 255);
        }
    }
    for (int16_t i = 0; i < 4; ++i) {
        const double left = 1680 + 780.0 * i;
        const auto at = static_cast<std::size_t>(i);
        LabelIP[i].Move(left, 300, 540, 255);
        LabelGateway[i].SetCaption(kGateway[at]);
        LabelGateway[i].Move(left, 700, 540, 255);
        LabelNetMask[i].SetCaption(kNetMask[at]);
        LabelNetMask[i].Move(left, 1100, 540, 255);
        TextIPnew[i].Move(left, 270, 540, 315);
        TextGatewaynew[i].SetText(kGateway[at]);
        TextGatewaynew[i].Move(left, 670, 540, 315);
        TextNetMasknew[i].SetText(kNetMask[at]);
        TextNetMasknew[i].Move(left, 1070, 540, 315);
        // The four boxes of a row share its caption: each is named by its place in the address.
        const std::string octet = " octet " + std::to_string(i + 1);
        TextIPnew[i].SetAccessibleName("New IP address" + octet);
        TextGatewaynew[i].SetAccessibleName("New gateway" + octet);
        TextNetMasknew[i].SetAccessibleName("New subnet mask" + octet);
    }
    DesignPictureButton(ImgBtn[0], LblBtn[0], "Save", 1200, 3600);
    DesignPictureButton(ImgBtn[1], LblBtn[1], "Cancel", 2760, 3600);
    ImgBtn[0].SetDefault(true);
    ImgBtn[1].SetCancel(true);
}

void FrmIPSetting::Form_Load() {
    const auto& ip = s_.Slot(slot_).DevData.IpAddr;
    for (int16_t i = 0; i < 4; ++i) {
        const std::string octet = std::to_string(ip[static_cast<std::size_t>(i)]);
        LabelIP[i].SetCaption(octet);
        if (TextIPnew[i].SetText(octet)) TextIPnew_Change(i);
    }
    LblBtn[0].SetEnabled(true);
}

void FrmIPSetting::TextIPnew_Change(int16_t index) {
    ui::TextBox& box = TextIPnew[index];
    const auto at = static_cast<std::size_t>(index);
    double v = 0.0;
    if (!ParseOctetText(s_, box.Text(), v)) {
        box.SetText("");
    } else if (const double whole = std::nearbyint(v); whole < kLowest[at]) {
        box.SetText(std::to_string(kLowest[at]));
    } else if (whole >= kHighest[at] + 1) {
        box.SetText(std::to_string(kHighest[at]));  // also what lies beyond 16 bits
    }
    // Save only while every box holds an octet.
    bool complete = true;
    for (int16_t i = 0; i < 4; ++i) complete = complete && !TextIPnew[i].Text().empty();
    LblBtn[0].SetEnabled(complete);
    ImgBtn[0].SetEnabled(complete);
}

void FrmIPSetting::LblBtn_Click(int16_t index) {
    if (index != 0) {
        Unload();
        return;
    }
    if (Rt().MsgBox("       Are you sure?", ui::MsgButtons::YesNo, ui::MsgIcon::None, "IP settings") !=
        ui::MsgResult::Yes) {
        return;
    }
    std::array<uint8_t, 4> octets{};
    for (int16_t i = 0; i < 4; ++i) {
        double v = 0.0;
        ParseOctetText(s_, TextIPnew[i].Text(), v);
        // A box may still hold text such as "12.6", which only here becomes the whole octet 13.
        octets[static_cast<std::size_t>(i)] = static_cast<uint8_t>(std::clamp(std::nearbyint(v), 0.0, 255.0));
    }
    SetMousePointer(ui::kPointerArrowHourglass);
    const SlotId slot = slot_;
    if (Delivered(SendCommand(s_, slot, req::SetIpAddress(octets)))) {
        // The address the program holds changes once the device has it.
        s_.Slot(slot).DevData.IpAddr = octets;
        Rt().Sleep(kSavePauseMs);
    } else {
        Rt().MsgBox("Ip not updated", ui::MsgButtons::OK, ui::MsgIcon::Critical, "Save");
    }
    Unload();
}

}  // namespace sonvela
