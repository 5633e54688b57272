/*
 * Searches for devices over TCP/IP and fills the slots with those that answer, or offers demo
 * devices instead. Loading creates the TCP object and arms a timer; the timer clears the slots and
 * starts the scan, and the scan's response contacts the addresses one after another. A device's
 * slot number is also its connection index and link id, so later requests find the right
 * connection. Except when the demo set-up fails, the code here closes the window through Finish,
 * which also reports the outcome.
 */
#include "link_windows/frm_connect_tcp.h"

#include <algorithm>
#include <optional>

#include "link/asks.h"
#include "link/exchange.h"
#include "link/init_cfg.h"
#include "link/transaction.h"
#include "link_windows/window_support.h"
#include "shell/device_types.h"
#include "shell/tables.h"
#include "transport/tcp_link.h"

namespace sonvela {
namespace {

constexpr uint32_t kGrey = 0xC0C0C0;
constexpr int32_t kStartDelayMs = 100;
constexpr int32_t kScanWait = 300;
constexpr int32_t kConnectWait = 200;
// The status line is drawn at once at most once a frame; an address shown in between is painted by
// the wait for its device (which repaints the windows) or by the next address's drawing.
constexpr int64_t kStatusFrameMs = 16;
constexpr const char* kNoNetworkHost = "127.0.0.1";

constexpr const char* kNoNetwork = "WLAN or LAN not found";
constexpr const char* kNoNetworkTitle = "TCP/IP Scan";
constexpr const char* kNoNetworkQuestion = "WLAN or LAN not found, do you want to continue in demo mode?";
constexpr const char* kNotFoundQuestion = "Device not found, do you want to continue in demo mode?";

// Brings a configured number into the range of an address byte: 300 becomes 255 and -5 becomes 0.
int16_t Octet(int16_t v) { return std::clamp<int16_t>(v, 0, 255); }

bool IsLoopback(const std::string& address) { return address.rfind("127.", 0) == 0; }

}  // namespace

FrmConnectTCP::FrmConnectTCP(ui::Runtime& rt, Shared& s, const DiscoveryHooks& hooks)
    : ui::Form(rt, "FrmConnectTCP"), s_(s), hooks_(hooks) {
    OnLoad = [this] { Form_Load(); };
    // TCP1's connections end with the window.
    OnUnload = [this](int16_t&) { tcp1_.reset(); };
    SearchDelayTimer.OnTimer = [this] { SearchDelayTimer_Timer(); };
    LblCancel.OnClick = [this] { LblCancel_Click(); };
    ImgCancel.OnClick = [this] { LblCancel_Click(); };
}

FrmConnectTCP::~FrmConnectTCP() = default;

void FrmConnectTCP::Design() {
    SetBorderStyle(0);
    SetControlBox(false);
    SetBackColor(ui::kBlack);
    SetClientSizeTwips(5265, 6450);
    SearchPicture.SetPicture(ui::Picture{"search", 320, 320});
    SearchPicture.Move(240, 240, 4800, 4800);
    StatusLabel.SetBackStyle(0);
    StatusLabel.SetForeColor(kGrey);
    StatusLabel.SetVisible(false);
    StatusLabel.Move(180, 5760, 4455, 255);
    // The button's face is centred on its caption and stays within the window's right edge.
    constexpr double kExitLeft = 4740, kExitTop = 5700, kExitWidth = 435, kExitHeight = 255;
    constexpr double kFaceWidth = 555, kFaceHeight = 375;
    ImgCancel.SetPicture(ui::Picture{"button", 48, 28});
    ImgCancel.SetStretch(true);
    // The face is 120 wider and higher than the caption, so it starts 60 further left and up. It
    // spans 4680 to 5235, inside the client width of 5265.
    ImgCancel.Move(kExitLeft + (kExitWidth - kFaceWidth) / 2, kExitTop + (kExitHeight - kFaceHeight) / 2, kFaceWidth,
                   kFaceHeight);
    ImgCancel.SetVisible(false);
    ImgCancel.SetActsAsButton(true);  // called "Exit" by its caption
    ImgCancel.SetCancel(true);
    LblCancel.SetCaption("Exit");
    LblCancel.SetBackStyle(0);
    LblCancel.SetAlignment(2);
    LblCancel.SetForeColor(kGrey);
    LblCancel.Move(kExitLeft, kExitTop, kExitWidth, kExitHeight);
    LblCancel.SetVisible(false);
    SearchDelayTimer.SetEnabled(false);
}

void FrmConnectTCP::Form_Load() {
    tcp1_ = CreateWindowTcp(*this, s_.Wait, s_.Tcp);
    // Without a TCP object the attempt ends here, before the timer is armed.
    if (!tcp1_) {
        Finish(ConnectOutcome::NoDevice);
        return;
    }
    tcp1_->ScanResponse = [this](const std::vector<std::string>& found) { TCP1_ScanResponse(found); };
    // The timer handler compares this address with kNoNetworkHost to tell whether there is a
    // network.
    host_ = tcp1_->TcpLocalAddresses()[0];
    StatusLabel.SetVisible(true);
    StatusLabel.SetCaption("Searching Device, please wait.....");
    StatusLabel.Refresh();
    ReadInitCfg(s_);
    LblCancel.SetVisible(true);
    ImgCancel.SetVisible(true);
    SearchDelayTimer.SetInterval(kStartDelayMs);
    SearchDelayTimer.SetEnabled(true);
}

std::vector<std::string> FrmConnectTCP::ScanList(const Shared& s) {
    const InitCfgRec& cfg = s.InitCfg;
    if (!s.ScanSeveral) {
        return {std::to_string(Octet(cfg.SingleIp[0])) + "." + std::to_string(Octet(cfg.SingleIp[1])) + "." +
                std::to_string(Octet(cfg.SingleIp[2])) + "." + std::to_string(Octet(cfg.SingleIp[3]))};
    }
    const std::string prefix = std::to_string(Octet(cfg.ScanFrom[0])) + "." + std::to_string(Octet(cfg.ScanFrom[1])) +
                               "." + std::to_string(Octet(cfg.ScanFrom[2])) + ".";
    std::vector<std::string> list;
    // The counter is an int because it has to reach 256 to leave a range that ends at 255; a byte
    // would wrap to 0 and loop forever.
    for (int last = Octet(cfg.ScanFrom[3]); last <= Octet(cfg.ScanTo[3]); ++last)
        list.push_back(prefix + std::to_string(last));
    return list;
}

void FrmConnectTCP::SearchDelayTimer_Timer() {
    SearchDelayTimer.SetEnabled(false);
    // An Exit left over from an earlier attempt would otherwise make TCP1_ScanResponse drop this
    // scan's result.
    s_.ScanCancelled = false;
    s_.LastDevSlot = std::nullopt;
    ClearSlots(s_, false);

    const auto list = ScanList(s_);
    // Without a network only loopback is reachable, and that is all a loopback scan needs.
    const bool loopbackOnly = !list.empty() && std::all_of(list.begin(), list.end(), IsLoopback);
    // all_of is true for an empty list, hence the separate test above: with no network, an empty
    // range leads to the demo question.
    if (host_ == kNoNetworkHost && !loopbackOnly) {
        Rt().MsgBox(kNoNetwork, ui::MsgButtons::OK, ui::MsgIcon::Exclamation, kNoNetworkTitle, this);
        DemoQuestion(kNoNetworkQuestion);
        return;
    }
    tcp1_->TcpScan(list, transport::kDevicePort, kScanWait);
}

void FrmConnectTCP::TCP1_ScanResponse(const std::vector<std::string>& found) {
    // Exit sets the flag and unloading drops tcp1_, so a response that comes after either must not
    // touch the slots.
    if (s_.ScanCancelled || !Loaded() || !tcp1_) return;
    if (found.empty() || found[0].empty()) {
        DemoQuestion(kNotFoundQuestion);
        return;
    }
    s_.LastDevSlot = std::nullopt;
    std::optional<int64_t> drawnAt;
    for (const std::string& address : found) {
        const std::optional<SlotId> slot = SlotId::Of(s_.ListedSlots());
        if (!slot) break;  // no slot left: the rest are not contacted
        StatusLabel.SetCaption("Searching device [IP:" + address + "], please wait.....");
        const int64_t now = Rt().NowMs();
        // The first address is drawn at once. After a drawing at 1000 ms, an address at 1010 only
        // sets the caption, and one at 1016 is drawn again.
        if (!drawnAt || now - *drawnAt >= kStatusFrameMs) {
            StatusLabel.Refresh();
            drawnAt = now;
        }
        // Discovery gives each slot the TCP connection of the same number.
        if (!CheckTcpIp(address, slot->Number()) && !CheckTcpIp(address, slot->Number())) continue;
        // One answer in two tries is enough. An address that fails both takes no slot.
        AddDevice(address, *slot);
    }
    Finish(ConnectOutcome::DeviceList);
}

// Relies on the connection that CheckTcpIp has just left open at this index: the hello and the
// name read both go over it.
void FrmConnectTCP::AddDevice(const std::string& address, SlotId slot) {
    const int16_t index = slot.Number();
    s_.Session.DemoMode = false;
    TakeFoundSlot(s_, slot, index, true);
    s_.Slot(slot).LinkState.IpAddress = address;

    // Without a reply to the hello the type stays as it was; the device is listed all the same.
    const Answer<HelloReply> hello = TxTmpCheckTcpIp(index, ask::Hello(HelloLinkByte(s_)));
    if (hello.Answered() && hello.Value.Type) AdoptDeviceType(s_, slot, *hello.Value.Type);

    // A device that does not give its name is listed all the same, without one.
    ReadDeviceName(s_, slot, [this, index](const Ask<std::string>& name) { return TxTmpCheckTcpIp(index, name); });
    // Cleared last, so the slot still counts as off-line while the hello and the name read are
    // under way.
    s_.Slot(slot).DevOffline = false;
}

bool FrmConnectTCP::CheckTcpIp(const std::string& address, int16_t index) {
    s_.LinkEnabled = true;
    if (!tcp1_) return false;
    // A try that connected but got no answer to its probe leaves the connection open, so the
    // second try, or the next address at this index, has to close it first.
    if (tcp1_->TcpIsConnected(index)) tcp1_->TcpDisconnect(index);
    if (tcp1_->TcpConnect(index, address, transport::kDevicePort, kConnectWait) != 0) return false;
    // The probe of type 0 (0x77), whatever type the device then names.
    return TxTmpCheckTcpIp(index, ask::Probe(0, 0)).Value.Answered;
}

void FrmConnectTCP::DemoQuestion(const char* text) {
    if (Rt().MsgBox(text, ui::MsgButtons::YesNo, ui::MsgIcon::None, kWarningTitle, this) != ui::MsgResult::Yes) {
        Finish(ConnectOutcome::NoDevice);
        return;
    }
    s_.Session.DemoMode = true;
    // A hook that is not set counts as success. When the set-up fails, the program ends without
    // Finish, so neither the device list nor the Finished callback runs.
    if (hooks_.SetupDemoDevices && !hooks_.SetupDemoDevices(s_)) {
        Unload();
        Rt().End();
        return;
    }
    Finish(ConnectOutcome::DeviceList);
}

void FrmConnectTCP::LblCancel_Click() {
    // Set before the window closes, so that a scan response still to come is ignored.
    s_.ScanCancelled = true;
    Finish(ConnectOutcome::NoDevice);
}

void FrmConnectTCP::Finish(ConnectOutcome outcome) { EndDiscovery(*this, hooks_, outcome); }

// The TCP object exists only from loading to unloading, so outside that time the result is null.
transport::DeviceLink* FrmConnectTCP::Connection(int16_t index) const { return tcp1_ ? tcp1_->Connection(index) : nullptr; }

}  // namespace sonvela
