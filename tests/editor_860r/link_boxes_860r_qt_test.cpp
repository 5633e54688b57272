// The 860R editor's channel link boxes in the top strip on the Qt backend (offscreen), against a
// simulated 860R over loopback TCP: each box and the channel name under it show whole, and a click
// anywhere on the box, its lower half included, reaches the box.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "../editor/editor_qt_fixture.h"
#include "../ui/qt/watchdog.h"

namespace sonvela {
namespace {

using LinkBoxesOnQt860R = testing_support::EditorOnSimQtOf<Editor860RWindow>;

constexpr uint8_t kCmdSetChannelLinks = 54;

struct LinkBox {
    int16_t ch;
    const char* name;  // the caption under the box
};

constexpr LinkBox kBoxes[] = {{0, "In1L"}, {1, "In1R"}, {2, "In2L"}, {3, "In2R"}, {4, "Left"}, {5, "Right"}, {6, "Sub"}};

// The widgets of the frame `box` stands in, other than `box` itself, that are shown.
std::vector<QWidget*> ShownSiblings(QWidget* box) {
    std::vector<QWidget*> out;
    for (QObject* o : box->parentWidget()->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w != nullptr && w != box && w->isVisible()) out.push_back(w);
    }
    return out;
}

TEST_F(LinkBoxesOnQt860R, EachLinkBoxAndItsChannelNameShowWholeAndNothingCoversTheBox) {
    for (const LinkBox& b : kBoxes) {
        SCOPED_TRACE(b.name);
        QWidget* box = ui::QtBackend::WidgetOf(f->CheckLinkOut[b.ch]);
        QWidget* label = ui::QtBackend::WidgetOf(f->LblLinkOut[b.ch]);
        ASSERT_NE(box, nullptr);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(f->LblLinkOut[b.ch].Caption(), b.name);
        for (QWidget* other : ShownSiblings(box)) {
            EXPECT_FALSE(other->geometry().intersects(box->geometry()))
                << "a shown control at x " << other->x() << ", y " << other->y() << " lies over the box";
        }
        // The name fits its label and no other name's label reaches into it.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(QString::fromUtf8(b.name)), label->width());
        for (QWidget* other : ShownSiblings(label)) {
            EXPECT_FALSE(other->geometry().intersects(label->geometry()))
                << "a shown control at x " << other->x() << ", y " << other->y() << " lies over the name";
        }
        // Box and name stand wholly inside their frame.
        const QRect frame = box->parentWidget()->rect();
        EXPECT_TRUE(frame.contains(box->geometry()));
        EXPECT_TRUE(frame.contains(label->geometry()));
    }
}

TEST_F(LinkBoxesOnQt860R, AClickOnTheLowerHalfOfALinkBoxLinksItsChannel) {
    size_t sent = Frames(kCmdSetChannelLinks).size();
    for (const LinkBox& b : kBoxes) {
        SCOPED_TRACE(b.name);
        ASSERT_EQ(f->CheckLinkOut[b.ch].Value(), 0);
        QWidget* box = ui::QtBackend::WidgetOf(f->CheckLinkOut[b.ch]);
        ASSERT_NE(box, nullptr);
        // A quarter of the box's height above its lower edge, on its indicator: the window
        // delivers the click to whatever lies there.
        const Press press = PressOn(f->CheckLinkOut[b.ch], QPoint(6, box->height() * 3 / 4));
        press.ReleaseBy(QPoint(0, 0));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Frames(kCmdSetChannelLinks).size() == sent + 1; }, test::kWatchdogMs));
        sent = Frames(kCmdSetChannelLinks).size();
        EXPECT_EQ(f->CheckLinkOut[b.ch].Value(), 1);
        EXPECT_EQ(f->LblLinkOut[b.ch].ForeColor(), 0x80FFu);  // orange while linked
    }
}

}  // namespace
}  // namespace sonvela
