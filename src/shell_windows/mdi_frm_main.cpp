#include "shell_windows/mdi_frm_main.h"

#include <memory>
#include <optional>

#include "editor/editor_form.h"
#include "editor/editor_window.h"
#include "editor/family_editors.h"
#include "editor/filter_type_menu.h"
#include "link/commands.h"
#include "link/device_text.h"
#include "link/transaction.h"
#include "link_windows/connect_windows.h"
#include "link_windows/frm_search_net.h"
#include "shell/device_notices.h"
#include "shell/device_types.h"
#include "shell/factory_images.h"
#include "shell/shared_init.h"
#include "shell/slot.h"
#include "shell/window_hooks.h"
#include "shell_windows/app.h"
#include "transport/serial_link.h"
#include "transport/tcp_link.h"

namespace sonvela {
namespace {

constexpr const char* kTcpInitFailed = "Wrong TCP initialization!";
constexpr const char* kTcpInitTitle = "TCPLibDemo";
constexpr const char* kExitQuestion = "               Are you sure ? ";
constexpr const char* kExitTitle = "Exit";
constexpr const char* kConnectQuestion = "Check all connected devices , do you want to continue?";
constexpr const char* kConnectTitle = "Connect";

}  // namespace

MDIFrmMain::MDIFrmMain(App& app) : ui::Form(app.Rt(), "MDIFrmMain", ui::FormKind::MdiMain), app_(app), mainControls_(app.State(), *this) {
    OnLoad = [this] { MDIForm_Load(); };
    OnQueryUnload = [this](int16_t& cancel, int16_t reason) { MDIForm_QueryUnload(cancel, reason); };
    ModeConnect.OnClick = [this] { ModeConnect_Click(); };
    ConnectMenuTimer.OnTimer = [this] { ConnectMenuTimer_Timer(); };
    SupervisionTimer.OnTimer = [this] { SupervisionTimer_Timer(); };
    ShapeEqFilter.OnClick = [this](int16_t i) { ShapeEqFilter_Click(i); };
}

void MDIFrmMain::Design() {
    SetCaption("Sonvela");
    SetWidth(15360);
    SetHeight(11520);
    // "Connect", with C as the access key (Alt+C on the menu bar, C in the open menu).
    ConnectionMode.SetCaption("&Connect");
    ModeConnect.SetCaption("&Connect");
    ShapeEq.SetCaption("Filter Type");
    for (int16_t i = 0; i < 6; ++i) ShapeEqFilter[i].SetCaption(kFilterTypeItems[static_cast<size_t>(i)]);
    MeterSel.SetCaption("MeterSel");
    for (ui::Timer* t : {&ConnectMenuTimer, &SpareTimer, &SupervisionTimer}) {
        t->SetEnabled(false);
        t->SetInterval(0);
    }
}

void MDIFrmMain::MDIForm_Load() {
    Shared& s = app_.State();

    // 1. Menus.
    ConnectionMode.SetVisible(true);
    ShapeEq.SetVisible(false);
    MeterSel.SetVisible(false);

    // 2, 3, 6, 7, 8: the model, name, position and value tables and PointFreq are constants.
    // 4. Factory images (built on first use).
    DefaultImageStd();
    DefaultMixer860R();
    DefaultImage860R();

    // 5, 9. Program memory of every slot (each editor window keeps its own handle).
    ApplyMainLoadState(s);

    // 10. The shared transport objects; ScanResponse reaches the window loop through Post.
    s.UsbLink = std::make_unique<transport::SerialLink>(s.Wait);
    s.TcpLink = std::make_unique<transport::TcpLink>(s.Wait, s.Tcp);
    ui::Runtime& rt = Rt();
    s.TcpLink->SetPoster([&rt](std::function<void()> fn) { rt.Post(std::move(fn)); });
    if (app_.OnTransportsCreated) app_.OnTransportsCreated(s);

    // 11. Without TCP the program cannot run.
    if (s.TcpLink->TcpInit(kTcpConnections) != 0) {
        rt.MsgBox(kTcpInitFailed, ui::MsgButtons::OK, ui::MsgIcon::Critical, kTcpInitTitle, this);
        rt.End();
        return;
    }

    // 12, 13.
    ConnectMenuTimer.SetInterval(kMenuTimerMs);
    ConnectMenuTimer.SetEnabled(true);
}

void MDIFrmMain::ModeConnect_Click() {
    Shared& s = app_.State();
    ui::Runtime& rt = Rt();
    if (OpenEditorCount(s) > 0 || app_.Connection().Busy()) return;

    if (s.DevListOpen) {
        if (rt.MsgBox(kConnectQuestion, ui::MsgButtons::YesNo, ui::MsgIcon::None, kConnectTitle, this) !=
            ui::MsgResult::Yes)
            return;
        SupervisionTimer.SetEnabled(false);
        // A device that cannot be released over USB keeps the list and leaves supervision off.
        if (!ReleaseDevices(true)) return;
        const FlagGuard<bool> closing(s.ClosingDevList, true);
        app_.DeviceList().Unload();
        s.DevListOpen = false;
        for (auto& dev : s.Slots) dev.DevDataValid = false;
    }

    app_.Connection().Run([this](ConnectOutcome outcome) {
        if (outcome != ConnectOutcome::Cancelled) return;
        ConnectMenuTimer.SetInterval(kMenuTimerMs);
        ConnectMenuTimer.SetEnabled(true);
    });
}

// Says goodbye to every connected device (each released slot is no longer connected), then closes
// the serial port and every TCP connection. With `stopAtUsbFailure` the first Bye that fails over
// USB ends it at once: false, and nothing further is released or closed.
bool MDIFrmMain::ReleaseDevices(bool stopAtUsbFailure) {
    Shared& s = app_.State();
    if (s.UsbLink && s.UsbLink->SerialIsOpen()) {
        for (const SlotId slot : kAllSlots) {
            if (!s.Slot(slot).LinkState.Connected) continue;
            const SendResult bye = SendCommand(s, slot, req::Bye());
            // A port that would not open, or a silent device the editors' off-line handling took
            // off-line; a silent one while it is off stays connected and is let go below.
            const bool failed = bye.Outcome == ExchangeOutcome::PortNotOpened ||
                                (bye.Outcome == ExchangeOutcome::NoReply && s.OfflineOnError);
            if (failed && stopAtUsbFailure) return false;
            s.Slot(slot).LinkState.Connected = false;
        }
        s.UsbLink->SerialClose();
    }
    for (const SlotId slot : kAllSlots) {
        LinkRec& link = s.Slot(slot).LinkState;
        if (link.ViaTcp != 1 || !link.Connected) continue;
        (void)SendCommand(s, slot, req::Bye());
        link.Connected = false;
    }
    if (s.TcpLink) {
        for (int32_t i = 0; i < kTcpConnections; ++i)
            if (s.TcpLink->TcpIsConnected(i)) s.TcpLink->TcpDisconnect(i);
    }
    return true;
}

// The choice works on the editor of CurDevice, of either family.
void MDIFrmMain::ShapeEqFilter_Click(int16_t index) {
    Shared& s = app_.State();
    const std::optional<SlotId> cur = s.CurDevice;
    if (!cur) return;
    ui::Form* editor = FoundEditorOf(s, TypeOf(s, *cur).Family, *cur);
    if (editor != nullptr && editor->Loaded()) sonvela::ShapeEqFilter_Click(s, *editor, index);
}

void MDIFrmMain::ConnectMenuTimer_Timer() {
    const bool enable = OpenEditorCount(app_.State()) == 0;
    if (ConnectionMode.Enabled() != enable) ConnectionMode.SetEnabled(enable);
}

void MDIFrmMain::ArmSupervision() {
    if (!SupervisionTimer.Enabled()) {
        SupervisionTimer.SetInterval(kSupervisionFirstMs);
        SupervisionTimer.SetEnabled(true);
    }
    ConnectMenuTimer.SetInterval(kMenuTimerMs);
    ConnectMenuTimer.SetEnabled(true);
}

// Link supervision. The timer never fires inside its own handler, so no tick runs while one of
// its message boxes is up.
void MDIFrmMain::SupervisionTimer_Timer() {
    Shared& s = app_.State();
    if (s.ModalOpen || !s.DevListOpen) return;
    for (const SlotId slot : kAllSlots) {
        LinkRec& link = s.Slot(slot).LinkState;
        if (!link.InUse || !link.Connected) continue;
        if (!SendCommandQuiet(s, slot, req::Ping()).Lost()) continue;
        link.Connected = false;  // not pinged again until the device list reconnects it
        s.Slot(slot).DevOffline = true;
        s.Slot(slot).DevDataValid = false;
        // Its editor stays open but takes no edits until the device list reconnects the device.
        TellDeviceLost(s, slot, LostReason::NoReplyEditorStays);
    }
    SupervisionTimer.Rearm(kSupervisionMs);  // the next round a whole period after this one ended
}

void MDIFrmMain::MDIForm_QueryUnload(int16_t& cancel, int16_t /*reason*/) {
    ui::Runtime& rt = Rt();
    if (rt.MsgBox(kExitQuestion, ui::MsgButtons::YesNo, ui::MsgIcon::None, kExitTitle, this) !=
        ui::MsgResult::Yes) {
        cancel = 1;
        return;
    }

    SupervisionTimer.SetEnabled(false);
    SupervisionTimer.SetInterval(kSupervisionIdleMs);
    // Every failure is ignored: the program ends in any case.
    ReleaseDevices(false);
    rt.End();
}

}  // namespace sonvela
