// Two programs in one process, each with its own TCP setting: nothing of where a program's TCP links
// go is shared between programs, so each reaches the devices its own setting names.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devsim.h"
#include "link/commands.h"
#include "link/init_cfg.h"
#include "link_windows/connect_windows.h"
#include "shell/state.h"
#include "ui/headless/headless_backend.h"
#include "ui/runtime.h"

namespace sonvela {
namespace {

// A program's state with its discovery windows; init.cfg in its own folder names one address.
struct Program {
    Program(ui::Runtime& rt, const std::filesystem::path& folder, uint16_t devicePort) {
        std::filesystem::create_directories(folder);
        s->AppFolder = folder.string();
        s->Tcp.devicePort = devicePort;
        s->Tcp.localAddresses = [] { return std::vector<std::string>{"127.0.0.1"}; };
        s->InitCfg.Medium = 1;
        s->InitCfg.SingleIp = {127, 0, 0, 2};
        written = WriteInitCfg(*s);
        s->ScanSeveral = false;
        road = std::make_unique<ConnectWindows>(rt, *s);
        road->Hooks.ShowDeviceList = [] {};
        road->Hooks.Finished = [this](ConnectOutcome o) { outcome = o; };
    }
    // The TCP/IP search, run until it has handed over.
    void Search(ui::HeadlessBackend& hb) {
        road->ConnectTcp.Show();
        for (int i = 0; i < 200 && !outcome; ++i) hb.Advance(100);
    }

    std::unique_ptr<Shared> s = std::make_unique<Shared>();
    bool written = false;
    std::unique_ptr<ConnectWindows> road;
    std::optional<ConnectOutcome> outcome;
};

std::vector<uint8_t> Codes(const devsim::Simulator& sim) {
    std::vector<uint8_t> codes;
    for (const auto& r : sim.Requests()) codes.push_back(r[3]);
    return codes;
}

TEST(TwoPrograms, EachSearchFindsTheDeviceOnItsOwnProgramsPort) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("sonvela_two_programs_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    // The same address in both programs' init.cfg; the devices differ by port only.
    devsim::Simulator hall(0), stage(3);
    hall.WithDevice([](devsim::Device& d) { d.SetName("Hall"); });
    stage.WithDevice([](devsim::Device& d) { d.SetName("Stage"); });
    ASSERT_TRUE(hall.ListenTcp("127.0.0.2", 0));
    ASSERT_TRUE(stage.ListenTcp("127.0.0.2", 0));
    {
        ui::HeadlessBackend hb;
        ui::Runtime rt(hb);
        // Both programs are set up before either searches.
        Program first(rt, folder / "first", hall.Port());
        Program second(rt, folder / "second", stage.Port());
        ASSERT_TRUE(first.written && second.written);
        first.Search(hb);
        second.Search(hb);

        const struct {
            const Program& program;
            int16_t type;
            const char* name;
        } found[] = {{first, 0, "Hall            "}, {second, 3, "Stage           "}};
        for (const auto& f : found) {
            SCOPED_TRACE(f.name);
            EXPECT_EQ(f.program.outcome, ConnectOutcome::DeviceList);
            const DeviceSlot& slot = f.program.s->Slots[0];
            EXPECT_EQ(slot.DevType, f.type);
            EXPECT_EQ(slot.DevName, f.name);
            EXPECT_EQ(slot.LinkState.IpAddress, "127.0.0.2");
        }
        EXPECT_TRUE(hb.MessageBoxes().empty());
    }
    // Each device was probed, greeted and named once: by its own program only.
    for (const devsim::Simulator* sim : {&hall, &stage})
        EXPECT_EQ(Codes(*sim), (std::vector<uint8_t>{0x77, CmdHello, CmdReadMemBlock}));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace sonvela
