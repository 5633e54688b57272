#pragma once
// The whole program on the headless backend with simulated devices on 127.0.0.2, .3, ... sharing
// one port, which the program-wide TCP setting gives as the device port; the slots filled as TCP/IP
// discovery leaves them, ready for the device list. The program's folder (init.cfg) is a scratch
// folder of the test.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../shell/program_fixture.h"
#include "../com_port.h"
#include "devsim.h"
#include "link/windows/frm_search_net.h"
#include "transport/tcp_link.h"

namespace sonvela {

class DeviceListFixture : public ProgramFixture {
protected:
    DeviceListFixture() : saved_(transport::ProgramTcpSetting()) {
        folder_ = std::filesystem::temp_directory_path() /
                  ("sonvela_list_" + std::to_string(::getpid()) + "_" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        hb.SetCurrentDirectory(folder_.string());
    }
    ~DeviceListFixture() override {
        app.reset();
        rt.reset();
        sims.clear();
        transport::ProgramTcpSetting() = saved_;
        std::filesystem::remove_all(folder_);
    }

    static std::string Address(size_t i) { return "127.0.0." + std::to_string(2 + i); }

    // One simulator per type, listening on 127.0.0.2 onwards, all on one port.
    void StartSims(const std::vector<int>& types) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            sims.clear();
            bool ok = true;
            uint16_t port = 0;
            for (size_t i = 0; i < types.size() && ok; ++i) {
                sims.push_back(std::make_unique<devsim::Simulator>(types[i]));
                ok = sims.back()->ListenTcp(Address(i), port);
                port = sims.front()->Port();
            }
            if (ok) {
                transport::ProgramTcpSetting().devicePort = port;
                return;
            }
        }
        FAIL() << "no common port for the simulators";
    }

    // The program up to its main window, with the slots of the simulators found over TCP/IP.
    void StartFound(const std::vector<int>& types) {
        StartSims(types);
        StartToMain();
        Shared& s = S();
        s.LinkMode = 1;
        s.DemoMode = kFalse;
        s.LinkEnabled = kTrue;
        s.EditorBusy = kFalse;
        s.LastDevSlot = static_cast<int16_t>(types.size()) - 1;
        for (size_t i = 0; i < types.size(); ++i) {
            LinkRec& link = s.LinkState[i];
            link.InUse = kTrue;
            link.Connected = kTrue;
            link.EditorOpen = kFalse;
            link.ViaTcp = 1;
            link.LinkId = static_cast<int16_t>(i);
            link.IpAddress = Address(i);
            s.DevType[i] = static_cast<int16_t>(types[i]);
            s.DevName[i] = sims[i]->WithDevice([](devsim::Device& d) { return d.Name(); });
            s.DevOffline[i] = kFalse;
        }
    }

    // The program up to its main window with a simulator of `type` on a pseudo-terminal as COM1, found
    // over USB in slots 0 .. slots - 1.
    void StartFoundUsb(int type, int16_t slots = 1) {
        sims.push_back(std::make_unique<devsim::Simulator>(type));
        const std::string pty = sims.back()->OpenPty();
        ASSERT_FALSE(pty.empty());
        StartToMain();
        Shared& s = S();
        test::MapComPort(*s.UsbLink, 1, pty);
        s.InitCfg.ComPort = 1;
        s.LinkMode = 0;
        s.LinkEnabled = kTrue;
        s.LastDevSlot = static_cast<int16_t>(slots - 1);
        for (int16_t i = 0; i < slots; ++i) {
            s.DevType[i] = static_cast<int16_t>(type);
            s.DevName[i] = sims.back()->WithDevice([](devsim::Device& d) { return d.Name(); });
            s.LinkState[i].Connected = kTrue;
            s.LinkState[i].InUse = kTrue;
        }
    }

    // Shows the list and lets its one-shot refresh run.
    FrmSearchNet& ShowList() {
        FrmSearchNet& list = app->DeviceList();
        list.Show();
        hb.Advance(kDeviceListRefreshMs);
        return list;
    }

    std::string Row(int r) { return app->DeviceList().MSFlexGrid1.TextMatrix(r, 0); }

    void DoubleClick(int row) {
        ui::Grid& grid = app->DeviceList().MSFlexGrid1;
        rt->UserSelectCell(grid, row, 0);
        rt->UserDblClick(grid);
    }

    // Request codes a simulator received (byte 3 of each frame).
    static std::vector<int> Codes(const devsim::Simulator& sim) {
        std::vector<int> out;
        for (const auto& r : sim.Requests()) out.push_back(r.size() > 3 ? r[3] : -1);
        return out;
    }

    std::vector<std::unique_ptr<devsim::Simulator>> sims;

protected:
    const std::filesystem::path& Folder() const { return folder_; }

private:
    transport::TcpSetting saved_;
    std::filesystem::path folder_;
};

}  // namespace sonvela
