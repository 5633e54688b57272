// The program on the Qt backend with several editors opened from the device list, each on a
// simulated device over loopback TCP, when one device stops answering: the silent device costs the
// window one reply's time-out, no more. It is asked once, the user is told once, and the devices
// that still answer are asked again while the silent one is not. The silent line's clock runs ahead,
// so its time-out is over at once instead of taking real seconds.
#include <gtest/gtest.h>

#include <QTest>

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "../link_windows/found_over_tcp.h"
#include "devsim.h"
#include "link/commands.h"
#include "link_windows/frm_search_net.h"
#include "shell_windows/app.h"
#include "shell_windows/mdi_frm_main.h"
#include "transport/tcp_link.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"

namespace sonvela {
namespace {

using Bytes = std::vector<uint8_t>;

const std::string kSilentText =
    "The system will be close the communication with the device. \r\n"
    "To reconnect with device, please select device from the Device List window.";

// Answers every box with OK, noting its text.
class CountingBackend : public ui::QtBackend {
public:
    ui::MsgResult ShowMessageBox(const ui::MessageBoxRequest& request) override {
        const std::lock_guard<std::mutex> lock(mu_);
        seen_.push_back(request.text);
        return ui::MsgResult::OK;
    }
    size_t Count(const std::string& text) {
        const std::lock_guard<std::mutex> lock(mu_);
        size_t n = 0;
        for (const auto& t : seen_) n += t == text ? 1 : 0;
        return n;
    }

private:
    std::mutex mu_;
    std::vector<std::string> seen_;
};

struct Case {
    const char* name;
    int16_t silent;  // the slot whose device stops answering
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

constexpr int16_t kDevices = 4;
constexpr int16_t kFront = kDevices - 1;  // opened last, so its editor is in front and current

class SilentDeviceOnQt : public testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::ListenOnOnePort(sims, std::vector<int>(kDevices, 0)));
        app = std::make_unique<App>(rt);
        app->Main().Show(ui::ShowMode::Modeless);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ui::QtBackend::WindowOf(app->Main())));
        test::FillFoundSlots(app->State(), sims);
    }
    void TearDown() override {
        EXPECT_TRUE(rt.HandlerErrors().empty()) << rt.HandlerErrors().front().message;
        if (app) {
            for (int16_t slot = 0; slot < kDevices; ++slot) app->State().Slots[slot].DevOffline = true;  // no asking
        }
        app.reset();
        sims.clear();
        transport::ProgramTcpSetting() = saved;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Shared& S() { return app->State(); }

    // The list shown and refreshed, then one editor per device opened by a double-click on its row.
    void OpenAllEditors() {
        FrmSearchNet& list = app->DeviceList();
        list.Show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list.Label1.Visible(); }, 10000));
        ui::Grid& grid = list.MSFlexGrid1;
        for (int16_t row = 0; row < kDevices; ++row) {
            rt.UserSelectCell(grid, row, 0);
            rt.UserDblClick(grid);
            ASSERT_TRUE(S().Slots[row].LinkState.EditorOpen) << row;
        }
        ASSERT_EQ(S().CurDevice, kFront);
    }

    // Every look at the clock of the slot's line is ten seconds on from the one before: a wait
    // for a reply is over by the time it is measured.
    void RunClockAhead(int16_t slot) {
        auto* line = dynamic_cast<transport::TcpConnection*>(S().TcpLink->Connection(slot));
        ASSERT_NE(line, nullptr);
        auto looks = std::make_shared<int>(0);
        const auto start = std::chrono::steady_clock::now();
        line->SetClock([looks, start] { return start + std::chrono::seconds(10) * ++*looks; });
    }

    size_t PingsTo(int16_t slot) {
        size_t n = 0;
        for (const Bytes& r : sims[static_cast<size_t>(slot)]->Requests()) n += r.size() > 3 && r[3] == CmdPing ? 1 : 0;
        return n;
    }

    transport::TcpSetting saved = transport::ProgramTcpSetting();
    test::Simulators sims;
    CountingBackend backend;
    ui::Runtime rt{backend};
    std::unique_ptr<App> app;
};

TEST_P(SilentDeviceOnQt, TheSilentDeviceIsAskedOnceAndTheOthersAreAskedOn) {
    const int16_t silent = GetParam().silent;
    ASSERT_NO_FATAL_FAILURE(OpenAllEditors());
    // Supervision has started pinging (it pings every device in use once a second).
    ASSERT_TRUE(QTest::qWaitFor([&] { return PingsTo(0) > 0; }, 10000));

    // No exchange runs between these: they are on the window's own thread.
    for (auto& sim : sims) sim->ClearRequests();
    sims[static_cast<size_t>(silent)]->SetFailure(devsim::Failure::Silent);
    ASSERT_NO_FATAL_FAILURE(RunClockAhead(silent));

    ASSERT_TRUE(QTest::qWaitFor([&] { return backend.Count(kSilentText) == 1; }, 10000));
    EXPECT_TRUE(S().Slots[silent].DevOffline);
    EXPECT_FALSE(S().Slots[silent].LinkState.Connected);
    // One request went unanswered before the message: the ping, or for the device in front the
    // meter request when its poll asked first.
    const auto asked = sims[static_cast<size_t>(silent)]->Requests();
    ASSERT_EQ(asked.size(), 1u);
    if (silent != kFront) EXPECT_EQ(asked[0][3], CmdPing);

    // Each device that answers is pinged again after the message; the silent one is not asked again.
    for (auto& sim : sims) sim->ClearRequests();
    for (int16_t slot = 0; slot < kDevices; ++slot) {
        if (slot == silent) continue;
        EXPECT_TRUE(QTest::qWaitFor([&] { return PingsTo(slot) > 0; }, 10000)) << slot;
    }
    EXPECT_TRUE(sims[static_cast<size_t>(silent)]->Requests().empty());
    EXPECT_EQ(backend.Count(kSilentText), 1u);
}

// A device behind is found by supervision's ping; the one in front by its editor's meter poll (or
// the ping, whichever asks first).
INSTANTIATE_TEST_SUITE_P(Slots, SilentDeviceOnQt,
                         testing::Values(Case{"DeviceBehind", 1}, Case{"DeviceInFront", kFront}),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sonvela
