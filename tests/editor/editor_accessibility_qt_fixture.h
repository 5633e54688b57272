#pragma once
// What the editors' accessibility tests share: the interface assistive technology reads for a
// control, names expected by table, a page brought in front as a person does it, and a screen
// reader that notes what it is told while it listens.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "editor_qt_fixture.h"

namespace sonvela::testing_support::a11y_test {

inline QAccessibleInterface* Of(const ui::Control& c) {
    QWidget* w = ui::QtBackend::WidgetOf(c);
    return w != nullptr ? QAccessible::queryAccessibleInterface(w) : nullptr;
}

struct Named {
    const ui::Control* control;
    QString name;
    QString description;
};

inline void ExpectNames(std::initializer_list<Named> cases) {
    for (const Named& c : cases) {
        SCOPED_TRACE(c.control->Name() + "(" + std::to_string(c.control->Index()) + ")");
        QAccessibleInterface* iface = Of(*c.control);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), c.name.toStdString());
        EXPECT_EQ(iface->text(QAccessible::Description).toStdString(), c.description.toStdString());
    }
}

// A click on the name tab of page `tab`, as a person gives it.
inline void ClickTab(const ui::Image& tab) {
    QWidget* w = ui::QtBackend::WidgetOf(tab);
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Room for the whole editor, as on a person's screen, and page `tab` in front.
inline void OpenPage(App& app, const ui::Image& tab) {
    app.Main().SetWindowState(ui::kStateNormal);
    app.Main().Move(0, 0, 1280 * 15, 1000 * 15);
    ClickTab(tab);
}

// What a screen reader hears while it listens: each notice's kind, the widget it is about, the
// name it reads there and, for a change of state, whether the checked state changed.
struct Heard {
    QAccessible::Event type;
    QObject* object;
    std::string name;
    bool checkedChanged;
    std::string inserted;  // a text update's new text
    QAccessible::State changed;  // a change of state's states
    std::string value;  // a value change's value
};

inline std::vector<Heard>* g_heard = nullptr;

inline void Hear(QAccessibleEvent* e) {
    if (g_heard == nullptr) return;
    QAccessible::State changed;
    if (e->type() == QAccessible::StateChanged) changed = static_cast<QAccessibleStateChangeEvent*>(e)->changedStates();
    const std::string inserted = e->type() == QAccessible::TextUpdated
                                     ? static_cast<QAccessibleTextUpdateEvent*>(e)->textInserted().toStdString()
                                     : std::string();
    const std::string value = e->type() == QAccessible::ValueChanged
                                  ? static_cast<QAccessibleValueChangeEvent*>(e)->value().toString().toStdString()
                                  : std::string();
    QAccessibleInterface* i = e->accessibleInterface();
    g_heard->push_back({e->type(), e->object(), i != nullptr ? i->text(QAccessible::Name).toStdString() : "",
                        changed.checked != 0, inserted, changed, value});
}

class ScreenReader {
public:
    explicit ScreenReader(ui::Runtime& rt)
        : backend_(static_cast<ui::QtBackend&>(rt.GetBackend())), before_(backend_.SetAccessibilityListener(&Hear)) {
        g_heard = &heard_;
    }
    ~ScreenReader() {
        backend_.SetAccessibilityListener(before_);
        g_heard = nullptr;
    }
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    // How often it was told that `c`'s checked state changed; the names it was told `c` took.
    int CheckedChanges(const ui::Control& c) const {
        int n = 0;
        for (const Heard& h : heard_) n += h.object == ui::QtBackend::WidgetOf(c) && h.checkedChanged ? 1 : 0;
        return n;
    }
    std::vector<std::string> NamesTold(const ui::Control& c) const {
        std::vector<std::string> names;
        for (const Heard& h : heard_) {
            if (h.object == ui::QtBackend::WidgetOf(c) && h.type == QAccessible::NameChanged) names.push_back(h.name);
        }
        return names;
    }
    void Forget() { heard_.clear(); }
    const std::vector<Heard>& All() const { return heard_; }

private:
    std::vector<Heard> heard_;
    ui::QtBackend& backend_;
    ui::QtBackend::AccessibilityListener before_;
};

using Bytes = std::vector<uint8_t>;
using FramesOf = std::function<std::vector<Bytes>(uint8_t)>;
inline constexpr uint8_t kCmdSetEqBand = 5;

// Space on the focused control, as a person without a mouse presses it.
inline void PressSpaceOn(ui::Control& c) {
    ASSERT_TRUE(c.SetFocus()) << c.Name();
    QTest::keyClick(ui::QtBackend::WidgetOf(c), Qt::Key_Space);
}

using StdAccessibility = EditorOnSimQt;
using R860Accessibility = EditorOnSimQtOf<Editor860RWindow>;

}  // namespace sonvela::testing_support::a11y_test
