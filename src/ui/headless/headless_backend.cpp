/*
 * Plays the part of a window system with no windows. Time is a counter moved by Advance and Sleep,
 * and message boxes, file dialogs, popups and modal forms are answered from queues filled
 * beforehand. Dialogs and popups leave a record, while a script that does not fit the request adds
 * a line to errors_ instead of throwing. An answer leaves its queue before its callback runs, so
 * the callback can open another dialog and get the next answer. Attach has to come before calls
 * that need the runtime, such as Advance.
 */
#include "ui/headless/headless_backend.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "ui/control.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/runtime.h"

namespace sonvela::ui {

namespace {

std::string PeerName(const Control& c) {
  return c.Index() < 0 ? c.Name() : c.Name() + "(" + std::to_string(c.Index()) + ")";
}

// Logs its creation, every change and its destruction, for tests of the peer contract.
template <class Base>
class RecordingPeer : public Base {
 public:
  // The log is shared by reference and written to again on destruction, so it has to outlive the
  // peer.
  RecordingPeer(std::vector<std::string>& log, std::string name)
      : log_(log), name_(std::move(name)) {
    log_.push_back("create " + name_);
  }
  ~RecordingPeer() override { log_.push_back("destroy " + name_); }
  void Changed(Prop what) override {
    // Writes the number of the enumerator, as in "OK 3"; commands carry a "!" before theirs.
    // Reordering Prop or PeerCommand therefore changes the logged text.
    log_.push_back(name_ + " " + std::to_string(static_cast<int>(what)));
  }
  void Do(PeerCommand what) override {
    log_.push_back(name_ + " !" + std::to_string(static_cast<int>(what)));
  }

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

// A form's, whose readying ahead takes the steps a test asks for (HeadlessBackend::SetPrepareSteps).
class RecordingFormPeer final : public RecordingPeer<FormPeer> {
 public:
  // Both settings are references to the backend's members, so changing them also affects form
  // peers that already exist.
  RecordingFormPeer(std::vector<std::string>& log, std::string name, const size_t& steps,
                    const std::function<void(size_t)>& step)
      : RecordingPeer(log, std::move(name)), steps_(steps), step_(step) {}
  // True means ready. With steps_ at 3 the calls return false, false, true, the callback sees 0, 1
  // and 2, and the count starts over. If steps_ drops below the count midway, the next call
  // finishes, unless it dropped to 0, which hands over to the base class.
  bool PrepareStep() override {
    if (steps_ == 0) return FormPeer::PrepareStep();
    if (step_) step_(done_);
    if (++done_ < steps_) return false;
    done_ = 0;
    return true;
  }

 private:
  const size_t& steps_;
  const std::function<void(size_t)>& step_;
  size_t done_ = 0;  // steps of the readying under way
};

const char* ResultName(MsgResult r) {
  switch (r) {
    case MsgResult::OK: return "OK";
    case MsgResult::Cancel: return "Cancel";
    case MsgResult::Yes: return "Yes";
    case MsgResult::No: return "No";
  }
  return "?";
}

// Tells whether the box has a button for this answer: Cancel fits OKCancel but not YesNo.
bool Fits(MsgResult r, MsgButtons b) {
  switch (b) {
    case MsgButtons::OK: return r == MsgResult::OK;
    case MsgButtons::OKCancel: return r == MsgResult::OK || r == MsgResult::Cancel;
    case MsgButtons::YesNo: return r == MsgResult::Yes || r == MsgResult::No;
  }
  return false;
}

}  // namespace

HeadlessBackend::HeadlessBackend() = default;
HeadlessBackend::~HeadlessBackend() = default;

// Turns use before Attach into a clear exception instead of a null dereference.
Runtime& HeadlessBackend::Rt() const {
  if (rt_ == nullptr) throw std::logic_error("HeadlessBackend: no runtime attached");
  return *rt_;
}

void HeadlessBackend::Attach(Runtime& rt) {
  rt_ = &rt;
  // A directory already set is kept. The error_code overload does not throw for a failed lookup;
  // cwd_ then stays empty and the next Attach tries again.
  if (cwd_.empty()) {
    std::error_code ec;
    cwd_ = std::filesystem::current_path(ec).string();
  }
}

std::unique_ptr<FormPeer> HeadlessBackend::CreateFormPeer(Form& form) {
  if (!recordPeers_) return nullptr;
  return std::make_unique<RecordingFormPeer>(peerLog_, form.Name(), prepareSteps_, onPrepareStep_);
}

std::unique_ptr<ControlPeer> HeadlessBackend::CreatePeer(Control& control) {
  // The hook runs even when peers are not recorded and null is returned.
  if (onCreatePeer_) onCreatePeer_();
  if (!recordPeers_) return nullptr;
  return std::make_unique<RecordingPeer<ControlPeer>>(peerLog_, PeerName(control));
}

// ---- Clock --------------------------------------------------------------------------------------

void HeadlessBackend::Advance(int64_t ms) {
  // With the clock at 0 and timers due at 100 and 250, Advance(200) runs pending work, moves to
  // 100, fires, runs what that caused, and stops at 200. A negative ms counts as 0 but still runs
  // pending work and overdue timers.
  Runtime& rt = Rt();
  const int64_t target = now_ + std::max<int64_t>(ms, 0);
  RunPending();
  for (;;) {
    // Worked out anew each round because a handler may Sleep past the target. If the target is 200
    // and the clock has reached 250, timers due by 250 still fire.
    const int64_t limit = std::max(target, now_);
    const int64_t due = rt.NextTimerDue();
    if (due > limit) break;
    if (due > now_) now_ = due;  // an overdue timer fires at the current time, once
    // Without this exit, a due timer that does not fire would keep the loop going forever.
    if (!rt.FireNextTimer(now_)) break;
    RunPending();
  }
  if (now_ < target) now_ = target;
}

// Idle work gets its turn once the posted queue is empty, one RunIdle at a time, and whatever it
// posts runs before the next. Waiting for a device holds back both and leaves them for a later
// call.
void HeadlessBackend::RunPending() {
  Runtime& rt = Rt();
  for (;;) {
    while (rt.HasPosted() && !rt.WaitingForDevice()) rt.RunPosted();
    if (!rt.HasIdle() || rt.WaitingForDevice()) return;
    rt.RunIdle();
  }
}

void HeadlessBackend::PaintOnly() {
  ++paintOnlyPasses_;
  if (onPaintOnly_) onPaintOnly_();
}

// Timers that come due during the sleep are left for Advance to fire.
void HeadlessBackend::Sleep(int32_t ms) {
  if (ms > 0) now_ += ms;  // blocks: nothing runs meanwhile
}

// ---- Scripts ------------------------------------------------------------------------------------

void HeadlessBackend::QueueMsgBoxAnswer(MsgResult answer, std::function<void()> during) {
  msgAnswers_.push_back({answer, std::move(during)});
}

void HeadlessBackend::QueueFileDialogAnswer(FileDialogAnswer answer) {
  fileAnswers_.push_back(std::move(answer));
}

// An empty caption dismisses the popup without an error.
void HeadlessBackend::QueuePopupChoice(const std::string& caption, std::function<void()> during) {
  popupAnswers_.push_back({false, caption, nullptr, std::move(during)});
}

void HeadlessBackend::QueuePopupItem(Menu* item, std::function<void()> during) {
  popupAnswers_.push_back({true, "", item, std::move(during)});
}

void HeadlessBackend::QueueModal(std::function<void(Form&)> script) {
  modalScripts_.push_back(std::move(script));
}

void HeadlessBackend::RunModal(Form& form) {
  if (modalScripts_.empty()) {
    errors_.push_back("modal form " + form.Name() + " shown without a script");
  } else {
    // Taken off the queue before it runs, so a modal form opened by the script uses the next
    // script.
    auto script = std::move(modalScripts_.front());
    modalScripts_.pop_front();
    script(form);
  }
  // The script has to hide or unload the form, but not destroy it, since it is read again here. A
  // form left open is unloaded by force, so the modal call does not return with it still showing.
  if (form.Loaded() && form.Visible()) {
    errors_.push_back("modal form " + form.Name() + " was left open by its script");
    Rt().ForceUnload(form);
  }
}

MsgResult HeadlessBackend::ShowMessageBox(const MessageBoxRequest& request) {
  // An index, not a reference: the callback may show another box, and the growing vector could
  // move its records. The answer is filled in through it at the end.
  const size_t at = msgRecords_.size();
  msgRecords_.push_back({request.text, request.title, request.icon, request.buttons,
                         request.owner != nullptr ? request.owner->Name() : "", MsgResult::OK});
  const MsgResult first = request.buttons == MsgButtons::YesNo ? MsgResult::Yes : MsgResult::OK;
  // A queued answer comes before the default, and the default before Yes or OK. If Cancel is
  // queued for a YesNo box, an error is noted and Yes returned.
  MsgResult answer = defaultMsg_.value_or(first);
  if (!msgAnswers_.empty()) {
    MsgAnswer a = std::move(msgAnswers_.front());
    msgAnswers_.pop_front();
    if (a.during) a.during();
    answer = a.answer;
  }
  if (!Fits(answer, request.buttons)) {
    errors_.push_back(std::string("message box \"") + request.text + "\" cannot answer " +
                      ResultName(answer));
    answer = first;
  }
  msgRecords_[at].answer = answer;
  return answer;
}

FileDialogResult HeadlessBackend::ShowFileDialog(const FileDialogRequest& request) {
  const size_t at = fileRecords_.size();
  FileDialogRecord rec;
  rec.save = request.save;
  rec.title = request.title;
  rec.filter = request.filter;
  rec.filters = ParseFileFilter(request.filter);
  rec.filterIndex = request.filterIndex;
  rec.initDir = request.initDir;
  rec.fileName = request.fileName;
  rec.flags = request.flags;
  rec.cancelled = true;
  // Has to be counted before the record is moved into the list on the next line.
  const auto filterCount = static_cast<int64_t>(rec.filters.size());
  fileRecords_.push_back(std::move(rec));
  // With nothing queued the dialog counts as cancelled.
  FileDialogAnswer a{true, "", {}, {}};
  if (!fileAnswers_.empty()) {
    a = std::move(fileAnswers_.front());
    fileAnswers_.pop_front();
  }
  if (a.during) a.during();
  fileRecords_[at].cancelled = a.cancel;
  FileDialogResult res;
  res.ok = !a.cancel;
  res.path = a.cancel ? "" : a.path;
  res.filterIndex = request.filterIndex;
  if (a.filterIndex) {
    // Filters count from 1. With two filters, a scripted 3 is noted as an error and the request's
    // own index is returned.
    if (*a.filterIndex >= 1 && *a.filterIndex <= filterCount) {
      res.filterIndex = *a.filterIndex;
    } else {
      errors_.push_back("file dialog \"" + request.title + "\": no filter " +
                        std::to_string(*a.filterIndex) + " among " + std::to_string(filterCount));
    }
  }
  return res;
}

Menu* HeadlessBackend::ShowPopupMenu(Form& owner, Menu& menu, double x, double y) {
  PopupRecord rec;
  rec.form = owner.Name();
  rec.menu = menu.Name();
  rec.x = x, rec.y = y;
  std::vector<Menu*> items;
  for (Menu* m : menu.Items()) {
    // Hidden items are neither recorded nor available to the script.
    if (!m->Visible()) continue;
    items.push_back(m);
    rec.captions.push_back(m->Caption());
    rec.checked.push_back(m->Checked());
    rec.enabled.push_back(m->Enabled());
  }
  const size_t at = popupRecords_.size();
  popupRecords_.push_back(rec);
  if (popupAnswers_.empty()) return nullptr;
  PopupAnswer a = std::move(popupAnswers_.front());
  popupAnswers_.pop_front();
  if (a.during) a.during();
  Menu* chosen = nullptr;
  if (a.byItem) {
    if (a.item != nullptr && std::find(items.begin(), items.end(), a.item) != items.end()) {
      chosen = a.item;
    } else if (a.item != nullptr) {
      errors_.push_back("popup " + menu.Name() + ": the scripted item is not shown in it");
    }
  } else if (!a.caption.empty()) {
    for (Menu* m : items) {
      // If captions repeat, the first visible item wins. The caption is read after the callback,
      // so a change made there counts.
      if (m->Caption() == a.caption) {
        chosen = m;
        break;
      }
    }
    if (chosen == nullptr) errors_.push_back("popup " + menu.Name() + ": no item \"" + a.caption + "\"");
  }
  // Also read after the callback, while the record's enabled flags show the state at opening. A
  // disabled choice becomes no choice, plus an error.
  if (chosen != nullptr && !chosen->Enabled()) {
    errors_.push_back("popup " + menu.Name() + ": item \"" + chosen->Caption() + "\" is disabled");
    chosen = nullptr;
  }
  popupRecords_[at].chosen = chosen != nullptr ? chosen->Caption() : "";
  return chosen;
}

// ---- Environment --------------------------------------------------------------------------------

void HeadlessBackend::FrameExtentPx(const Form& form, int32_t& extraW, int32_t& extraH) {
  // Tested first, so a form without a border adds nothing even if it is the MDI main form.
  if (form.BorderStyle() == 0) {
    extraW = 0, extraH = 0;
  } else if (form.Kind() == FormKind::MdiMain) {
    extraW = 8, extraH = 51;  // borders, caption and menu bar
  } else {
    extraW = 8, extraH = 31;
  }
}

bool HeadlessBackend::WindowRect(const Form& form, PixelRect& out) {
  if (rectsFail_ || !form.Loaded()) return false;
  const double tpp = Rt().TwipsPerPixelX();
  out.left = static_cast<int32_t>(std::lround(form.Left() / tpp));
  out.top = static_cast<int32_t>(std::lround(form.Top() / tpp));
  // Size is rounded apart from position. At 15 twips per pixel, left 120 and width 900 give 8 and
  // 60, so right is 68.
  out.right = out.left + static_cast<int32_t>(std::lround(form.Width() / tpp));
  out.bottom = out.top + static_cast<int32_t>(std::lround(form.Height() / tpp));
  return true;
}

bool HeadlessBackend::ClientRect(const Form& form, PixelRect& out) {
  if (rectsFail_ || !form.Loaded()) return false;
  const double tpp = Rt().TwipsPerPixelX();
  out = {0, 0, static_cast<int32_t>(std::lround(form.ScaleWidth() / tpp)),
         static_cast<int32_t>(std::lround(form.ScaleHeight() / tpp))};
  return true;
}

void HeadlessBackend::TextExtentTwips(const std::string& fontName, double fontSize, bool bold,
                                      const std::string& text, double& width, double& height) {
  width = 0, height = 0;
  if (textMetric_) {
    textMetric_(fontName, fontSize, bold, text, width, height);
    return;
  }
  // A size that is not finite or lies outside 1..200 is measured as 8.25.
  const double size = std::isfinite(fontSize) && fontSize >= 1 && fontSize <= 200 ? fontSize : 8.25;
  const double perChar = (bold ? 14.0 : 12.0) * size;
  int64_t lines = 1, chars = 0, widest = 0;
  for (char ch : text) {
    if (ch == '\n') {
      ++lines;
      chars = 0;
      continue;
    }
    // Skips UTF-8 continuation bytes, so an accented letter stored in two bytes counts once. At
    // size 10, not bold, two lines of 2 and 1 characters measure 240 by 480 twips; empty text
    // still has the height of one line.
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) widest = std::max(widest, ++chars);
  }
  width = static_cast<double>(widest) * perChar;
  height = static_cast<double>(lines) * 24.0 * size;
}

int32_t HeadlessBackend::LocaleDecimalSeparator(std::string& out) {
  if (!decimal_) {
    out.clear();
    return 0;
  }
  out = *decimal_;
  // The result is one more than the text's length, so "." gives 2, and 0 is left to mean that no
  // separator is available.
  return static_cast<int32_t>(out.size()) + 1;
}

}  // namespace sonvela::ui
