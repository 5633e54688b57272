// The backend's nested loops: modal forms, message boxes, file dialogs, popup menus, and the box
// that tells the user of a handler that failed.
#include "ui/qt/qt_backend.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPointer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QIcon>
#include <QScreen>
#include <QStyle>
#include <QThreadPool>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <thread>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/qt/pictures.h"
#include "ui/qt/qt_accessible.h"
#include "ui/qt/qt_internal.h"
#include "ui/runtime.h"


namespace sonvela::ui {

// ---- Nested loops ------------------------------------------------------------------------------

namespace {

// A modal window gives the activation back to the window that had it when it opened. A window
// manager mostly does so itself; where it does not (or there is none) no window of the program was
// active any more: the keys still came, but a screen reader, which follows the active window,
// heard nothing of the focus behind the closed box.
class ActivationBack {
 public:
  // `self`: the modal window, when it is already shown.
  explicit ActivationBack(QtBackend::Impl& d, const QWidget* self = nullptr)
      : d_(d), before_(ActiveOrHandedBack(d, self)) {}
  ActivationBack(const ActivationBack&) = delete;
  ActivationBack& operator=(const ActivationBack&) = delete;
  ~ActivationBack() {
    const QWidget* now = QApplication::activeWindow();
    // Another window the program put in front meanwhile keeps it.
    if (before_ && before_->isVisible() && (now == nullptr || !now->isVisible())) {
      before_->activateWindow();
      // Only until the event loop turns: by then the window system has told of the activation.
      d_.handedBack = before_;
      QtBackend::Impl& d = d_;
      QTimer::singleShot(0, d.context.get(), [&d] { d.handedBack = nullptr; });
    }
  }

 private:
  // The window active now; only while none is, the one a modal window closed in this same turn of
  // the event loop handed the activation back to (never `self`).
  static QWidget* ActiveOrHandedBack(const QtBackend::Impl& d, const QWidget* self) {
    QWidget* now = QApplication::activeWindow();
    if (now != nullptr && now->isVisible()) return now;
    QWidget* handed = d.handedBack;
    return handed != nullptr && handed != self && handed->isVisible() ? handed : nullptr;
  }

  QtBackend::Impl& d_;
  QPointer<QWidget> before_;
};

}  // namespace

void QtBackend::RunModal(Form& form) {
  QtFormPeer* peer = d_->FormPeerOf(form);
  if (peer == nullptr || d_->ended || !form.Loaded() || !form.Visible()) return;
  ActivationBack back(*d_, WindowOf(form));
  QEventLoop loop;
  peer->SetModalLoop(&loop);
  LoopCloser closer(*d_, [&loop] { loop.quit(); });
  // The form may have been unloaded already while it was being shown.
  if (form.Loaded() && form.Visible() && !d_->ended) loop.exec();
  if (QtFormPeer* p = d_->FormPeerOf(form)) p->SetModalLoop(nullptr);
}

MsgResult QtBackend::ShowMessageBox(const MessageBoxRequest& request) {
  const MsgResult first = request.buttons == MsgButtons::YesNo ? MsgResult::Yes : MsgResult::OK;
  if (d_->ended) return first;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (request.icon) {
    case MsgIcon::Critical: icon = QMessageBox::Critical; break;
    case MsgIcon::Exclamation: icon = QMessageBox::Warning; break;
    case MsgIcon::Information: icon = QMessageBox::Information; break;
    case MsgIcon::None: break;
  }
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  QMessageBox::StandardButton escape = QMessageBox::Ok;
  switch (request.buttons) {
    case MsgButtons::OK: break;
    case MsgButtons::OKCancel:
      buttons = QMessageBox::Ok | QMessageBox::Cancel;
      escape = QMessageBox::Cancel;
      break;
    case MsgButtons::YesNo:
      buttons = QMessageBox::Yes | QMessageBox::No;
      escape = QMessageBox::No;
      break;
  }
  QPointer<QMessageBox> box =
      new QMessageBox(icon, Q(request.title), Q(request.text), buttons, d_->DialogParent(request.owner));
  box->setAttribute(Qt::WA_DeleteOnClose, false);
  box->setDefaultButton(request.buttons == MsgButtons::YesNo ? QMessageBox::Yes : QMessageBox::Ok);
  box->setEscapeButton(escape);
  box->setTextFormat(Qt::PlainText);
  if (request.title.empty()) box->setWindowTitle(QStringLiteral("Sonvela"));
  ActivationBack back(*d_);
  int answer;
  {
    LoopCloser closer(*d_, [box, escape] {
      if (box) box->done(escape);
    });
    answer = box->exec();
  }
  delete box.data();
  switch (answer) {
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Ok: return MsgResult::OK;
    default:
      // Closed by the window's close box: the escape answer.
      return request.buttons == MsgButtons::OK ? MsgResult::OK
             : request.buttons == MsgButtons::YesNo ? MsgResult::No
                                                    : MsgResult::Cancel;
  }
}

namespace {

// "Preset (*.860)|*.860|All|*.a;*.b" -> "Preset (*.860) (*.860)", "All (*.a *.b)". The toolkit reads
// the patterns from the last parentheses; the dialog hides them (HideNameFilterDetails), so each
// filter shows its description as written, with a pattern of its own only where it names one
// ("file project (*.Pj8)" once, not again as "(*.pj8)").
QStringList NameFilters(const std::string& filter) {
  QStringList parts = Q(filter).split(u'|');
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(u';', u' ');
    out << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), patterns.trimmed());
  }
  return out;
}

// The extension of a filter's first pattern ("Preset (*.860 *.86x)" -> "860"); none for a pattern
// that names no single extension ("*.*", "*").
QString FilterSuffix(const QString& nameFilter) {
  const qsizetype open = nameFilter.lastIndexOf(u'('), close = nameFilter.lastIndexOf(u')');
  if (open < 0 || close < open) return {};
  const QStringList patterns = nameFilter.mid(open + 1, close - open - 1).split(u' ', Qt::SkipEmptyParts);
  if (patterns.isEmpty()) return {};
  const QString& first = patterns.front();
  if (!first.startsWith(QStringLiteral("*."))) return {};
  const QString suffix = first.mid(2);
  if (suffix.isEmpty() || suffix.contains(u'*') || suffix.contains(u'?') || suffix.contains(u'[')) return {};
  return suffix;
}

// The style shows a list's focus only on its current item: the file dialog's places list before one
// is chosen and the files of an empty folder showed none. A list of the dialog is given a ring two
// pixels wide along its edge, in the text colour, seen while it has the focus, as the program's
// controls frame theirs. It lies over the list's frame and the outer pixel of what it shows, so the
// list keeps its size (a wider frame would cut the places' names); a style sheet on the dialog cost
// a fifth of a preset's wait in restyling every widget of it.
class ListFocusRing : public QWidget {
 public:
  explicit ListFocusRing(QAbstractItemView* list) : QWidget(list), list_(list) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    list->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* e) override {
    switch (e->type()) {
      case QEvent::FocusIn:
      case QEvent::FocusOut:
      case QEvent::Resize:
      case QEvent::Show: Follow(); break;
      default: break;
    }
    return false;
  }
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::WindowText));
  }

 private:
  void Follow() {
    if (!list_->hasFocus()) {
      hide();
      return;
    }
    setGeometry(list_->rect());
    setMask(QRegion(rect()).subtracted(QRegion(rect().adjusted(2, 2, -2, -2))));
    raise();
    show();
  }

  QAbstractItemView* list_;
};

}  // namespace

FileDialogResult QtBackend::ShowFileDialog(const FileDialogRequest& request) {
  FileDialogResult result;
  if (d_->ended) return result;
  QPointer<QFileDialog> dlg = new QFileDialog(d_->DialogParent(request.owner));
  dlg->setOption(QFileDialog::DontUseNativeDialog, true);
  for (QAbstractItemView* list : dlg->findChildren<QAbstractItemView*>()) new ListFocusRing(list);
  dlg->setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg->setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  constexpr int32_t kOverwritePrompt = 0x2;
  if (request.save && (request.flags & kOverwritePrompt) == 0) {
    dlg->setOption(QFileDialog::DontConfirmOverwrite, true);
  }
  if (!request.title.empty()) {
    dlg->setWindowTitle(Q(request.title));
  } else {
    dlg->setWindowTitle(request.save ? QStringLiteral("Save As") : QStringLiteral("Open"));
  }
  const QStringList filters = NameFilters(request.filter);
  dlg->setOption(QFileDialog::HideNameFilterDetails, true);
  if (!filters.isEmpty()) {
    dlg->setNameFilters(filters);
    // FilterIndex counts from 1; 0 means the first filter.
    const int idx = std::clamp<int>(request.filterIndex, 1, static_cast<int>(filters.size())) - 1;
    dlg->selectNameFilter(filters[idx]);
    if (request.save) {
      // A name typed without an extension gets the chosen filter's; one typed with it keeps it.
      dlg->setDefaultSuffix(FilterSuffix(filters[idx]));
      QObject::connect(dlg, &QFileDialog::filterSelected, dlg,
                       [dlg](const QString& f) { dlg->setDefaultSuffix(FilterSuffix(f)); });
    }
  }
  QString dir = Q(request.initDir);
  QFileInfo name(Q(request.fileName));
  if (!request.fileName.empty() && name.isAbsolute()) {
    dlg->setDirectory(name.absolutePath());
    dlg->selectFile(name.fileName());
  } else {
    if (!dir.isEmpty()) dlg->setDirectory(dir);
    if (!request.fileName.empty()) dlg->selectFile(name.fileName());
  }
  ActivationBack back(*d_);
  int answer;
  {
    LoopCloser closer(*d_, [dlg] {
      if (dlg) dlg->reject();
    });
    answer = dlg->exec();
  }
  if (dlg && answer == QDialog::Accepted && !dlg->selectedFiles().isEmpty()) {
    result.ok = true;
    result.path = S(QDir::toNativeSeparators(dlg->selectedFiles().front()));
    const qsizetype fi = filters.indexOf(dlg->selectedNameFilter());
    result.filterIndex = static_cast<int16_t>(fi >= 0 ? fi + 1 : std::max<int16_t>(request.filterIndex, 1));
  }
  // Deleting the dialog waits for its directory reader to stop, which can take a while: the name
  // goes back at once, and the hidden dialog is deleted once the loop is idle again.
  if (dlg) {
    dlg->hide();
    dlg->deleteLater();
    std::erase_if(d_->leaving, [](const QPointer<QWidget>& w) { return w.isNull(); });
    d_->leaving.emplace_back(dlg.data());
  }
  return result;
}

Menu* QtBackend::ShowPopupMenu(Form& owner, Menu& menu, double x, double y) {
  if (d_->ended) return nullptr;
  // The menu may belong to another form than the one it pops up over (a main window's menu shown
  // by an editor): its items are looked for in the form that holds them.
  const Form& holder = menu.Owner();
  QtFormPeer* peer = d_->FormPeerOf(owner);
  QPoint at = QCursor::pos();
  if (peer != nullptr && peer->Client() != nullptr && !std::isnan(x) && !std::isnan(y)) {
    at = peer->Client()->mapToGlobal(QPoint(d_->Px(x), d_->Px(y)));
  }
  QPointer<QMenu> qm = new QMenu(peer != nullptr ? peer->Client() : nullptr);
  std::map<QAction*, Menu*> map;
  FillMenu(*qm, menu, [&map](QAction* a, Menu* item) { map[a] = item; });
  QAction* chosen = nullptr;
  if (!qm->isEmpty()) {
    LoopCloser closer(*d_, [qm] {
      if (qm) qm->close();
    });
    // Opened by a key, the menu starts on its ticked item (else its first): a screen reader reads
    // the menu and where its keys start as it opens, not only once an arrow moved. A menu the mouse
    // opened shows no item lit until the pointer is on one.
    if (d_->keyDepth > 0) {
      QAction* current = nullptr;
      for (QAction* a : qm->actions()) {
        if (a->isSeparator() || !a->isEnabled() || !a->isVisible()) continue;
        if (current == nullptr || a->isChecked()) current = a;
        if (a->isChecked()) break;
      }
      if (current != nullptr) {
        QTimer::singleShot(0, qm, [qm, current, d = d_.get()] {
          if (!qm || !qm->isVisible() || qm->activeAction() != nullptr) return;
          qm->setActiveAction(current);
          // The toolkit tells the bridge of the item it made current; the listener hears it too.
          QAccessibleEvent focus(qm.data(), QAccessible::Focus);
          focus.setChild(static_cast<int>(qm->actions().indexOf(current)));
          TellListener(*d, focus);
        });
      }
    }
    chosen = qm->exec(at);
  }
  Menu* item = nullptr;
  if (auto it = map.find(chosen); chosen != nullptr && it != map.end()) item = it->second;
  delete qm.data();
  // The item may have gone while the menu was open (a handler unloaded its form).
  return item != nullptr && MenuAlive(holder, item) ? item : nullptr;
}

void QtBackend::HandlerFailed(const HandlerError& error) {
  // Once per event of a control: a timer that fails on every tick must not bury the user in boxes.
  if (d_->ended || !d_->errorsShown.emplace(error.event, error.control).second) return;
  QString where;
  if (!error.event.empty() && !error.control.empty()) {
    where = QStringLiteral(" in the %1 event of %2").arg(Q(error.event), Q(error.control));
  } else if (!error.event.empty()) {
    where = QStringLiteral(" in the %1 event").arg(Q(error.event));
  } else if (!error.control.empty()) {
    where = QStringLiteral(" in %1").arg(Q(error.control));
  }
  const QString text = QStringLiteral("An error occurred%1:\n\n%2").arg(where, Q(error.message));
  // Shown from the event loop, never inside the failing handler, and without blocking it.
  Impl* d = d_.get();
  QMetaObject::invokeMethod(
      d_->context.get(),
      [d, text] {
        if (d->ended) return;
        // Without a parent: it stays when the failing control's window goes.
        auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Sonvela"), text, QMessageBox::Ok);
        box->setTextFormat(Qt::PlainText);
        box->setWindowModality(Qt::NonModal);
        box->setAttribute(Qt::WA_DeleteOnClose, true);
        std::erase_if(d->errorBoxes, [](const QPointer<QWidget>& b) { return b.isNull(); });
        d->errorBoxes.emplace_back(box);
        box->show();
      },
      Qt::QueuedConnection);
}

}  // namespace sonvela::ui
