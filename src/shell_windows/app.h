#pragma once
// The program instance: the shared state, the windows of the shell and the window hooks that
// program code reaches the user through.
//
//   ui::Runtime rt(backend);
//   return sonvela::RunProgram(rt, [&] { return qapp.exec(); });

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/slot.h"
#include "shell/state.h"
#include "shell/window_hooks.h"
#include "ui/types.h"

namespace sonvela::ui {
class Runtime;
}

namespace sonvela {

class EditorsStd;
class Editors860R;
class FrmSplash;
class MDIFrmMain;
class FrmVersion;
class ViewGraphWindows;
class FrmSearchNet;
class ConnectWindows;
class EditorsAhead;
struct ProgramDialogs;

class App final : public WindowHooks {
public:
    // `rt` must outlive the App.
    explicit App(ui::Runtime& rt);
    ~App() override;
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // Starts the program: the splash window loads (start-up checks); 2000 ms after its load the
    // main window follows. When a check ends the program, Rt().Ended() is true on return.
    void Start();

    ui::Runtime& Rt() const { return rt_; }
    Shared& State() const { return *shared_; }
    FrmSplash& Splash() const { return *splash_; }
    MDIFrmMain& Main() const { return *main_; }
    // The standard editor windows, one per slot.
    EditorsStd& Editors() const { return *editors_; }
    // The 860R editor windows, one per slot.
    Editors860R& Editors860() const { return *editors860R_; }
    FrmSearchNet& DeviceList() const { return *deviceList_; }
    // The set-up dialog and the discovery windows the Connect command runs.
    ConnectWindows& Connection() const { return *connection_; }

    // The About box of `slot`, the editor's whose toolbar opens it.
    void ShowAbout(SlotId slot) override;

    // Runs in the main window's load right after UsbLink and TcpLink were created and before
    // TcpInit: lets a test point the transports at loopback or make TcpInit fail.
    std::function<void(Shared&)> OnTransportsCreated;

    // WindowHooks
    MsgAnswer MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                     const std::string& title) override;
    void SetDeviceListRow(SlotId slot, const std::string& text) override;
    void CloseEditor(SlotId slot) override;
    void ShowEditorOffline(SlotId slot, bool offline) override;
    void DeviceTypeChanged(SlotId slot) override;
    void EditorClosed(SlotId slot) override;

private:
    // What DeviceTypeChanged closes; `atOnce` false where the window closed may be in its own
    // handler (the end of an event): it is destroyed once the event is over.
    void DropOtherModel(SlotId slot, bool atOnce);

    ui::Runtime& rt_;
    std::unique_ptr<Shared> shared_;
    std::unique_ptr<ProgramDialogs> programDialogs_;  // registered as shared_->Dialogs for its life
    std::unique_ptr<FrmSplash> splash_;
    std::unique_ptr<MDIFrmMain> main_;
    std::unique_ptr<FrmVersion> version_;
    std::unique_ptr<EditorsStd> editors_;
    std::unique_ptr<Editors860R> editors860R_;
    std::unique_ptr<ViewGraphWindows> viewGraphs_;
    std::unique_ptr<FrmSearchNet> deviceList_;
    std::unique_ptr<ConnectWindows> connection_;
    std::unique_ptr<EditorsAhead> editorsAhead_;  // one editor per family, built in idle time
    // Expires with the App: work it posted finds it gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    // Slots whose type changed inside a nested event's work, waiting for the outermost to end.
    std::vector<SlotId> typeChanged_;
};

// Creates the program in `rt` and starts it. The App must outlive the event loop.
std::unique_ptr<App> StartProgram(ui::Runtime& rt);

// StartProgram, then `runLoop` (the toolkit's event loop) unless start-up already ended the
// program; returns what the loop returns, 0 when it did not run.
int RunProgram(ui::Runtime& rt, const std::function<int()>& runLoop);

}  // namespace sonvela
