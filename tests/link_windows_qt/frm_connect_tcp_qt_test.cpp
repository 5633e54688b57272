// The TCP/IP search window on the Qt backend as it first shows: its Exit button whole within the
// window, the caption centred on the button's face.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "link_windows/connect_windows.h"
#include "shell/state.h"
#include "ui/qt/qt_backend.h"
#include "ui/ui.h"

namespace sonvela {
namespace {

TEST(ConnectTcpOnQt, ExitIsWholeAndItsCaptionCentredOnItsFace) {
    ui::QtBackend backend;
    ui::Runtime rt(backend);
    auto s = std::make_unique<Shared>();
    ConnectWindows road(rt, *s);
    FrmConnectTCP& w = road.ConnectTcp;
    w.Load();
    w.SearchDelayTimer.SetEnabled(false);  // no scan: the window as it shows before the search starts
    w.Show();
    QCoreApplication::processEvents();
    const QWidget* client = ui::QtBackend::ClientOf(w);
    const QWidget* face = ui::QtBackend::WidgetOf(w.ImgCancel);
    const QWidget* caption = ui::QtBackend::WidgetOf(w.LblCancel);
    ASSERT_TRUE(client != nullptr && face != nullptr && caption != nullptr);
    ASSERT_TRUE(face->isVisible() && caption->isVisible());
    const QRect f(face->mapTo(client, QPoint(0, 0)), face->size());
    const QRect c(caption->mapTo(client, QPoint(0, 0)), caption->size());
    EXPECT_TRUE(client->rect().contains(f)) << f.right() << " of " << client->width();
    EXPECT_TRUE(f.contains(c));
    EXPECT_NEAR(f.center().x(), c.center().x(), 1);
    EXPECT_NEAR(f.center().y(), c.center().y(), 1);
    EXPECT_EQ(w.LblCancel.Alignment(), 2);  // centred in its own room
    EXPECT_TRUE(w.ImgCancel.Stretch());     // the face fills its room, none of it cut off
    w.Unload();
}

}  // namespace
}  // namespace sonvela
