#pragma once
// The connection road on the headless backend: a program state with its two transport objects,
// init.cfg in a scratch folder, and the program's TCP setting pointed at loopback simulators.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devsim.h"
#include "link_windows/connect_windows.h"
#include "shell/state.h"
#include "transport/serial_link.h"
#include "transport/tcp_link.h"
#include "ui/headless/headless_backend.h"
#include "ui/runtime.h"

namespace sonvela {

class ConnectFixture : public testing::Test {
protected:
    ConnectFixture() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("sonvela_connect_" + std::to_string(::getpid()) + "_" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        SetHost("10.0.0.5");
    }
    ~ConnectFixture() override {
        road_.reset();
        rt_.reset();
        s_.reset();
        std::filesystem::remove_all(folder_);
    }

    // The host address every TCP object of the program state Build makes reports.
    void SetHost(const std::string& host) {
        tcpOnBuild_.localAddresses = [host] { return std::vector<std::string>{host}; };
    }

    // Creates the program state and the windows; call after the TCP setting is final.
    void Build() {
        road_.reset();
        s_.reset();
        rt_.reset();
        rt_ = std::make_unique<ui::Runtime>(hb_);
        s_ = std::make_unique<Shared>();
        Shared& s = *s_;
        s.AppFolder = folder_.string();
        s.Wait = waitOnBuild_;
        s.Tcp = tcpOnBuild_;
        s.UsbLink = std::make_unique<transport::SerialLink>(s.Wait);
        s.TcpLink = std::make_unique<transport::TcpLink>(s.Wait, s.Tcp);
        ASSERT_EQ(s.TcpLink->TcpInit(33), 0);
        s.UsbLink->SetPortResolver([this](int n) -> std::optional<std::string> {
            if (n == 1 && !ptyPath_.empty()) return ptyPath_;
            return std::nullopt;
        });
        road_ = std::make_unique<ConnectWindows>(*rt_, s);
        road_->Hooks.ShowDeviceList = [this] { ++deviceListShown_; };
        road_->Hooks.SetupDemoDevices = [this](Shared& st) {
            demoSetups_.push_back({st.Session.LinkMode, st.ScanSeveral, st.Session.DemoDevType});
            return true;
        };
    }

    // Runs the road: `dialog` fills the set-up dialog before its OK (or Exit) is pressed; `discovery`
    // runs while a modal discovery window is open.
    void Connect(const std::function<void(FrmSelPort&)>& dialog, bool ok = true,
                 std::function<void(ui::Form&)> discovery = {}) {
        hb_.QueueModal([this, dialog, ok](ui::Form& f) {
            auto& d = dynamic_cast<FrmSelPort&>(f);
            if (dialog) dialog(d);
            rt_->UserClick(d.OkExitButtons[ok ? 0 : 1]);
        });
        if (discovery) hb_.QueueModal(std::move(discovery));
        road_->Run([this](ConnectOutcome o) { outcomes_.push_back(o); });
    }
    // Lets a modal discovery run until it closes.
    std::function<void(ui::Form&)> RunUntilClosed() {
        return [this](ui::Form& f) {
            for (int i = 0; i < 200 && f.Loaded(); ++i) hb_.Advance(100);
        };
    }
    void ChooseTcp(FrmSelPort& d, bool several) {
        rt_->UserClick(d.LinkOptions[1]);
        rt_->UserClick(d.DeviceCountOptions[several ? 3 : 0]);
    }
    static void SetBoxes(ui::ControlArray<ui::TextBox>& boxes, const std::vector<std::string>& texts) {
        // The range end first, so that the start is not held back by the end of an earlier range.
        if (texts.size() == 8) boxes[7].SetText(texts[7]);
        for (std::size_t k = 0; k < texts.size(); ++k) boxes[static_cast<int16_t>(k)].SetText(texts[k]);
    }

    std::filesystem::path CfgPath() const { return folder_ / "init.cfg"; }
    std::vector<uint8_t> CfgBytes() const {
        std::ifstream in(CfgPath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void WriteCfg(const std::vector<uint8_t>& bytes) const {
        std::ofstream out(CfgPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::vector<std::string> BoxTexts(const ui::ControlArray<ui::TextBox>& boxes) const {
        std::vector<std::string> out;
        for (int16_t i : boxes.Indexes()) out.push_back(boxes[i].Text());
        return out;
    }

    struct DemoSetup {
        int16_t linkMode, scanSeveral, demoDevType;
        friend bool operator==(const DemoSetup&, const DemoSetup&) = default;
    };

    ui::HeadlessBackend hb_;
    std::unique_ptr<ui::Runtime> rt_;
    std::unique_ptr<Shared> s_;
    // How the lines of the program state Build makes wait (it starts as a copy).
    transport::WaitSetting waitOnBuild_;
    // Where the TCP objects of the program state Build makes reach the devices (it starts as a copy).
    transport::TcpSetting tcpOnBuild_;
    std::unique_ptr<ConnectWindows> road_;
    std::string ptyPath_;
    std::vector<ConnectOutcome> outcomes_;
    int deviceListShown_ = 0;
    std::vector<DemoSetup> demoSetups_;

private:
    std::filesystem::path folder_;
};

}  // namespace sonvela
