// The device list's first refresh on the Qt backend against simulated devices over loopback TCP, as
// discovery leaves it: each row is painted, on its own, once its device has been greeted and before
// the next one is, top to bottom.
#include <gtest/gtest.h>

#include <QEvent>
#include <QPaintEvent>
#include <QTest>
#include <QWidget>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "../link_windows/found_over_tcp.h"
#include "devsim.h"
#include "link_windows/frm_search_net.h"
#include "shell_windows/app.h"
#include "shell_windows/mdi_frm_main.h"
#include "transport/tcp_link.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"

namespace sonvela {
namespace {

constexpr size_t kDevices = 4;

// Each paint of a widget: where, and how many requests each device had by then.
class PaintsAgainstRequests : public QObject {
public:
    PaintsAgainstRequests(QWidget* w, const test::Simulators& sims) : sims_(sims) { w->installEventFilter(this); }
    struct Paint {
        QRect bounds;
        std::vector<size_t> requests;
    };
    std::vector<Paint> paints;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::Paint) return false;
        Paint p{static_cast<QPaintEvent*>(e)->region().boundingRect(), {}};
        for (const auto& sim : sims_) p.requests.push_back(sim->Requests().size());
        paints.push_back(std::move(p));
        return false;
    }

private:
    const test::Simulators& sims_;
};

TEST(DeviceListOnQt, EachRowIsPaintedAloneOnceItsDeviceIsGreetedAndBeforeTheNext) {
    const transport::TcpSetting saved = transport::ProgramTcpSetting();
    test::Simulators sims;
    const auto nameOf = [](size_t i) { return "Room " + std::to_string(i + 1); };
    ASSERT_TRUE(test::ListenOnOnePort(sims, {0, 1, 2, 3}, [&](size_t i, devsim::Simulator& sim) {
        sim.WithDevice([&](devsim::Device& d) { d.SetName(nameOf(i)); });
    }));
    {
        ui::QtBackend backend;
        ui::Runtime rt{backend};
        auto app = std::make_unique<App>(rt);
        app->Main().Show(ui::ShowMode::Modeless);
        test::FillFoundSlots(app->State(), sims);
        FrmSearchNet& list = app->DeviceList();
        list.Show();
        QWidget* grid = ui::QtBackend::WidgetOf(list.DeviceGrid);
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid->window()));
        ASSERT_TRUE(list.RefreshTimer.Enabled());
        QCoreApplication::processEvents();
        for (const auto& sim : sims) sim->ClearRequests();

        PaintsAgainstRequests log(grid, sims);
        // The refresh runs when its timer comes due; the loop then paints what is left.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list.SearchingLabel.Visible(); }, 10000));
        EXPECT_FALSE(list.RefreshTimer.Enabled());

        // The refresh's own paints come first, one per row; the loop's follow.
        ASSERT_GE(log.paints.size(), kDevices);
        const auto& rows = log.paints;
        for (size_t r = 0; r < kDevices; ++r) {
            SCOPED_TRACE(r);
            std::vector<size_t> greeted(kDevices, 0);
            for (size_t i = 0; i <= r; ++i) greeted[i] = 1;
            EXPECT_EQ(rows[r].requests, greeted);
            if (r == 0) continue;  // the first also shows the grid disabled: all of it
            // One row's band, right below the one before.
            const QRect& band = rows[r].bounds;
            EXPECT_LT(band.height(), grid->height() / static_cast<int>(kDevices));
            EXPECT_GT(band.top(), 0);
            EXPECT_EQ(band.top(), rows[1].bounds.top() + static_cast<int>(r - 1) * band.height());
        }
        for (size_t i = 0; i < kDevices; ++i)
            EXPECT_EQ(list.DeviceGrid.TextMatrix(static_cast<int32_t>(i), 0),
                      "IP:" + test::FoundAddress(i) + " - " + nameOf(i) + " - On-line");
        EXPECT_TRUE(rt.HandlerErrors().empty());
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    transport::ProgramTcpSetting() = saved;
}

}  // namespace
}  // namespace sonvela
