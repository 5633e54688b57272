#include "screen_walk.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPainter>
#include <QAbstractButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <array>
#include <string_view>
#include <memory>
#include <stdexcept>
#include <vector>

#include "devsim.h"
#include "editor/editor_family.h"
#include "editor_std/editors_std.h"
#include "editor/frm_view_graph.h"
#include "editor_std/std_editor_window.h"
#include "editor_860r/editor_860r_window.h"
#include "editor_860r/editors_860r.h"
#include "link/device_data.h"
#include "link/device_text.h"
#include "link_windows/connect_windows.h"
#include "link_windows/frm_search_net.h"
#include "editor/copy_dialog.h"
#include "programs/dialogs.h"
#include "shell/shared_init.h"
#include "shell/tables.h"
#include "shell_windows/app.h"
#include "shell_windows/frm_version.h"
#include "shell_windows/mdi_frm_main.h"
#include "transport/tcp_link.h"
#include "ui/qt/qt_backend.h"
#include "ui/qt/qt_widgets.h"
#include "ui/runtime.h"
#include "../editor/found_editor.h"

namespace sonvela::screens {
namespace {

using Visitor = std::function<void(const Sight&)>;

// Every running timer of the program ticks once before a picture is taken, so what the picture
// shows (a meter's reading, the menu the timer enables) never depends on how busy the machine was.
void TickTimers(ui::Runtime& rt) {
    for (ui::Form* f : rt.Forms()) {
        if (f == nullptr || !f->Loaded()) continue;
        for (ui::Control* c : f->Controls()) {
            auto* t = c != nullptr && c->Kind() == ui::ControlKind::Timer ? static_cast<ui::Timer*>(c) : nullptr;
            if (t != nullptr && t->Running() && t->OnTimer) t->OnTimer();
        }
    }
}

void Settle(ui::Runtime& rt) {
    TickTimers(rt);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// Set while WhileModal waits for the modal window it opens; any other message box is unexpected.
bool g_awaitingModal = false;

// A message box nobody asked for (a device that stopped answering the meter poll under load, say)
// would wait for a person forever; it is answered and named, so the walk fails instead of hanging.
class UnexpectedBoxes {
public:
    UnexpectedBoxes() {
        timer_.setInterval(100);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (g_awaitingModal) return;
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            seen_.push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString());
            std::fprintf(stderr, "unexpected message box: %s\n", seen_.back().c_str());
            if (QAbstractButton* b = box->escapeButton())
                b->click();
            else
                box->reject();
        });
        timer_.start();
    }
    void Check() const {
        if (!seen_.empty()) throw std::runtime_error("unexpected message box: " + seen_.front());
    }

private:
    QTimer timer_;
    std::vector<std::string> seen_;
};

// Runs `open`, which shows a modal window (form or message box) and returns once it has closed:
// the window is visited from inside its own loop, then `more` (when given) visits its other
// layouts, then it is closed.
// `owner` is the window it opens over.
void WhileModal(ui::Runtime& rt, QWidget* owner, const std::string& name, const std::function<void()>& open,
                const Visitor& visit, const std::function<void(ui::Form&)>& more = {}) {
    bool seen = false;
    g_awaitingModal = true;
    struct Done {
        ~Done() { g_awaitingModal = false; }
    } done;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (ui::Form* f = rt.TopModal(); f != nullptr && f->Visible()) {
            QWidget* w = ui::QtBackend::WindowOf(*f);
            if (w == nullptr || !w->isVisible()) return;
            poll.stop();
            seen = true;
            Settle(rt);
            visit({name, w, f, owner});
            if (more) more(*f);
            f->Hide();
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            poll.stop();
            seen = true;
            Settle(rt);
            visit({name, box, nullptr, owner});
            if (QAbstractButton* b = box->escapeButton()) {
                b->click();
            } else {
                box->reject();
            }
        }
    });
    poll.start();
    open();
    poll.stop();
    if (!seen) throw std::runtime_error(name + " did not open");
}

void VisitModeless(ui::Form& f, const std::string& name, const Visitor& visit, QWidget* owner = nullptr) {
    Settle(f.Rt());
    visit({name, ui::QtBackend::WindowOf(f), &f, owner});
}

// The tab buttons the user can reach: shown and within the window.
std::vector<int16_t> ReachableTabs(ui::Form& f) {
    std::vector<int16_t> out;
    auto& tabs = f.Array<ui::Image>("ImgNameTab");
    QWidget* client = ui::QtBackend::ClientOf(f);
    for (int16_t i : tabs.Indexes()) {
        QWidget* w = ui::QtBackend::WidgetOf(tabs[i]);
        if (w == nullptr || !w->isVisible() || client == nullptr) continue;
        const QRect r(w->mapTo(client, QPoint(0, 0)), w->size());
        if (client->rect().intersects(r)) out.push_back(i);
    }
    return out;
}

// A channel page with its band markers on the graph, as a user brings them there: the channel's EQ
// switched on by its bypass box, then the markers by the "Cursor" caption. Both go back afterwards.
void VisitMarkers(ui::Runtime& rt, ui::Form& f, const std::string& name, const Visitor& visit) {
    auto* eqBypass = dynamic_cast<ui::CheckBox*>(f.FindControl("CheckEqByp"));
    ui::Control* cursor = f.FindControl("LblShowCursor");
    if (eqBypass == nullptr || cursor == nullptr) return;
    auto& markers = f.Array<ui::Label>("Label5");
    const std::vector<int16_t> rows = markers.Indexes();
    auto anyShown = [&] { return std::any_of(rows.begin(), rows.end(), [&](int16_t i) { return markers[i].Visible(); }); };
    const bool bypassed = eqBypass->Value() != 0;
    if (bypassed) rt.UserClick(*eqBypass);
    const bool wasOn = anyShown();
    if (!wasOn) rt.UserClick(*cursor);
    if (!anyShown()) throw std::runtime_error(name + ": the Cursor shows no marker");
    VisitModeless(f, name, visit);
    if (!wasOn) rt.UserClick(*cursor);
    if (bypassed) rt.UserClick(*eqBypass);
}

constexpr const char* kLongDeviceName = "Conference Hall2";
constexpr std::array<std::string_view, 2> kLongProgramNames = {"Main Hall Wide 1", "MAXIMUM WARM MIX"};

struct Device {
    int type;
    std::unique_ptr<devsim::Simulator> sim;
};

}  // namespace

void UseScreen(int dpi) {
    // A file of this process's own, kept until it ends: test processes run side by side, and one
    // rewriting a shared file while another's platform reads it makes that one abort.
    static QTemporaryFile f(QDir::temp().filePath(QStringLiteral("sonvela-screen-XXXXXX.json")));
    if (f.isOpen() || f.open()) {
        f.resize(0);
        f.seek(0);
        f.write(QStringLiteral("{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": 1280, "
                               "\"height\": 1024, \"logicalDpi\": %1, \"dpr\": 1}]}")
                    .arg(dpi)
                    .toUtf8());
        f.flush();
    }
    qputenv("QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=%1").arg(f.fileName()).toUtf8());
    ui::PrepareQtEnvironment();
}

QImage AsSeen(const Sight& sight) {
    if (sight.owner == nullptr || !sight.window->isWindow()) return sight.window->grab().toImage();
    QWidget* under = sight.owner->window();
    QImage seen(under->frameGeometry().united(sight.window->frameGeometry()).size(), QImage::Format_RGB32);
    seen.fill(Qt::black);
    const QPoint origin = under->frameGeometry().topLeft();
    QPainter p(&seen);
    p.drawPixmap(under->geometry().topLeft() - origin, under->grab());
    p.drawPixmap(sight.window->geometry().topLeft() - origin, sight.window->grab());
    return seen;
}

void WalkWindows(const Visitor& visit) {
    ui::QtBackend backend;
    ui::Runtime rt(backend);
    UnexpectedBoxes unexpected;
    auto app = std::make_unique<App>(rt);
    Shared& s = app->State();
    // What the splash window sets before the main window shows: the version texts, and the display
    // scale from the display's dots per inch.
    ApplyStartupState(s);
    s.DpiScale = 0.75 / (72.0 / rt.LogicalDpi());

    app->Main().Show(ui::ShowMode::Modeless);
    VisitModeless(app->Main(), "main", visit);

    // The connection road's windows, each on its own.
    ConnectWindows& road = app->Connection();
    // Select Port's layouts as the user switches them: USB, TCP/IP with one device, with several.
    QWidget* mainWindow = ui::QtBackend::WindowOf(app->Main());
    WhileModal(rt, mainWindow, "select-port", [&] { road.SelPort.Show(ui::ShowMode::Modal); }, visit, [&](ui::Form& f) {
        auto& medium = f.Array<ui::OptionButton>("Option2");
        auto& devices = f.Array<ui::OptionButton>("Option1");
        rt.UserClick(medium[0]);
        VisitModeless(f, "select-port-usb", visit, mainWindow);
        rt.UserClick(medium[1]);
        rt.UserClick(devices[0]);
        VisitModeless(f, "select-port-tcp", visit, mainWindow);
        rt.UserClick(devices[3]);
        VisitModeless(f, "select-port-tcp-several", visit, mainWindow);
        rt.UserClick(devices[0]);
    });
    if (road.SelPort.Loaded()) road.SelPort.Unload();
    WhileModal(rt, mainWindow, "select-device", [&] { road.SelDevice.Show(ui::ShowMode::Modal); }, visit);
    if (road.SelDevice.Loaded()) road.SelDevice.Unload();
    // The discovery windows as they first show, before their search starts: a search of no device
    // would ask about demo mode whenever a loaded machine lets the start timer fire during the visit.
    road.Connect1.Load();
    road.Connect1.SearchDelayTimer.SetEnabled(false);
    road.Connect1.Show();
    VisitModeless(road.Connect1, "usb-discovery", visit, mainWindow);
    road.Connect1.Unload();
    WhileModal(rt, mainWindow, "tcp-discovery", [&] {
        road.ConnectTcp.Load();
        road.ConnectTcp.SearchDelayTimer.SetEnabled(false);
        road.ConnectTcp.Show(ui::ShowMode::Modal);
    }, visit);
    if (road.ConnectTcp.Loaded()) road.ConnectTcp.Unload();

    // One simulated device of each type, linked over loopback TCP and read as the device list
    // reads it.
    s.Session.LinkMode = 1;
    s.LinkEnabled = true;
    std::vector<Device> devices;
    for (int type = 0; type < 4; ++type) {
        const auto slot = static_cast<int16_t>(type);
        Device d{type, std::make_unique<devsim::Simulator>(type)};
        if (!d.sim->ListenTcp("127.0.0.1", 0)) throw std::runtime_error("the simulator cannot listen");
        // Names as long as the device keeps: the device's own and its first stored programs'.
        d.sim->WithDevice([&](devsim::Device& dev) {
            dev.SetName(kLongDeviceName);
            const std::size_t nameAt = type == 3 ? ProgNameByte860R : ProgNameByteStd;
            for (std::size_t p = 0; p < kLongProgramNames.size(); ++p) {
                const std::size_t base = dev.ProgramBase(static_cast<int>(p));
                std::copy(kLongProgramNames[p].begin(), kLongProgramNames[p].end(), dev.DevMem().begin() + static_cast<std::ptrdiff_t>(base + nameAt));
                dev.DevMem()[base + dev.ProgramSize() - 1] = 0;  // stored
            }
        });
        s.Slots[slot].DevType = static_cast<int16_t>(type);
        LinkRec& link = s.Slots[slot].LinkState;
        link.Connected = true;
        link.InUse = true;
        link.ViaTcp = 1;
        link.IpAddress = "127.0.0.1";
        if (s.TcpLink == nullptr || s.TcpLink->TcpConnect(slot, "127.0.0.1", d.sim->Port(), 5000) != 0) {
            throw std::runtime_error("no link to the simulator");
        }
        if (!ReadDeviceData(s, *SlotId::Of(slot))) throw std::runtime_error("the simulator's data could not be read");
        devices.push_back(std::move(d));
    }

    // The device list with a row per device and the widest row it can get.
    s.LastDevSlot = SlotId::Of(4);
    app->DeviceList().Show();
    for (int type = 0; type < 4; ++type) {
        const SlotId row = SlotId::Of(type).value();
        app->SetDeviceListRow(row, DeviceRowText(s, row, kLongDeviceName, true));
    }
    app->SetDeviceListRow(*SlotId::Of(4), "IP:127.255.255.254 - " + std::string(ModelName[2]) + " - Off-line");
    VisitModeless(app->DeviceList(), "device-list", visit);
    s.ClosingDevList = true;
    app->DeviceList().Unload();
    s.ClosingDevList = false;
    s.DevListOpen = false;

    for (const Device& d : devices) {
        const auto slot = static_cast<int16_t>(d.type);
        const std::string type = "type" + std::to_string(d.type);
        ui::Form& f = d.type == 3 ? static_cast<ui::Form&>(app->Editors860().Form(*SlotId::Of(slot)))
                                  : static_cast<ui::Form&>(EditFormStd(s, *SlotId::Of(slot)));
        f.Show();
        QWidget* editorWindow = ui::QtBackend::WindowOf(f);
        s.Slots[slot].LinkState.EditorOpen = true;
        for (int16_t tab : ReachableTabs(f)) {
            rt.UserClick(f.Array<ui::Image>("ImgNameTab")[tab]);
            VisitModeless(f, "editor-" + type + "-tab" + std::to_string(tab), visit);
            if (tab < 8) VisitMarkers(rt, f, "editor-" + type + "-tab" + std::to_string(tab) + "-markers", visit);
        }
        // The first input's EQ switched on by its bypass box, and bypassed again; the editor in
        // standby and back.
        rt.UserClick(f.Array<ui::Image>("ImgNameTab")[0]);
        if (ui::Control* eqBypass = f.FindControl("CheckEqByp")) {
            rt.UserClick(*eqBypass);
            VisitModeless(f, "editor-" + type + "-eq-on", visit);
            rt.UserClick(*eqBypass);
            VisitModeless(f, "editor-" + type + "-eq-bypass", visit);
        }
        ui::Control& standby = *f.FindControl("ImageStandBy");
        rt.UserClick(standby);
        VisitModeless(f, "editor-" + type + "-standby", visit);
        rt.UserClick(standby);
        const SlotId id = SlotId::Of(slot).value();
        WhileModal(rt, editorWindow, "view-all-" + type, [&] { ShowViewAll(s, id); }, visit);
        WhileModal(rt, editorWindow, "about-" + type, [&] { app->ShowAbout(id); }, visit);
        WhileModal(rt, editorWindow, "store-" + type, [&] { ShowProgramDialog(ProgramDialog::Store, s, id); }, visit);
        WhileModal(rt, editorWindow, "recall-" + type, [&] { ShowProgramDialog(ProgramDialog::Read, s, id); }, visit);
        WhileModal(rt, editorWindow, "project-save-" + type, [&] { ShowProjectDialog(s, id, kProjectSave); }, visit);
        WhileModal(rt, editorWindow, "project-store-" + type, [&] { ShowProjectDialog(s, id, kProjectStore); }, visit);
        WhileModal(rt, editorWindow, "copy-inputs-" + type, [&] { ShowFrmCopyOut(rt, s, *SlotId::Of(slot), kCopyInputChannels, test::PageTab(s, *SlotId::Of(slot))); }, visit);
        WhileModal(rt, editorWindow, "copy-outputs-" + type, [&] { ShowFrmCopyOut(rt, s, *SlotId::Of(slot), kCopyOutputChannels, test::PageTab(s, *SlotId::Of(slot))); }, visit);
        WhileModal(rt, editorWindow, "sleep-" + type, [&] { ShowFrmSleepEdit(rt, s, id); }, visit);
        WhileModal(rt, editorWindow, "ip-" + type, [&] { ShowProgramDialog(ProgramDialog::IPSetting, s, id); }, visit);
        // The trigger dialog also with "Standby Mirroring" ticked: the output's mode list greyed.
        WhileModal(rt, editorWindow, "trigger-" + type, [&] { ShowProgramDialog(ProgramDialog::TriggerSettings, s, id); }, visit, [&](ui::Form& f) {
            ui::Control& mirroring = *f.FindControl("Check4");
            rt.UserClick(mirroring);
            VisitModeless(f, "trigger-" + type + "-mirroring", visit, editorWindow);
            rt.UserClick(mirroring);
        });
        s.Slots[slot].DevOffline = true;  // closes without asking
        // Off-line as link supervision leaves it, on its level page, once per family.
        if (d.type == 0 || d.type == 3) {
            rt.UserClick(f.Array<ui::Image>("ImgNameTab")[9]);
            app->ShowEditorOffline(id, true);
            VisitModeless(f, "editor-" + type + "-offline", visit);
        }
        f.Unload();
        s.Slots[slot].DevOffline = false;
    }

    WhileModal(rt, mainWindow, "message-communication",
               [&] {
                   app->MsgBox("The system will be close the communication with the device. \r\n"
                               "To reconnect with device, please select device from the Device List window.",
                               MsgButtons::Ok, MsgIcon::Exclamation, "Communication problem");
               },
               visit);
    WhileModal(rt, mainWindow, "message-exit",
               [&] { app->MsgBox("               Are you sure ? ", MsgButtons::YesNo, MsgIcon::None, "Exit"); },
               visit);

    s.TcpLink.reset();
    app.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    unexpected.Check();
}

}  // namespace sonvela::screens
