#pragma once
// A dialog driven as a person meets it: `open` shows it (a click, a menu, a call), and once it is the
// shown and active modal window, `act` runs in it; a dialog `act` leaves open (false) is closed by
// its close box. A dialog that never shows, or never closes, is ended by the watchdog as a failure.

#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "watchdog.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"

namespace sonvela::test {

inline void WhileModal(ui::Runtime& rt, const std::function<void()>& open,
                       const std::function<bool(ui::Form&)>& act) {
    bool acted = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        ui::Form* f = rt.TopModal();
        QWidget* w = f != nullptr ? ui::QtBackend::WindowOf(*f) : nullptr;
        if (acted || w == nullptr || !w->isVisible()) return;
        acted = true;
        EXPECT_TRUE(QTest::qWaitForWindowActive(w, kWatchdogMs));
        if (!act(*f) && rt.TopModal() == f && f->Loaded()) rt.UserCloseForm(*f);
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        ADD_FAILURE() << "the dialog did not show and close";
        if (ui::Form* f = rt.TopModal()) rt.UserCloseForm(*f);
    });
    poll.start(10);
    watchdog.start(kWatchdogMs);
    open();
    EXPECT_TRUE(acted);
}

}  // namespace sonvela::test
