#include "shell_windows/app.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "editor_std/editors_std.h"
#include "editor/family_editors.h"
#include "editor/frm_view_graph.h"
#include "editor_std/std_editor_window.h"
#include "editor_860r/editor_860r_window.h"
#include "editor_860r/editors_860r.h"
#include "link/transaction.h"
#include "link_windows/connect_windows.h"
#include "link_windows/editors_ahead.h"
#include "link_windows/frm_search_net.h"
#include "programs/dialogs.h"
#include "shell/device_types.h"
#include "shell_windows/frm_splash.h"
#include "shell_windows/frm_version.h"
#include "shell_windows/mdi_frm_main.h"
#include "transport/line_wait.h"
#include "transport/serial_link.h"
#include "transport/tcp_link.h"
#include "ui/runtime.h"

namespace sonvela {
namespace {

constexpr const char* kOtherModelText = "This device is now a different model, its edit window was closed";
constexpr const char* kOtherModelTitle = "Edit window";

ui::MsgButtons ToUi(MsgButtons b) {
    switch (b) {
    case MsgButtons::YesNo: return ui::MsgButtons::YesNo;
    case MsgButtons::OkCancel: return ui::MsgButtons::OKCancel;
    case MsgButtons::Ok: break;
    }
    return ui::MsgButtons::OK;
}

ui::MsgIcon ToUi(MsgIcon i) {
    switch (i) {
    case MsgIcon::Information: return ui::MsgIcon::Information;
    case MsgIcon::Exclamation: return ui::MsgIcon::Exclamation;
    case MsgIcon::Critical: return ui::MsgIcon::Critical;
    case MsgIcon::None: break;
    }
    return ui::MsgIcon::None;
}

MsgAnswer FromUi(ui::MsgResult r) {
    switch (r) {
    case ui::MsgResult::Yes: return MsgAnswer::Yes;
    case ui::MsgResult::No: return MsgAnswer::No;
    case ui::MsgResult::Cancel: return MsgAnswer::Cancel;
    case ui::MsgResult::OK: break;
    }
    return MsgAnswer::Ok;
}

}  // namespace

App::App(ui::Runtime& rt) : rt_(rt), shared_(std::make_unique<Shared>()) {
    shared_->Windows = this;
    programDialogs_ = MakeProgramDialogOpener(rt_, *shared_);
    splash_ = std::make_unique<FrmSplash>(*this);
    main_ = std::make_unique<MDIFrmMain>(*this);
    version_ = std::make_unique<FrmVersion>(*this);
    editors_ = std::make_unique<EditorsStd>(rt_, *shared_);
    editors860R_ = std::make_unique<Editors860R>(rt_, *shared_);
    viewGraphs_ = std::make_unique<ViewGraphWindows>(rt_, *shared_);
    deviceList_ = std::make_unique<FrmSearchNet>(rt_, *shared_);
    editorsAhead_ = std::make_unique<EditorsAhead>(rt_, *shared_);
    deviceList_->OnRefreshed = [this] {
        main_->ArmSupervision();
        if (const std::optional<SlotId> row = SlotId::Of(deviceList_->DeviceGrid.Row())) editorsAhead_->Start(*row);
    };
    deviceList_->OnRowChosen = [this] {
        if (const std::optional<SlotId> row = SlotId::Of(deviceList_->DeviceGrid.Row())) editorsAhead_->Selected(*row);
    };
    connection_ = std::make_unique<ConnectWindows>(rt_, *shared_);
    connection_->Hooks.ShowDeviceList = [this] { deviceList_->Show(); };
    // A device found silent during an event is told about once its handler has returned.
    rt_.SetEventSpan([this](const std::function<void()>& handler) {
        DeviceWork work(*shared_);
        handler();
        work.Decide();
        // A type adopted under a modal dialog's event: its windows go once the outermost work is
        // over, so no window closes under a routine.
        if (shared_->DeviceWorkDepth == 1) {
            for (const SlotId slot : std::exchange(typeChanged_, {})) DropOtherModel(slot, false);
        }
    });
    // While a device is slow to answer, the windows still paint; nothing else runs until it has.
    shared_->Wait.whileWaiting = [this] { rt_.PaintWhileWaiting(); };
}

App::~App() {
    shared_->Wait.whileWaiting = {};
    rt_.SetEventSpan({});
    // The windows go before the state their handlers use; the MDI children first.
    connection_.reset();
    programDialogs_.reset();
    editorsAhead_.reset();
    deviceList_.reset();
    viewGraphs_.reset();
    editors860R_.reset();
    editors_.reset();
    version_.reset();
    main_.reset();
    splash_.reset();
    shared_->Windows = nullptr;
}

void App::Start() { splash_->Show(ui::ShowMode::Modeless); }

void App::ShowAbout(SlotId slot) { version_->ShowAbout(slot); }

MsgAnswer App::MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title) {
    return FromUi(rt_.MsgBox(text, ToUi(buttons), ToUi(icon), title));
}

void App::SetDeviceListRow(SlotId slot, const std::string& text) {
    if (deviceList_) deviceList_->SetRow(slot, text);
}

void App::CloseEditor(SlotId slot) {
    for (const FamilyLayout* family : kFamilyLayouts)
        if (FamilyEditors* editors = EditorsOf(*shared_, *family)) editors->CloseEditor(slot);
}

void App::ShowEditorOffline(SlotId slot, bool offline) {
    // The slot has at most one open window, of any family. It is back on-line only once the device
    // list has read the device again and shown it there; a window of another family was closed
    // when the device's new type was adopted (DeviceTypeChanged).
    for (const FamilyLayout* family : kFamilyLayouts) {
        EditorForm* f = FoundEditorOf(*shared_, *family, slot);
        if (f != nullptr && f->Loaded()) f->ShowOffline(offline);
    }
}

void App::DeviceTypeChanged(SlotId slot) {
    // Outside any work, or in the device list's own event, no window of the slot runs a handler.
    if (shared_->DeviceWorkDepth <= 1) {
        DropOtherModel(slot, true);
        return;
    }
    if (std::find(typeChanged_.begin(), typeChanged_.end(), slot) == typeChanged_.end()) typeChanged_.push_back(slot);
}

void App::EditorClosed(SlotId slot) {
    if (editorsAhead_) editorsAhead_->Closed(slot);
}

void App::DropOtherModel(SlotId slot, bool atOnce) {
    const Shared& s = *shared_;
    const FamilyLayout& ofDevice = TypeOf(s, slot).Family;
    bool closed = false;
    for (const FamilyLayout* family : kFamilyLayouts) {
        FamilyEditors* editors = family != &ofDevice ? EditorsOf(s, *family) : nullptr;
        EditorForm* f = editors != nullptr ? editors->FoundEditor(slot) : nullptr;
        if (f == nullptr) continue;
        // Nothing of a family the device has left stays kept for the slot: the window goes (built
        // ahead again after each close, it would hold a whole editor per swapped device) and is
        // made afresh should the device come back as it was.
        const bool wasLoaded = f->Loaded();
        if (wasLoaded) {
            // Shown off-line, it closes as an off-line editor does: without asking.
            f->ShowOffline(true);
            f->KeepBuilt(false);
            f->Unload();
            closed = closed || !f->Loaded();
        }
        // One not loaded runs no handler of its own; one closed at the end of an event may have
        // been in its own handler, so it goes once the event is over.
        if (atOnce || !wasLoaded) {
            editors->DiscardEditor(slot);
            continue;
        }
        std::weak_ptr<bool> alive = alive_;
        rt_.Post([this, alive, family, slot] {
            if (alive.expired() || family == &TypeOf(*shared_, slot).Family) return;
            if (FamilyEditors* e = EditorsOf(*shared_, *family)) e->DiscardEditor(slot);
        });
    }
    if (closed) rt_.MsgBox(kOtherModelText, ui::MsgButtons::OK, ui::MsgIcon::Exclamation, kOtherModelTitle);
}

std::unique_ptr<App> StartProgram(ui::Runtime& rt) {
    auto app = std::make_unique<App>(rt);
    app->Start();
    return app;
}

int RunProgram(ui::Runtime& rt, const std::function<int()>& runLoop) {
    const auto app = StartProgram(rt);
    if (rt.Ended() || !runLoop) return 0;
    return runLoop();
}

}  // namespace sonvela
