#pragma once
// The whole program on the headless backend with simulated devices found over TCP/IP (see
// found_over_tcp.h), ready for the device list. The program's folder (init.cfg) is a scratch
// folder of the test.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../link/com_port.h"
#include "../shell_windows/program_fixture.h"
#include "devsim.h"
#include "editor/editor_form.h"
#include "editor_std/editors_std.h"
#include "editor_std/std_editor_window.h"
#include "editor_860r/editor_860r_window.h"
#include "editor_860r/editors_860r.h"
#include "found_over_tcp.h"
#include "link_windows/frm_search_net.h"
#include "transport/tcp_link.h"

namespace sonvela {

class DeviceListFixture : public ProgramFixture {
protected:
    DeviceListFixture() {
        // A parameterised test's name ends in "/<index>": as a path that would be a folder inside
        // another, and only the inner one would be removed.
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        folder_ = std::filesystem::temp_directory_path() / ("sonvela_list_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::create_directories(folder_);
        hb.SetCurrentDirectory(folder_.string());
    }
    ~DeviceListFixture() override {
        app.reset();
        rt.reset();
        sims.clear();
        std::filesystem::remove_all(folder_);
    }

    // One simulator per type, listening on 127.0.0.2 onwards, all on one port.
    void StartSims(const std::vector<int>& types) {
        if (!test::ListenOnOnePort(sims, types, tcp)) FAIL() << "no common port for the simulators";
    }

    // The program up to its main window, with the slots of the simulators found over TCP/IP.
    void StartFound(const std::vector<int>& types) {
        StartSims(types);
        StartToMain();
        test::FillFoundSlots(S(), sims);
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
        s.Session.LinkMode = 0;
        s.LinkEnabled = true;
        s.LastDevSlot = SlotId::Of(static_cast<int16_t>(slots - 1));
        for (int16_t i = 0; i < slots; ++i) {
            s.Slots[i].DevType = static_cast<int16_t>(type);
            s.Slots[i].DevName = sims.back()->WithDevice([](devsim::Device& d) { return d.Name(); });
            s.Slots[i].LinkState.Connected = true;
            s.Slots[i].LinkState.InUse = true;
        }
    }

    // Shows the list and lets its one-shot refresh run.
    FrmSearchNet& ShowList() {
        FrmSearchNet& list = app->DeviceList();
        list.Show();
        hb.Advance(kDeviceListRefreshMs);
        return list;
    }

    std::string Row(int r) { return app->DeviceList().DeviceGrid.TextMatrix(r, 0); }

    // With the slots found, the user opens the editor of slot 1, then that of slot 0, which is then
    // in front; `prepareBehind` sets up slot 1's device first.
    void OpenBehindThenFront(const std::function<void(devsim::Device&)>& prepareBehind = {}) {
        if (prepareBehind) sims[1]->WithDevice(prepareBehind);
        ShowList();
        DoubleClick(1);
        DoubleClick(0);
        ASSERT_TRUE(Editor(1).Loaded());
        ASSERT_TRUE(Editor(0).Loaded());
        ASSERT_EQ(S().CurDevice, SlotId::Of(0));
    }

    // The editor window of the slot, of its device's family.
    EditorForm& Editor(int16_t slot) {
        if (S().Slots[slot].DevType == 3) return app->Editors860().Form(*SlotId::Of(slot));
        return app->Editors().Form(*SlotId::Of(slot));
    }

    void DoubleClick(int row) {
        ui::Grid& grid = app->DeviceList().DeviceGrid;
        rt->UserSelectCell(grid, row, 0);
        rt->UserDblClick(grid);
    }

    // Whether `f` is an open window: one built ahead in idle time but never opened is none.
    static bool Opened(const ui::Form* f) { return f != nullptr && f->Loaded(); }

    // Request codes a simulator received (byte 3 of each frame).
    static std::vector<int> Codes(const devsim::Simulator& sim) {
        std::vector<int> out;
        for (const auto& r : sim.Requests()) out.push_back(r.size() > 3 ? r[3] : -1);
        return out;
    }

    test::Simulators sims;

protected:
    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

}  // namespace sonvela
