#include "link_windows/frm_sel_port.h"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

#include "link/init_cfg.h"
#include "link_windows/window_support.h"
#include "transport/serial_link.h"
#include "transport/tcp_link.h"
#include "ui/tab_order.h"

namespace sonvela {
namespace {

constexpr double kUsbHeight = 3260;
constexpr double kTcpHeight = 5245;
constexpr uint32_t kCopyBoxColour = 0xE0E0E0;
constexpr int16_t kComPorts = 64;
constexpr int32_t kSearchBaud = 57600;
constexpr int16_t kOptOneDevice = 0;
constexpr int16_t kOptSeveral = 3;
constexpr int16_t kOptUsb = 0;
constexpr int16_t kOptTcp = 1;
constexpr int16_t kOk = 0;
constexpr int16_t kExit = 1;

constexpr const char* kDialogTitle = "Select Port";
constexpr const char* kInvalidIp = "Invalid IP address";
constexpr const char* kSearchTitle = "Search COM";

std::string Number(int v) { return std::to_string(v); }

// The octet a box holds, when it holds one.
std::optional<int16_t> Octet(const ui::TextBox& box) {
    const auto v = BoxNumber(box.Text());
    if (!v || *v < 0 || *v > 255) return std::nullopt;
    return static_cast<int16_t>(*v);
}

}  // namespace

std::optional<double> BoxNumber(const std::string& text) {
    std::size_t b = text.find_first_not_of(' ');
    if (b == std::string::npos) return std::nullopt;
    const std::size_t e = text.find_last_not_of(' ') + 1;
    const std::string t = text.substr(b, e - b);
    std::size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    std::size_t digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(t[i]))) {
            ++digits;
        } else if (t[i] == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    return std::nearbyint(std::strtod(t.c_str(), nullptr));
}

FrmSelPort::FrmSelPort(ui::Runtime& rt, Shared& s) : ui::Form(rt, "FrmSelPort", ui::FormKind::Dialog), s_(s) {
    OnLoad = [this] { Form_Load(); };
    OnQueryUnload = [this](int16_t& cancel, int16_t reason) { Form_QueryUnload(cancel, reason); };
    LinkOptions.OnClick = [this](int16_t i) { LinkOptions_Click(i); };
    DeviceCountOptions.OnClick = [this](int16_t i) { DeviceCountOptions_Click(i); };
    ComPortCombo.OnClick = [this] { ComPortCombo_Click(); };
    BtnSearchCom.OnClick = [this] { BtnSearchCom_Click(); };
    TextSeveralIP.OnChange = [this](int16_t i) { TextSeveralIP_Change(i); };
    OkExitButtons.OnClick = [this](int16_t i) { OkExitButtons_Click(i); };
}

FrmSelPort::~FrmSelPort() = default;

void FrmSelPort::Design() {
    SetCaption(kDialogTitle);
    SetBorderStyle(3);
    SetMinButton(false);
    SetMaxButton(false);
    SetClientSizeTwips(2775, kUsbHeight);

    LinkFrame.SetCaption("Communication ");
    LinkFrame.Move(120, 120, 2535, 735);
    LinkOptions[kOptUsb].SetCaption("USB");
    LinkOptions[kOptUsb].Move(180, 300, 975, 255);
    LinkOptions[kOptTcp].SetCaption("TCP/IP");
    LinkOptions[kOptTcp].Move(1320, 300, 1095, 255);

    DeviceCountFrame.SetCaption("Connection");
    DeviceCountFrame.Move(120, 960, 2535, 1095);
    DeviceCountOptions[kOptOneDevice].SetCaption("with one device");
    DeviceCountOptions[kOptOneDevice].Move(120, 360, 2295, 255);
    DeviceCountOptions[kOptSeveral].SetCaption("with several devices");
    DeviceCountOptions[kOptSeveral].Move(120, 720, 2295, 255);
    // Outside the frame's visible width; they count as several devices.
    DeviceCountOptions[1].SetCaption("with 2 or max 20 device");
    DeviceCountOptions[1].Move(3000, 360, 2295, 255);
    DeviceCountOptions[2].SetCaption("with 2 or max 10 device");
    DeviceCountOptions[2].Move(3000, 720, 2295, 255);

    ComPortFrame.SetCaption("COM Select");
    ComPortFrame.Move(120, 960, 2535, 735);
    BtnSearchCom.SetCaption("Check");
    BtnSearchCom.Move(120, 240, 975, 375);
    ComPortCombo.Move(1200, 240, 1215, 315);
    ComPortCombo.AddItem("NONE");
    for (int n = 1; n <= kComPorts; ++n) ComPortCombo.AddItem("COM " + Number(n));

    for (int16_t f = 0; f < 2; ++f) FrameIp[f].Move(120, 2160, 2535, 1575);
    FrameIp[0].SetCaption("IP Address");
    FrameIp[1].SetCaption("Scan the following IP range:");
    // The host address gets the room up to the frame's right border: a long address is 15 characters.
    constexpr double kHostCapWidth = 1080, kHostLeft = 1200, kHostWidth = 1275;
    LblSngHostCap.SetCaption("Host Address:");
    LblSngHostCap.Move(120, 300, kHostCapWidth, 255);
    LblSngHost.Move(kHostLeft, 300, kHostWidth, 255);
    LblRangeHostCap.SetCaption("Host Address:");
    LblRangeHostCap.Move(120, 300, kHostCapWidth, 255);
    LblRangeHost.Move(kHostLeft, 300, kHostWidth, 255);

    // One device: the caption above its row of four boxes.
    LblSngIP.SetCaption("IP device");
    LblSngIP.Move(120, 720, 1095, 255);
    constexpr double kSngLeft = 120, kSngStep = 600, kSngWidth = 495;
    // The four boxes of an address share its caption: each is named by its place in the address.
    for (int16_t k = 0; k < 4; ++k) {
        TextSngIP[k].Move(kSngLeft + kSngStep * k, 1020, kSngWidth, 315);
        TextSngIP[k].SetAccessibleName("IP device octet " + std::to_string(k + 1));
    }
    for (int16_t k = 0; k < 3; ++k) {
        LblSngDot[k].SetCaption(".");
        LblSngDot[k].Move(kSngLeft + kSngStep * k + kSngWidth, 1080, 105, 255);
    }

    // A range: two rows in the frame's height, so "From:" and "To:" stand left of their boxes,
    // which are narrowed to hold three digits.
    constexpr double kRangeCapWidth = 450, kRangeLeft = 120 + kRangeCapWidth;
    constexpr double kRangeWidth = 405, kRangeDot = 75, kRangeStep = kRangeWidth + kRangeDot;
    constexpr std::array<double, 2> kRangeTop = {720, 1140};
    LblFrom.SetCaption("From:");
    LblTo.SetCaption("To:");
    for (int16_t row = 0; row < 2; ++row) {
        const double top = kRangeTop[static_cast<std::size_t>(row)];
        (row == 0 ? LblFrom : LblTo).Move(120, top + 30, kRangeCapWidth, 255);
        for (int16_t k = 0; k < 4; ++k) {
            ui::TextBox& box = TextSeveralIP[static_cast<int16_t>(4 * row + k)];
            box.Move(kRangeLeft + kRangeStep * k, top, kRangeWidth, 315);
            box.SetAccessibleName(std::string(row == 0 ? "From" : "To") + " octet " + std::to_string(k + 1));
        }
        for (int16_t k = 0; k < 3; ++k) {
            ui::Label& dot = LblSeveralDot[static_cast<int16_t>(3 * row + k)];
            dot.SetCaption(".");
            dot.Move(kRangeLeft + kRangeStep * k + kRangeWidth, top + 60, kRangeDot, 255);
        }
    }
    // The range end's first three octets are the start's: grey copies to read, not to type in.
    for (int16_t k = 4; k < 7; ++k) {
        TextSeveralIP[k].SetBackColor(kCopyBoxColour);
        TextSeveralIP[k].SetLocked(true);
        TextSeveralIP[k].SetTabStop(false);
    }

    ButtonFrame.Move(120, 1800, 2535, 855);
    OkExitButtons[kExit].SetCaption("Exit");
    OkExitButtons[kExit].Move(120, 240, 1095, 495);
    OkExitButtons[kOk].SetCaption("OK");
    OkExitButtons[kOk].Move(1320, 240, 1095, 495);
    OkExitButtons[kOk].SetDefault(true);
    OkExitButtons[kExit].SetCancel(true);
}

void FrmSelPort::Form_Load() {
    InitCfgRec& cfg = s_.InitCfg;
    s_.ScanSeveral = false;
    ReadInitCfg(s_);

    tcp_ = CreateWindowTcp(*this, s_.Wait, s_.Tcp);
    if (!tcp_) {
        Rt().End();
        return;
    }
    const std::string host = tcp_->TcpLocalAddresses()[0];
    LblSngHost.SetCaption(host);
    LblRangeHost.SetCaption(host);

    // Each box's rule runs as its text is set. The range end goes before the range start, so the
    // start is compared with the end from the file rather than with an empty box. The grey boxes
    // of the range end are copies that the first three boxes' rules fill: the file's own values
    // there could show a range that ends before it starts (1.0.0.0 to 0.0.0.1 from zeros).
    SetRangeBox(7, Number(cfg.ScanTo[3]));
    for (int16_t k = 0; k < 4; ++k) {
        TextSngIP[k].SetText(Number(cfg.SingleIp[k]));
        SetRangeBox(k, Number(cfg.ScanFrom[k]));
    }

    serial_ = std::make_unique<transport::SerialLink>(s_.Wait);
    s_.OfflineOnError = false;
    for (auto& dev : s_.Slots) dev.DevDataValid = false;

    // Each choice that changes runs its click, as a person's does.
    if (DeviceCountOptions[kOptOneDevice].SetValue(true)) DeviceCountOptions_Click(kOptOneDevice);
    if (LinkOptions[kOptUsb].SetValue(true)) LinkOptions_Click(kOptUsb);
    s_.ScanSeveral = false;
    ReadInitCfg(s_);

    if (ComPortCombo.SetListIndex(cfg.ComPort)) ComPortCombo_Click();

    const int16_t medium = cfg.Medium != 0 ? kOptTcp : kOptUsb;
    if (LinkOptions[medium].SetValue(true)) LinkOptions_Click(medium);
    ApplyLayout();
    selPortCancelled_ = true;
}

void FrmSelPort::Form_QueryUnload(int16_t& /*cancel*/, int16_t reason) {
    if (reason == ui::kUnloadControlMenu) selPortCancelled_ = true;
}

void FrmSelPort::ApplyLayout() {
    if (LinkOptions[kOptUsb].Value()) {
        LinkFrame.SetVisible(true);
        ComPortFrame.SetEnabled(true);
        ComPortFrame.SetVisible(true);
        ComPortFrame.SetTop(960);
        ButtonFrame.SetTop(1800);
        DeviceCountFrame.SetVisible(false);
        for (int16_t f = 0; f < 2; ++f) {
            FrameIp[f].SetEnabled(false);
            FrameIp[f].SetVisible(false);
        }
        s_.Session.LinkMode = 0;
        SetHeight(kUsbHeight);
        ui::OrderTabsByReading(*this);  // the frames moved; Exit stands left of OK
        return;
    }
    const bool several = !DeviceCountOptions[kOptOneDevice].Value();
    const int16_t used = several ? 1 : 0;
    LinkFrame.SetVisible(true);
    DeviceCountFrame.SetVisible(true);
    FrameIp[used].SetEnabled(true);
    FrameIp[used].SetVisible(true);
    FrameIp[used].ZOrder(0);
    FrameIp[static_cast<int16_t>(1 - used)].SetEnabled(false);
    ButtonFrame.SetTop(3840);
    ComPortFrame.SetTop(3000);
    ComPortFrame.SetEnabled(false);
    ComPortFrame.SetVisible(false);
    s_.Session.LinkMode = 1;
    s_.ScanSeveral = several;
    SetHeight(kTcpHeight);
    ui::OrderTabsByReading(*this);
}

void FrmSelPort::LinkOptions_Click(int16_t /*index*/) { ApplyLayout(); }

void FrmSelPort::DeviceCountOptions_Click(int16_t index) {
    s_.ScanSeveral = index != kOptOneDevice;
    if (LinkOptions[kOptTcp].Value()) ApplyLayout();
}

void FrmSelPort::ComPortCombo_Click() {
    if (ComPortCombo.ListIndex() == 0) {
        if (ComPortCombo.SetListIndex(1)) ComPortCombo_Click();
        return;
    }
    s_.InitCfg.ComPort = static_cast<int16_t>(ComPortCombo.ListIndex());
}

void FrmSelPort::BtnSearchCom_Click() {
    if (!serial_) return;
    if (serial_->SerialIsOpen()) serial_->SerialClose();
    std::vector<int16_t> found;
    std::string list;
    for (int16_t n = 1; n <= kComPorts; ++n) {
        s_.InitCfg.ComPort = n;
        if (serial_->SerialOpen("COM" + Number(n), kSearchBaud) == 0) {
            found.push_back(n);
            list += "\r\nCOM" + Number(n);
        }
    }
    if (found.empty()) {
        Rt().MsgBox("COM not found", ui::MsgButtons::OK, ui::MsgIcon::Exclamation, kSearchTitle, this);
        if (ComPortCombo.SetListIndex(0)) ComPortCombo_Click();
    } else {
        for (int16_t n : found) {
            if (ComPortCombo.SetListIndex(n)) ComPortCombo_Click();
        }
        Rt().MsgBox("COM found:" + list, ui::MsgButtons::OK, ui::MsgIcon::Information, kSearchTitle, this);
    }
    s_.InitCfg.ComPort = static_cast<int16_t>(ComPortCombo.ListIndex());
    if (serial_->SerialIsOpen()) serial_->SerialClose();
}

void FrmSelPort::SetRangeBox(int16_t index, const std::string& text) {
    if (TextSeveralIP[index].SetText(text)) TextSeveralIP_Change(index);
}

// Rewrites run this handler again for the same box; each rule only ever moves a value into its
// range or onto the other end's value, so the rewriting stops after a step or two. A value the
// user is typing that a rule rewrites shows at once, selected: the change is seen, and the next
// digit typed starts the octet afresh instead of adding to a number the user never typed.
void FrmSelPort::TextSeveralIP_Change(int16_t index) {
    ui::TextBox& box = TextSeveralIP[index];
    const auto rewrite = [this, index, &box](const std::string& text) {
        SetRangeBox(index, text);
        if (!box.HasFocus()) return;
        box.SetSelStart(0);
        box.SetSelLength(static_cast<int32_t>(box.Text().size()));
    };
    const auto value = BoxNumber(box.Text());
    if (!value) {
        SetRangeBox(index, "");
        return;
    }
    const auto clampTo = [&](double lo, double hi) {
        if (*value < lo) rewrite(Number(static_cast<int>(lo)));
        else if (*value > hi) rewrite(Number(static_cast<int>(hi)));
        else return false;
        return true;
    };
    switch (index) {
    case 0:
    case 1:
    case 2:
        if (clampTo(index == 0 ? 1 : 0, index == 0 ? 223 : 255)) return;
        SetRangeBox(static_cast<int16_t>(index + 4), box.Text());
        return;
    case 3: {
        if (clampTo(0, 254)) return;  // 255 is no device address
        const auto end = BoxNumber(TextSeveralIP[7].Text());
        if (end && *value > *end) rewrite(TextSeveralIP[7].Text());
        return;
    }
    case 7: {
        if (clampTo(1, 254)) return;
        const auto start = BoxNumber(TextSeveralIP[3].Text());
        if (start && *value < *start) rewrite(TextSeveralIP[3].Text());
        return;
    }
    default:
        return;  // copies of boxes 0..2
    }
}

// The boxes of the chosen connection must each hold an octet; nothing else is checked.
bool FrmSelPort::ChosenBoxesValid() {
    if (!LinkOptions[kOptTcp].Value()) return true;
    if (DeviceCountOptions[kOptOneDevice].Value()) {
        for (int16_t k = 0; k < 4; ++k)
            if (!Octet(TextSngIP[k])) return false;
        return true;
    }
    for (int16_t k = 0; k < 8; ++k)
        if (!Octet(TextSeveralIP[k])) return false;
    return true;
}

void FrmSelPort::OkExitButtons_Click(int16_t index) {
    if (index == kExit) {
        selPortCancelled_ = true;
        Unload();
        return;
    }
    if (!ChosenBoxesValid()) {
        Rt().MsgBox(kInvalidIp, ui::MsgButtons::OK, ui::MsgIcon::Exclamation, kDialogTitle, this);
        return;
    }
    InitCfgRec& cfg = s_.InitCfg;
    selPortCancelled_ = false;
    cfg.ComPort = static_cast<int16_t>(ComPortCombo.ListIndex());
    cfg.Medium = s_.Session.LinkMode;
    for (int16_t k = 0; k < 4; ++k) {
        cfg.SingleIp[k] = Octet(TextSngIP[k]).value_or(0);
        cfg.ScanFrom[k] = Octet(TextSeveralIP[k]).value_or(0);
        cfg.ScanTo[k] = Octet(TextSeveralIP[static_cast<int16_t>(k + 4)]).value_or(0);
    }
    WriteInitCfg(s_);
    s_.Session.LinkMode = LinkOptions[kOptUsb].Value() ? 0 : 1;
    s_.ScanSeveral = !DeviceCountOptions[kOptOneDevice].Value();
    Unload();
}

}  // namespace sonvela
