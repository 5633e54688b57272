#pragma once
// A device slot linked to a simulated device over loopback TCP or a pseudo-terminal, its standard
// editor open (types 0-2) on the headless backend, and the dialogs shown with scripted input. The
// frames the dialogs send are read back from the simulator's request record.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <stdlib.h>

#include "../link/com_port.h"
#include "devsim.h"
#include "editor_std/editors_std.h"
#include "editor_std/std_editor_window.h"
#include "link/transaction.h"
#include "programs/dialogs.h"
#include "shell/factory_images.h"
#include "shell/state.h"
#include "shell/tables.h"
#include "test_frames.h"
#include "transport/serial_link.h"
#include "transport/tcp_link.h"
#include "ui/headless/headless_backend.h"

namespace sonvela::testing_support {

using Bytes = std::vector<uint8_t>;

enum class Medium { Tcp, Pty };

// The 13-byte command frame of `code` with p1..p8.
using devsim::test::Cmd;

// What the device link asks of the windows: message boxes go to the window layer (so the
// headless backend records them in order with the dialogs' own), the off-line rows are kept and
// closing an editor closes it.
class ProgramWindows : public WindowHooks {
public:
    ProgramWindows(ui::Runtime& rt, EditorsStd& editors) : rt_(rt), editors_(editors) {}
    MsgAnswer MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon, const std::string& title) override {
        const ui::MsgButtons b = buttons == MsgButtons::YesNo      ? ui::MsgButtons::YesNo
                                 : buttons == MsgButtons::OkCancel ? ui::MsgButtons::OKCancel
                                                                   : ui::MsgButtons::OK;
        const ui::MsgIcon i = icon == MsgIcon::Exclamation ? ui::MsgIcon::Exclamation
                              : icon == MsgIcon::Critical  ? ui::MsgIcon::Critical
                              : icon == MsgIcon::Information ? ui::MsgIcon::Information
                                                             : ui::MsgIcon::None;
        const ui::MsgResult r = rt_.MsgBox(text, b, i, title);
        return r == ui::MsgResult::Yes ? MsgAnswer::Yes : r == ui::MsgResult::No ? MsgAnswer::No : MsgAnswer::Ok;
    }
    void SetDeviceListRow(SlotId slot, const std::string& text) override { rows.emplace_back(slot.Number(), text); }
    void CloseEditor(SlotId slot) override {
        closed.push_back(slot.Number());
        editors_.Close(slot);
    }
    void ShowEditorOffline(SlotId slot, bool offline) override {
        if (StdEditorWindow* f = editors_.Find(slot); f != nullptr && f->Loaded()) f->ShowOffline(offline);
    }
    std::vector<std::pair<int, std::string>> rows;
    std::vector<int> closed;

private:
    ui::Runtime& rt_;
    EditorsStd& editors_;
};

inline constexpr const char* kOfflineBox =
    "The system will be close the communication with the device. \r\n"
    "To reconnect with device, please select device from the Device List window.";

// What StoreInDevice changes in the factory image.
inline constexpr uint8_t kRecalledGain = 100;  // -10 dB on channel 0
inline constexpr uint16_t kRecalledHz = 1234;  // band 0 of channel 0

class ProgramsFixture : public testing::Test {
protected:
    static constexpr int16_t kSlot = 4;
    static constexpr SlotId kId = *SlotId::Of(kSlot);
    static constexpr int kComPort = 7;

    ~ProgramsFixture() override {
        if (!tempDir_.empty()) std::filesystem::remove_all(tempDir_);
    }

    // A fresh simulator of `type` linked to kSlot; with `editor` (types 0-2) its editor opens
    // on the factory image. Armed as the editors arm it.
    void Open(int type, Medium medium = Medium::Tcp, bool editor = true) {
        sims_.clear();
        OpenSlot(kSlot, type, medium);
        Shared& s = S();
        s.CurDevice = SlotId::Of(kSlot);
        if (editor && type != 3) {
            f_ = &editors_.Form(kId);
            f_->Load();
            s.Slots[kSlot].LinkState.EditorOpen = true;
        }
        s.OfflineOnError = true;
        Sim().ClearRequests();
    }

    // Links `slot` to a simulator of its own (one TCP link object serves every slot).
    void OpenSlot(int16_t slot, int type, Medium medium) {
        auto sim = std::make_unique<devsim::Simulator>(type);
        Shared& s = S();
        s.Windows = &windows_;
        s.DpiScale = 1.0;
        s.LinkEnabled = true;
        s.LinkIdle = true;
        s.Slots[slot].DevType = static_cast<int16_t>(type);
        auto& link = s.Slots[slot].LinkState;
        link.Connected = true;
        if (type == 3) {
            std::copy(DefaultImage860R().begin(), DefaultImage860R().end(), s.Slots[slot].ParamImage860R.Dsp.begin());
        } else {
            std::copy(DefaultImageStd().begin(), DefaultImageStd().end(), s.Slots[slot].ParamImageStd.Dsp.begin());
        }
        auto& d = s.Slots[slot].DevData;
        for (std::size_t p = 0; p < kProgStates; ++p) {
            d.ProgState[p] = 255;
            d.ProgName[p] = "Program Empty   ";
        }
        if (medium == Medium::Tcp) {
            ASSERT_TRUE(sim->ListenTcp("127.0.0.2", 0));
            s.Session.LinkMode = 1;
            link.ViaTcp = 1;
            link.IpAddress = "127.0.0.2";
            if (!s.TcpLink) {
                s.TcpLink = std::make_unique<transport::TcpLink>(s.Wait, s.Tcp);
                ASSERT_EQ(s.TcpLink->TcpInit(33), 0);
            }
            ASSERT_EQ(s.TcpLink->TcpConnect(slot, "127.0.0.2", sim->Port(), 5000), 0);
        } else {
            const std::string path = sim->OpenPty();
            ASSERT_FALSE(path.empty());
            s.Session.LinkMode = 0;
            s.InitCfg.ComPort = kComPort;
            s.UsbLink = std::make_unique<transport::SerialLink>(s.Wait);
            test::MapComPort(*s.UsbLink, kComPort, path);
        }
        sims_.push_back(std::move(sim));
    }

    // Puts a program into the simulator's memory at position p (the factory image with another
    // gain on channel 0, another frequency of its band 0 and the name "Recalled"), lists it as
    // stored and returns its bytes.
    std::vector<uint8_t> StoreInDevice(int p, std::size_t sim = 0) {
        const bool is860R = S().Slots[kSlot].DevType == 3;
        std::vector<uint8_t> prog;
        Sim(sim).WithDevice([&](devsim::Device& d) {
            prog = d.WorkMem();
            prog[is860R ? GainOfs860R[0] : GainOfsStd[0]] = kRecalledGain;
            const std::size_t band = is860R ? EqBandOfs860R[0] : EqBandOfsStd[0];
            prog[band + 1] = kRecalledHz >> 8;
            prog[band + 2] = kRecalledHz & 0xFF;
            const std::string name = "Recalled        ";
            std::copy(name.begin(), name.end(), prog.begin() + (is860R ? ProgNameByte860R : ProgNameByteStd));
            prog.back() = static_cast<uint8_t>(p);
            std::copy(prog.begin(), prog.end(), d.DevMem().begin() + static_cast<std::ptrdiff_t>(d.ProgramBase(p)));
        });
        Dev().ProgState[static_cast<std::size_t>(p)] = p;
        Dev().ProgName[static_cast<std::size_t>(p)] = "Recalled        ";
        return prog;
    }

    // Every event's work runs as the application runs it: a device found silent is told to the
    // user once the outermost handler has returned.
    void WorkAsTheApp() {
        rt_.SetEventSpan([this](const std::function<void()>& handler) {
            DeviceWork work(S());
            handler();
            work.Decide();
        });
    }

    // Shows a dialog with `show` while `script` runs in it; the script must close it.
    template <class F>
    void Run(const std::function<void(ui::Runtime&, Shared&, SlotId)>& show, std::function<void(F&)> script) {
        hb_.QueueModal([script](ui::Form& f) { script(dynamic_cast<F&>(f)); });
        show(rt_, S(), SlotId::Of(dialogSlot_).value());
        EXPECT_EQ(hb_.PendingModalScripts(), 0u);
        EXPECT_TRUE(hb_.Errors().empty()) << (hb_.Errors().empty() ? "" : hb_.Errors().front());
    }
    // The same with the dialog opened as its editor's button opens it.
    template <class F>
    void Run(ProgramDialog which, std::function<void(F&)> script) {
        Run<F>([which](ui::Runtime&, Shared& s, SlotId slot) { ShowProgramDialog(which, s, slot); },
               std::move(script));
    }

    // The texts of the message boxes shown so far.
    std::vector<std::string> Boxes() const {
        std::vector<std::string> out;
        for (const auto& b : hb_.MessageBoxes()) out.push_back(b.text);
        return out;
    }

    // A folder of this test's own, removed with the fixture.
    const std::filesystem::path& TempDir() {
        if (tempDir_.empty()) {
            std::string tmpl = (std::filesystem::temp_directory_path() / "sonvela-programs-XXXXXX").string();
            EXPECT_NE(::mkdtemp(tmpl.data()), nullptr);
            tempDir_ = tmpl;
        }
        return tempDir_;
    }

    Shared& S() { return *s_; }
    StdEditorWindow& F() { return *f_; }
    devsim::Simulator& Sim(std::size_t i = 0) { return *sims_.at(i); }
    DevRec& Dev() { return s_->Slots[kSlot].DevData; }
    ImageStdRec& Img() { return s_->Slots[kSlot].ParamImageStd; }
    std::vector<Bytes> Sent(std::size_t i = 0) const { return sims_.at(i)->Requests(); }
    // The codes of the requests received so far.
    std::vector<uint8_t> Codes(std::size_t i = 0) const {
        std::vector<uint8_t> out;
        for (const Bytes& r : Sent(i)) out.push_back(r.at(3));
        return out;
    }
    bool EditorLoaded() const { return f_ != nullptr && f_->Loaded(); }

    ui::HeadlessBackend hb_;
    ui::Runtime rt_{hb_};
    std::unique_ptr<Shared> s_ = std::make_unique<Shared>();
    EditorsStd editors_{rt_, *s_};
    ProgramWindows windows_{rt_, editors_};
    std::unique_ptr<ProgramDialogs> dialogs_ = MakeProgramDialogOpener(rt_, *s_);  // as start-up makes them
    StdEditorWindow* f_ = nullptr;
    int16_t dialogSlot_ = kSlot;  // the slot Run opens its dialog for, as its editor would
    std::vector<std::unique_ptr<devsim::Simulator>> sims_;
    std::filesystem::path tempDir_;
};

}  // namespace sonvela::testing_support
