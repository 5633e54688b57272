// Select Port on the Qt backend, as a new user meets it (no init.cfg yet): the USB layout, then a
// click on "TCP/IP" (one device), then on "with several devices". In each layout the frames stand
// where their twips put them, every shown control lies whole inside its frame (or the window), and
// none lies over another.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dpi.h"
#include "link_windows/frm_sel_port.h"
#include "shell/state.h"
#include "ui/qt/qt_backend.h"
#include "ui/ui.h"
#include "../ui/qt/watchdog.h"

namespace sonvela {
namespace {

using testing_dpi::PxOf;

struct TwipsRect {
    double left, top, width, height;
};

class SelPortOnQt : public testing::Test {
protected:
    SelPortOnQt() {
        folder_ = std::filesystem::temp_directory_path() / ("sonvela_selport_qt_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // The longest host address there is.
        s_->Tcp.localAddresses = [] { return std::vector<std::string>{"192.168.100.200"}; };
        s_->AppFolder = folder_.string();
    }
    ~SelPortOnQt() override {
        dialog_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::filesystem::remove_all(folder_);
    }

    // Shows the dialog modal, as the Connect command does, and runs `script` once it can take input.
    void WhileShown(const std::function<void(FrmSelPort&)>& script) {
        bool ran = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget* w = ui::QtBackend::WindowOf(*dialog_);
            if (ran || rt_.TopModal() != dialog_.get() || w == nullptr || !w->isVisible()) return;
            ran = true;
            script(*dialog_);
            rt_.UserClick(dialog_->OkExitButtons[1]);  // Exit
        });
        poll.start(10);
        QTimer::singleShot(test::kWatchdogMs, &poll, [this] { rt_.End(); });  // dies with this call
        dialog_->Show(ui::ShowMode::Modal);
        EXPECT_TRUE(ran);
    }

    static void Click(ui::Control& c) {
        QWidget* w = ui::QtBackend::WidgetOf(c);
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
    }

    static void ExpectAt(const ui::Control& c, const TwipsRect& t) {
        const QRect g = ui::QtBackend::WidgetOf(c)->geometry();
        EXPECT_NEAR(g.left(), PxOf(t.left), 1.0) << c.Name();
        EXPECT_NEAR(g.top(), PxOf(t.top), 1.0) << c.Name();
        EXPECT_NEAR(g.right() + 1, PxOf(t.left + t.width), 1.0) << c.Name();
        EXPECT_NEAR(g.bottom() + 1, PxOf(t.top + t.height), 1.0) << c.Name();
    }

    // Every shown control whole inside its parent (a frame's inside: below its caption line, within
    // its border) and clear of its shown siblings. Two pairs are exempt: the IP frames lie on one
    // spot (the one in use in front), and the two spare device-count options lie beyond their
    // frame's width by design.
    static void ExpectNothingCovered(FrmSelPort& d) {
        std::vector<const ui::Control*> shown;
        for (const ui::Control* c : d.Controls()) {
            const QWidget* w = ui::QtBackend::WidgetOf(*c);
            if (w == nullptr || !w->isVisible()) continue;
            if (c == &d.DeviceCountOptions[1] || c == &d.DeviceCountOptions[2]) continue;
            shown.push_back(c);
        }
        for (const ui::Control* c : shown) {
            const QWidget* w = ui::QtBackend::WidgetOf(*c);
            const QWidget* parent = w->parentWidget();
            QRect inside = parent->rect();
            if (c->Container() != nullptr) {
                const int caption = parent->fontMetrics().height();
                inside = inside.adjusted(2, caption, -2, -2);
            }
            EXPECT_TRUE(inside.contains(w->geometry())) << c->Name() << c->Index() << " " << Describe(w->geometry())
                                                        << " outside " << Describe(inside);
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const QWidget* a = ui::QtBackend::WidgetOf(*shown[i]);
                const QWidget* b = ui::QtBackend::WidgetOf(*shown[j]);
                if (a->parentWidget() != b->parentWidget()) continue;
                if (shown[i]->Name() == "FrameIp" && shown[j]->Name() == "FrameIp") continue;
                EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                    << shown[i]->Name() << shown[i]->Index() << " " << Describe(a->geometry()) << " and "
                    << shown[j]->Name() << shown[j]->Index() << " " << Describe(b->geometry());
            }
        }
    }

    static std::string Describe(const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
               std::to_string(r.height());
    }

    ui::QtBackend backend_;
    ui::Runtime rt_{backend_};
    std::unique_ptr<Shared> s_ = std::make_unique<Shared>();
    std::unique_ptr<FrmSelPort> dialog_ = std::make_unique<FrmSelPort>(rt_, *s_);

private:
    std::filesystem::path folder_;
};

TEST_F(SelPortOnQt, EachLayoutKeepsItsFramesPlacesAndCoversNothing) {
    WhileShown([&](FrmSelPort& d) {
        // USB.
        ExpectAt(d.LinkFrame, {120, 120, 2535, 735});
        ExpectAt(d.ComPortFrame, {120, 960, 2535, 735});
        EXPECT_NEAR(ui::QtBackend::WidgetOf(d.ButtonFrame)->y(), PxOf(1800), 1.0);
        ExpectNothingCovered(d);

        // TCP/IP, one device.
        Click(d.LinkOptions[1]);
        ASSERT_TRUE(d.LinkOptions[1].Value());
        ExpectAt(d.DeviceCountFrame, {120, 960, 2535, 1095});
        ExpectAt(d.FrameIp[0], {120, 2160, 2535, 1575});
        EXPECT_NEAR(ui::QtBackend::WidgetOf(d.ButtonFrame)->y(), PxOf(3840), 1.0);
        ExpectAt(d.OkExitButtons[1], {120, 240, 1095, 495});
        ExpectAt(d.OkExitButtons[0], {1320, 240, 1095, 495});
        ExpectNothingCovered(d);

        // TCP/IP, several devices: the range frame in front of the other.
        Click(d.DeviceCountOptions[3]);
        ASSERT_TRUE(d.DeviceCountOptions[3].Value());
        ExpectAt(d.FrameIp[1], {120, 2160, 2535, 1575});
        const QWidget* range = ui::QtBackend::WidgetOf(d.FrameIp[1]);
        const QObjectList& stack = range->parentWidget()->children();
        EXPECT_GT(stack.indexOf(const_cast<QWidget*>(range)),
                  stack.indexOf(ui::QtBackend::WidgetOf(d.FrameIp[0])));
        ExpectNothingCovered(d);
    });
}

// A new user's first range: the grey end boxes copy the start's first three from the first showing,
// so the range never ends before it starts; a last octet typed past the range's end is rewritten
// where the user sees it, selected, and the next digit starts it afresh.
TEST_F(SelPortOnQt, RangeShowsWholeAndATypedOctetThatARuleRewritesShowsSelected) {
    WhileShown([&](FrmSelPort& d) {
        Click(d.LinkOptions[1]);
        Click(d.DeviceCountOptions[3]);
        ASSERT_TRUE(d.DeviceCountOptions[3].Value());
        const auto text = [&](int16_t k) { return d.TextSeveralIP[k].Text(); };
        for (int16_t k = 0; k < 3; ++k) EXPECT_EQ(text(static_cast<int16_t>(k + 4)), text(k)) << "box " << k;
        EXPECT_EQ(text(0), "1");
        EXPECT_LE(std::stoi(text(3)), std::stoi(text(7)));

        const auto retype = [&](int16_t k, const char* keys) {
            QWidget* w = ui::QtBackend::WidgetOf(d.TextSeveralIP[k]);
            Click(d.TextSeveralIP[k]);
            QTest::keyClick(w, Qt::Key_End);
            for (std::size_t n = d.TextSeveralIP[k].Text().size(); n > 0; --n) QTest::keyClick(w, Qt::Key_Backspace);
            QTest::keyClicks(w, QString::fromLatin1(keys));
        };
        retype(7, "100");
        EXPECT_EQ(text(7), "100");
        EXPECT_EQ(d.TextSeveralIP[7].SelLength(), 0);

        retype(3, "150");  // past the range's end
        ui::TextBox& start = d.TextSeveralIP[3];
        EXPECT_EQ(start.Text(), "100");
        EXPECT_TRUE(start.HasFocus());
        EXPECT_EQ(start.SelStart(), 0);
        EXPECT_EQ(start.SelLength(), 3);
        QTest::keyClick(ui::QtBackend::WidgetOf(start), Qt::Key_7);
        EXPECT_EQ(start.Text(), "7");
        EXPECT_EQ(start.SelLength(), 0);

        retype(1, "300");  // above any octet: the box and its grey copy read 255
        EXPECT_EQ(text(1), "255");
        EXPECT_EQ(text(5), "255");
        EXPECT_EQ(d.TextSeveralIP[1].SelLength(), 3);
    });
}

}  // namespace
}  // namespace sonvela
