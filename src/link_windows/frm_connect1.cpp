#include "link_windows/frm_connect1.h"

#include <string>

#include "link/exchange.h"
#include "link/init_cfg.h"
#include "link/transaction.h"
#include "link_windows/window_support.h"
#include "shell/device_types.h"
#include "shell/snap.h"
#include "shell/tables.h"
#include "transport/device_link.h"

namespace sonvela {
namespace {

constexpr uint32_t kOrange = 0x80FF;
constexpr uint32_t kGrey = 0xC0C0C0;
constexpr uint32_t kChooserBack = 0x202020;
constexpr int32_t kStartDelayMs = 100;
constexpr SlotId kUsbSlot = *SlotId::Of(0);

constexpr const char* kDemoQuestion =
    "COM not found or device not connected, do you want to continue in demo mode?";

// The four attempts of the USB search, in order. A port that opens but whose device stays silent
// moves on to the other family's rate (`nextSilent`); a port that does not open tries the next
// attempt (`nextClosed`). -1: the search has failed.
struct Attempt {
    int16_t type;        // DevType of slot 0 while probing: picks the rate and the probe code
    int16_t nextSilent;  // index into kAttempts
    int16_t nextClosed;
};
constexpr Attempt kAttempts[] = {{3, 2, 1}, {0, 2, 2}, {1, 3, 3}, {2, -1, -1}};


}  // namespace

FrmSelDevice::FrmSelDevice(ui::Runtime& rt, Shared& s) : ui::Form(rt, "FrmSelDevice", ui::FormKind::Dialog), s_(s) {
    OnLoad = [this] { Form_Load(); };
    DevTypeOptions.OnClick = [this](int16_t i) { DevTypeOptions_Click(i); };
    LblBtnIP.OnClick = [this] { LblBtnIP_Click(); };
}

void FrmSelDevice::Design() {
    SetCaption("Select Device");
    SetBorderStyle(3);
    SetMinButton(false);
    SetMaxButton(false);
    SetBackColor(kChooserBack);
    SetClientSizeTwips(1890, 2340);
    struct Place {
        int16_t index;
        const char* caption;
        double left, top;
    };
    static constexpr Place kPlaces[] = {
        {3, "TQ4-860", 480, 300}, {1, "TQ4-240", 480, 840}, {0, "TQ4-860", 3000, 780}, {2, "TQ2-5400", 2820, 3780}};
    for (const Place& p : kPlaces) {
        ui::OptionButton& o = DevTypeOptions[p.index];
        o.SetCaption(p.caption);
        o.Move(p.left, p.top, 1215, 255);
        o.SetBackColor(kChooserBack);
        o.SetForeColor(kGrey);
    }
    DevTypeOptions[3].SetValue(true);
    LblBtnIP.SetCaption("OK");
    LblBtnIP.SetForeColor(kGrey);
    LblBtnIP.SetBackStyle(0);
    LblBtnIP.SetAlignment(2);
    LblBtnIP.Move(540, 1620, 975, 255);
    LblBtnIP.SetDefault(true);
}

void FrmSelDevice::Form_Load() {
    for (int16_t i : DevTypeOptions.Indexes()) DevTypeOptions[i].SetForeColor(i == 3 ? kOrange : kGrey);
    ui::OrderTabsByReading(*this);  // from the top: the chosen type first
}

void FrmSelDevice::DevTypeOptions_Click(int16_t index) {
    for (int16_t i : DevTypeOptions.Indexes()) DevTypeOptions[i].SetForeColor(kGrey);
    DevTypeOptions[index].SetForeColor(kOrange);
}

void FrmSelDevice::LblBtnIP_Click() {
    for (int16_t i : DevTypeOptions.Indexes()) {
        if (DevTypeOptions[i].Value()) {
            s_.Session.DemoDevType = i;
            break;
        }
    }
    Unload();
}

FrmConnect1::FrmConnect1(ui::Runtime& rt, Shared& s, FrmSelDevice& chooser, const DiscoveryHooks& hooks)
    : ui::Form(rt, "FrmConnect1"), s_(s), chooser_(chooser), hooks_(hooks) {
    OnLoad = [this] { Form_Load(); };
    SearchDelayTimer.OnTimer = [this] { SearchDelayTimer_Timer(); };
}

void FrmConnect1::Design() {
    SetBorderStyle(0);
    SetControlBox(false);
    SetBackColor(ui::kBlack);
    SetClientSizeTwips(6495, 7230);
    SearchPicture.SetPicture(ui::Picture{"search", 400, 400});
    SearchPicture.Move(240, 240, 6000, 6000);
    StatusLabel.SetBackStyle(0);
    StatusLabel.SetForeColor(kGrey);
    StatusLabel.SetVisible(false);
    StatusLabel.Move(240, 6600, 6015, 255);
    SearchDelayTimer.SetEnabled(false);
}

void FrmConnect1::Form_Load() {
    StatusLabel.SetVisible(true);
    StatusLabel.SetCaption("Searching COM, please wait.....");
    StatusLabel.Refresh();
    ReadInitCfg(s_);
    SearchDelayTimer.SetInterval(kStartDelayMs);
    SearchDelayTimer.SetEnabled(true);
}

void FrmConnect1::SearchDelayTimer_Timer() {
    SearchDelayTimer.SetEnabled(false);
    s_.LastDevSlot = std::nullopt;
    ClearSlots(s_, true);

    if (SearchNumCom()) {
        s_.Session.DemoMode = false;
        StatusLabel.SetCaption("Reading device [ID:" + Format2Digits(s_.Slot(kUsbSlot).LinkState.LinkId.value_or(0)) +
                          "], please wait.....");
        StatusLabel.Refresh();
        if (ReadName(kUsbSlot)) {
            s_.Slot(kUsbSlot).DevOffline = false;
            Finish(ConnectOutcome::DeviceList);
            return;
        }
        // Nothing half-found stays behind for the demo question or a later Connect.
        ClearSlots(s_, true);
        s_.LastDevSlot = std::nullopt;
        CloseSlotLink(s_, kUsbSlot);
    }

    if (Rt().MsgBox(kDemoQuestion, ui::MsgButtons::YesNo, ui::MsgIcon::None, kWarningTitle, this) !=
        ui::MsgResult::Yes) {
        Finish(ConnectOutcome::NoDevice);
        return;
    }
    s_.Session.DemoMode = true;
    s_.Session.DemoDevType = 3;
    chooser_.Show(ui::ShowMode::Modal);
    if (hooks_.SetupDemoDevices && !hooks_.SetupDemoDevices(s_)) {
        Unload();
        Rt().End();
        return;
    }
    Finish(ConnectOutcome::DeviceList);
}

bool FrmConnect1::ReadName(SlotId slot) {
    return ReadDeviceName(s_, slot, [this, slot](const Ask<std::string>& name) { return SendCommand(s_, slot, name); });
}

bool FrmConnect1::ProbeTwice(uint8_t& type) {
    s_.ProbeId = 0;
    return ProbeDevice(s_, kUsbSlot, &type) || ProbeDevice(s_, kUsbSlot, &type);
}

bool FrmConnect1::SearchNumCom() {
    s_.LinkEnabled = true;
    s_.Session.DemoMode = false;
    // The line the probes go out on.
    transport::DeviceLink* usb = SlotLink(s_, kUsbSlot);
    if (!usb) return false;
    for (int16_t a = 0; a >= 0;) {
        const Attempt& attempt = kAttempts[a];
        s_.Slot(kUsbSlot).DevType = attempt.type;
        // Each attempt asks whether the port opens at its type's rate. An open port would keep the
        // rate it has, so it is let go first, as opening a held port does anyway.
        usb->Close();
        if (OpenSlotLink(s_, kUsbSlot) != 0) {
            a = attempt.nextClosed;
            continue;
        }
        uint8_t answered = 0;
        if (!ProbeTwice(answered)) {
            a = attempt.nextSilent;
            continue;
        }
        TakeFoundSlot(s_, kUsbSlot, s_.ProbeId, false);
        s_.Slot(kUsbSlot).DevType = ProbedType(attempt.type, answered);
        return true;
    }
    return false;
}

void FrmConnect1::Finish(ConnectOutcome outcome) { EndDiscovery(*this, hooks_, outcome); }

}  // namespace sonvela
