#pragma once
// Every widget shown (its Show event), in order, while the log lives.

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace sonvela::test {

class ShowLog : public QObject {
public:
    ShowLog() { qApp->installEventFilter(this); }
    ~ShowLog() override { qApp->removeEventFilter(this); }
    ShowLog(const ShowLog&) = delete;
    ShowLog& operator=(const ShowLog&) = delete;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Show && watched->isWidgetType()) shown.push_back(static_cast<QWidget*>(watched));
        return false;
    }
    // How many of the shows were of `w`.
    int Of(const QWidget* w) const { return static_cast<int>(std::count(shown.begin(), shown.end(), w)); }
    std::vector<QWidget*> shown;
};

}  // namespace sonvela::test
