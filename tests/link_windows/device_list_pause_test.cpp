// The device list's pauses (between the rows of its refresh, between the hellos of a double-click)
// on the headless backend against simulated devices over loopback TCP: the windows repaint through
// them at least once a frame, nothing of the program runs in them, and a row's pause counts from
// the row's start, its own work included. A wait of the program's for a device and a pass of the
// list's pause both reach the backend's repaint (PaintOnly); the test tells them apart by wrapping
// the program's while-waiting work, and gives a row's work its time on the virtual clock there.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "device_list_fixture.h"
#include "editor_description.h"
#include "link/commands.h"
#include "transport/line_wait.h"

namespace sonvela {
namespace {

using devsim::Failure;

constexpr int64_t kPauseMs = 50;
constexpr int64_t kFrameMs = 16;

class DeviceListPause : public DeviceListFixture {
protected:
    struct Pass {
        int64_t at;      // virtual ms
        bool exchange;   // a device's wait, not a pause
        int rowsOnLine;  // rows 0 .. n - 1 on-line at the pass
    };

    ~DeviceListPause() override { hb.SetOnPaintOnly({}); }

    // Notes every repaint pass from now on; `onPass` runs in each after it is noted.
    void WatchPasses(std::function<void(const Pass&)> onPass = {}) {
        auto& wait = app->State().Wait;
        wait.sliceMs = 2;  // a slow reply leaves several passes
        wait.whileWaiting = [this, inner = wait.whileWaiting] {
            inExchange_ = true;
            if (inner) inner();
            inExchange_ = false;
        };
        hb.SetOnPaintOnly([this, onPass = std::move(onPass)] {
            passes.push_back({hb.Now(), inExchange_, RowsOnLine()});
            if (onPass) onPass(passes.back());
        });
    }

    int RowsOnLine() {
        const ui::Grid& grid = app->DeviceList().DeviceGrid;
        int n = 0;
        while (n < grid.Rows() && grid.TextMatrix(n, 0).ends_with("On-line")) ++n;
        return n;
    }

    // A program started anew with one device of `type` found, its list shown.
    void StartAfresh(int type) {
        app.reset();
        rt.reset();
        sims.clear();
        StartFound({type});
        ShowList();
    }

    std::vector<Pass> passes;

private:
    bool inExchange_ = false;
};

// Four devices, each slow to answer its hello (the row's work: 20 ms on the virtual clock). Between
// each row and the next the list repaints with that row on-line and the next not yet, at least once
// a frame; the next row starts 50 ms after the row before started, not 50 ms after its work. Work
// posted in a pause waits until the refresh is over.
TEST_F(DeviceListPause, RefreshRepaintsBetweenRowsAndEachRowsPauseCountsFromItsStart) {
    constexpr int kRows = 4;
    constexpr int64_t kWorkMs = 20;
    StartFound({0, 1, 2, 3});
    for (auto& sim : sims) sim->SetFailure(Failure::Delay, 30);
    std::vector<int64_t> rowStart(kRows, -1);
    std::vector<std::string> order;
    bool posted = false;
    WatchPasses([&](const Pass& p) {
        if (p.exchange) {
            // The first wait of a row's hello: the row's work costs its time here.
            if (p.rowsOnLine < kRows && rowStart[p.rowsOnLine] < 0) {
                rowStart[p.rowsOnLine] = p.at;
                hb.Sleep(kWorkMs);
            }
            return;
        }
        if (!posted) {
            posted = true;
            rt->Post([&] { order.push_back("posted"); });
        }
    });
    FrmSearchNet& list = app->DeviceList();
    list.OnRefreshed = [&] { order.push_back("refreshed"); };
    list.Show();
    hb.Advance(kDeviceListRefreshMs);
    hb.RunPending();

    for (int r = 0; r < kRows; ++r) ASSERT_GE(rowStart[r], 0) << "row " << r << " was never awaited";
    for (int r = 0; r + 1 < kRows; ++r) {
        SCOPED_TRACE(r);
        const int64_t apart = rowStart[r + 1] - rowStart[r];
        EXPECT_EQ(apart, kPauseMs) << "the pause came on top of the row's work, or was cut short";
        // The list repainted with row r on-line and the next not yet, from right after the row's
        // work to the next row's start, never a frame without.
        std::vector<int64_t> between;
        for (const Pass& p : passes) {
            if (!p.exchange && p.rowsOnLine == r + 1) between.push_back(p.at);
        }
        ASSERT_FALSE(between.empty());
        EXPECT_EQ(between.front(), rowStart[r] + kWorkMs);
        between.push_back(rowStart[r + 1]);
        for (size_t i = 1; i < between.size(); ++i) EXPECT_LE(between[i] - between[i - 1], kFrameMs);
    }
    EXPECT_EQ(RowsOnLine(), kRows);
    // What was posted during a pause ran after the refresh, not in it.
    EXPECT_EQ(order, (std::vector<std::string>{"refreshed", "posted"}));
}

// A table of a row's work against its pause: the next row starts once 50 ms have passed since the
// row started, no later, and at once when the work took longer; the list repaints at least once in
// between either way.
TEST_F(DeviceListPause, ARowsWorkIsPartOfItsPause) {
    struct Case {
        int64_t workMs;
        int64_t nextRowAfter;  // the next row's start after this row's
    };
    const Case cases[] = {{0, 50}, {1, 50}, {35, 50}, {49, 50}, {50, 50}, {80, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.workMs);
        passes.clear();
        app.reset();
        rt.reset();
        sims.clear();
        StartFound({0, 1});
        for (auto& sim : sims) sim->SetFailure(Failure::Delay, 30);
        std::vector<int64_t> rowStart(2, -1);
        WatchPasses([&](const Pass& p) {
            if (p.exchange && p.rowsOnLine < 2 && rowStart[p.rowsOnLine] < 0) {
                rowStart[p.rowsOnLine] = p.at;
                hb.Sleep(static_cast<int32_t>(c.workMs));
            }
        });
        ShowList();
        hb.SetOnPaintOnly({});
        ASSERT_GE(rowStart[1], 0);
        EXPECT_EQ(rowStart[1] - rowStart[0], c.nextRowAfter);
        EXPECT_TRUE(std::any_of(passes.begin(), passes.end(),
                                [](const Pass& p) { return !p.exchange && p.rowsOnLine == 1; }));
    }
}

// The double-click's pause between its two hellos repaints at least once a frame and runs nothing
// of the program: the posted work of a pass waits until the editor has opened.
TEST_F(DeviceListPause, TheHelloPauseRepaintsAndRunsNothing) {
    StartFound({0});
    ShowList();
    std::vector<std::string> order;
    std::vector<int64_t> pauseAt;
    size_t hellosAtPause = 0;
    WatchPasses([&](const Pass& p) {
        if (p.exchange) return;
        if (pauseAt.empty()) {
            hellosAtPause = Codes(*sims[0]).size();
            rt->Post([&] { order.push_back(Editor(0).Loaded() ? "posted after the opening" : "posted"); });
        }
        pauseAt.push_back(p.at);
    });
    sims[0]->ClearRequests();
    DoubleClick(0);
    hb.RunPending();

    ASSERT_TRUE(Editor(0).Loaded());
    // The last code before the pause is the first hello; the second follows it.
    const std::vector<int> codes = Codes(*sims[0]);
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes.back(), CmdHello);
    ASSERT_GE(hellosAtPause, 1u);
    EXPECT_EQ(codes[hellosAtPause - 1], CmdHello);
    EXPECT_EQ(hellosAtPause + 1, codes.size());
    ASSERT_GE(pauseAt.size(), 2u);
    EXPECT_GE(hb.Now() - pauseAt.front(), kPauseMs);
    for (size_t i = 1; i < pauseAt.size(); ++i) EXPECT_LE(pauseAt[i] - pauseAt[i - 1], kFrameMs);
    EXPECT_EQ(order, (std::vector<std::string>{"posted after the opening"}));
}

// A first open whose window takes longer to build than the pause between the hellos: the second
// hello still leaves 50 ms after the first, what was not built by then is built before the window
// shows, and the window shows what one built at once shows. Each case gives every n-th control's
// window 1 ms on the clock (n = 0: none).
TEST_F(DeviceListPause, TheSecondHelloLeavesOnTimeHoweverLongTheBuildWouldTake) {
    struct Case {
        int type;
        int every;
    };
    const Case cases[] = {{0, 0}, {0, 100}, {0, 20}, {0, 5}, {0, 1}, {3, 0}, {3, 25}, {3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", 1 ms every " << c.every << " controls");
        StartAfresh(c.type);
        // Nothing prepared ahead: the opening builds the window.
        const SlotId slot0 = *SlotId::Of(0);
        if (c.type == 3) {
            app->Editors860().Discard(slot0);
        } else {
            app->Editors().Discard(slot0);
        }
        std::mutex m;
        std::vector<std::pair<int64_t, int>> frames;  // virtual ms, code
        sims[0]->SetRequestObserver([&](const std::vector<uint8_t>& f) {
            const std::lock_guard lock(m);
            frames.push_back({hb.Now(), f.size() > 3 ? f[3] : -1});
        });
        int made = 0;
        hb.SetOnCreatePeer([&] {
            if (c.every > 0 && ++made % c.every == 0) hb.Sleep(1);
        });
        DoubleClick(0);
        hb.SetOnCreatePeer({});
        sims[0]->SetRequestObserver({});
        ASSERT_TRUE(Editor(0).Visible());
        if (c.every == 1) {
            EXPECT_GT(made, static_cast<int>(kPauseMs)) << "the build would not outlast the pause";
        }
        std::vector<int64_t> hellos;
        {
            const std::lock_guard lock(m);
            for (const auto& [at, code] : frames) {
                if (code == CmdHello) hellos.push_back(at);
            }
        }
        // The opening's two hellos are the last ones the device got.
        ASSERT_GE(hellos.size(), 2u);
        EXPECT_EQ(hellos.back() - hellos[hellos.size() - 2], kPauseMs);

        const std::vector<std::string> opened = test::DescribeControls(Editor(0));
        hb.QueueMsgBoxAnswer(ui::MsgResult::Yes);
        ASSERT_TRUE(Editor(0).Unload());
        if (c.type == 3) {
            app->Editors860().Discard(slot0);
        } else {
            app->Editors().Discard(slot0);
        }
        DoubleClick(0);
        ASSERT_TRUE(Editor(0).Visible());
        EXPECT_EQ(opened, test::DescribeControls(Editor(0)));
        EXPECT_TRUE(rt->HandlerErrors().empty());
    }
}

// A first open on a machine too busy for the pause to hold the readying of the window: a load that
// takes long in the pause says so. The window loaded in the pause is readied for its showing only
// when what is left of the pause holds that readying (six times its load, 20 ms at least); either
// way the second hello leaves 50 ms after the first and the window shows what a readied one shows.
TEST_F(DeviceListPause, TheWindowIsReadiedInThePauseOnlyWhenThePauseHoldsIt) {
    struct Case {
        int type;
        int64_t loadMs;  // what the window's load takes on the clock
        bool readied;
    };
    const Case cases[] = {{0, 0, true}, {0, 5, true}, {0, 8, false}, {0, 30, false},
                          {3, 0, true}, {3, 7, true}, {3, 12, false}};
    std::map<int, std::vector<std::string>> shown;  // per type, what the first case's window shows
    hb.SetRecordPeers(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", load " << c.loadMs << " ms");
        StartAfresh(c.type);
        hb.RunPending();
        EditorForm& editor = Editor(0);
        ASSERT_FALSE(editor.Loaded());
        editor.OnLoad = [this, load = editor.OnLoad, ms = c.loadMs] {
            hb.Sleep(static_cast<int32_t>(ms));
            load();
        };
        std::mutex m;
        std::vector<int64_t> hellos;  // virtual ms
        sims[0]->SetRequestObserver([&](const std::vector<uint8_t>& f) {
            const std::lock_guard lock(m);
            if (f.size() > 3 && f[3] == CmdHello) hellos.push_back(hb.Now());
        });
        hb.PeerLog().clear();
        DoubleClick(0);
        sims[0]->SetRequestObserver({});
        ASSERT_TRUE(editor.Visible());
        {
            const std::lock_guard lock(m);
            ASSERT_GE(hellos.size(), 2u);
            EXPECT_EQ(hellos.back() - hellos[hellos.size() - 2], kPauseMs);
        }
        const std::string prepared = editor.Name() + " !" + std::to_string(static_cast<int>(ui::PeerCommand::Prepare));
        const std::vector<std::string>& log = hb.PeerLog();
        EXPECT_EQ(std::count(log.begin(), log.end(), prepared), c.readied ? 1 : 0);
        const std::vector<std::string> now = test::DescribeControls(editor);
        const auto [first, isFirst] = shown.try_emplace(c.type, now);
        if (!isFirst) {
            EXPECT_EQ(first->second, now);
        }
        EXPECT_TRUE(rt->HandlerErrors().empty());
    }
    hb.SetRecordPeers(false);
}

}  // namespace
}  // namespace sonvela
