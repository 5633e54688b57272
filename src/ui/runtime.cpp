// The runtime's own work: the dispatch point and handler errors, the program's end, the form
// registry, nested loops and dialogs, the environment, posted and idle work, timers and deferred
// destruction. The input entry points are in runtime_input.cpp.
#include "ui/runtime.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <utility>

#include "ui/control.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/internal.h"

namespace sonvela::ui {

namespace detail {

void RetireControl(Form& owner, std::unique_ptr<Control> control) {
  owner.Rt().Retire(std::move(control));
}

void AttachRuntimeElement(Form& owner, Control& control) { owner.Rt().AttachPeer(control); }

}  // namespace detail

Runtime::Runtime(Backend& backend) : backend_(backend) {
  backend_.Attach(*this);
  startDir_ = backend_.CurrentDirectory();
}

Runtime::~Runtime() {
  holdFlush_ = 0;
  depth_ = 0;
  FlushRetired();
}

// ---- Dispatch -----------------------------------------------------------------------------------

void Runtime::Dispatch(const std::function<void()>& handler, const EventSource& source) {
  if (ended_ || !handler) return;
  const bool outermost = depth_ == loopBase_;
  bool failed = false;
  {
    ++depth_;
    struct Depth {
      int32_t& d;
      ~Depth() { --d; }
    } guard{depth_};
    if (!outermost) {
      handler();
    } else {
      try {
        if (eventSpan_)
          eventSpan_(handler);
        else
          handler();
      } catch (const EndRequest&) {
        FinishEnd();
      } catch (const std::exception& e) {
        RecordHandlerError(source, e.what());
        failed = true;
      } catch (...) {
        RecordHandlerError(source, "unknown exception in an event handler");
        failed = true;
      }
    }
  }
  // Out of the handler's depth: a message box the backend shows here is an outermost loop.
  if (failed) {
    const HandlerError last = errors_.back();
    backend_.HandlerFailed(last);
  }
  MaybeFlush();
}

void Runtime::RecordHandlerError(const EventSource& source, const char* message) {
  HandlerError error{source.event != nullptr ? source.event : "", "", message};
  if (source.control != nullptr) {
    const Control& c = *source.control;
    error.control = c.Owner().Name() + "." + c.Name();
    if (c.Index() >= 0) {
      error.control += '(';
      error.control += std::to_string(c.Index());
      error.control += ')';
    }
  } else if (source.form != nullptr) {
    error.control = source.form->Name();
  }
  std::cerr << "Handler failed: " << error << std::endl;
  errors_.push_back(std::move(error));
  if (errors_.size() > kHandlerErrorsKept) errors_.pop_front();
  ++errorCount_;
}

std::string DescribeHandlerError(const HandlerError& error) {
  std::string out = error.control;
  if (!error.event.empty()) out += (out.empty() ? "" : " ") + error.event;
  if (!out.empty()) out += ": ";
  out += error.message;
  std::replace(out.begin(), out.end(), '\n', ' ');
  std::replace(out.begin(), out.end(), '\r', ' ');
  return out;
}

std::ostream& operator<<(std::ostream& out, const HandlerError& error) {
  return out << DescribeHandlerError(error);
}

Runtime::NestedLoop::NestedLoop(Runtime& rt) : rt_(rt), savedBase_(rt.loopBase_) {
  rt_.loopBase_ = rt_.depth_;
}

Runtime::NestedLoop::~NestedLoop() { rt_.loopBase_ = savedBase_; }

// Only within a handler that the running event loop dispatched: its dispatch point catches the
// request. The toolkit's own code in a nested loop (its timer, a test's watchdog) runs at the loop's
// base depth, and a throw from there would cross the toolkit's frames.
void Runtime::ThrowIfEnded() const {
  if (ended_ && depth_ > loopBase_) throw EndRequest{};
}

// ---- End ----------------------------------------------------------------------------------------

void Runtime::End() {
  FinishEnd();
  // Only a handler of the running loop has a dispatch point right below it to catch the request.
  // Called from the toolkit's own code in a nested loop (a timer of its own, a watchdog), the throw
  // would cross the toolkit's frames, which leave its dialogs pointing at loops long gone; the
  // closed loops return instead, and the handler that opened them meets the end as it goes on.
  if (depth_ > loopBase_) throw EndRequest{};
  MaybeFlush();
}

void Runtime::FinishEnd() {
  if (ended_) return;
  ended_ = true;
  captured_ = nullptr;
  std::vector<Form*> all = forms_;
  for (Form* f : all) f->Teardown();
  {
    std::lock_guard<std::mutex> lock(postMutex_);
    posted_.clear();
  }
  if (!endNotified_) {
    endNotified_ = true;
    backend_.ProgramEnded();
  }
}

// ---- Forms --------------------------------------------------------------------------------------

void Runtime::RegisterForm(Form* f) { forms_.push_back(f); }

void Runtime::UnregisterForm(Form* f) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), f), forms_.end());
  activation_.erase(std::remove(activation_.begin(), activation_.end(), f), activation_.end());
  modalStack_.erase(std::remove(modalStack_.begin(), modalStack_.end(), f), modalStack_.end());
  if (activeForm_ == f) activeForm_ = nullptr;
  if (captured_ != nullptr && &captured_->Owner() == f) captured_ = nullptr;
  ForgetKeyTarget(nullptr, f);
}

int32_t Runtime::NewHandle() {
  if (nextHandle_ <= 0x100) nextHandle_ = 0x10000;  // never 0, never 255, even after wrapping
  const int32_t h = nextHandle_;
  nextHandle_ += 4;
  hadForms_ = true;
  return h;
}

Form* Runtime::FormByHandle(int32_t handle) const {
  if (handle == 0) return nullptr;
  for (Form* f : forms_) {
    if (f->Loaded() && f->Handle() == handle) return f;
  }
  return nullptr;
}

Form* Runtime::MdiMain() const {
  for (Form* f : forms_) {
    if (f->Loaded() && f->Kind() == FormKind::MdiMain) return f;
  }
  return nullptr;
}

void Runtime::Activate(Form* f) {
  if (f == nullptr || ended_ || !f->Loaded() || !f->Visible() || activeForm_ == f) return;
  activeForm_ = f;
  activation_.erase(std::remove(activation_.begin(), activation_.end(), f), activation_.end());
  activation_.push_back(f);
  if (f->peer_) f->peer_->Do(PeerCommand::Activate);
  f->Raise(f->OnActivate);
  if (activeForm_ == f && f->Loaded() && f->ActiveControl() == nullptr) f->Raise(f->OnGotFocus);
}

void Runtime::WithdrawForm(Form* f) {
  activation_.erase(std::remove(activation_.begin(), activation_.end(), f), activation_.end());
  if (captured_ != nullptr && &captured_->Owner() == f) captured_ = nullptr;
  ForgetKeyTarget(nullptr, f);
  if (activeForm_ != f) return;
  activeForm_ = nullptr;
  for (auto it = activation_.rbegin(); it != activation_.rend(); ++it) {
    Form* next = *it;
    if (next->Loaded() && next->Visible() && !next->unloading_) {
      Activate(next);
      break;
    }
  }
}

void Runtime::ReleaseFocusAndCapture(Control* c) {
  if (captured_ == c) captured_ = nullptr;
  ForgetKeyTarget(c, nullptr);
  Form& f = c->Owner();
  if (f.activeControl_ == c) f.activeControl_ = nullptr;
}

Runtime::RefreshHold::RefreshHold(Runtime& rt) : rt_(rt) { ++rt_.refreshHolds_; }

Runtime::RefreshHold::~RefreshHold() {
  if (--rt_.refreshHolds_ > 0) return;
  const std::vector<Control*> held = std::move(rt_.heldRefreshes_);
  rt_.heldRefreshes_.clear();
  // A control's repaint paints all its window has marked: one per form is enough, the last asked
  // that can be seen (a hidden one paints nothing).
  std::vector<const Form*> painted;
  for (auto it = held.rbegin(); it != held.rend(); ++it) {
    Control* c = *it;
    if (!c->Live() || c->Peer() == nullptr || !c->EffectivelyVisible()) continue;
    if (std::find(painted.begin(), painted.end(), &c->Owner()) != painted.end()) continue;
    painted.push_back(&c->Owner());
    c->Peer()->Do(PeerCommand::Refresh);
  }
}

void Runtime::HoldRefresh(Control& c) {
  if (heldRefreshes_.empty() || heldRefreshes_.back() != &c) heldRefreshes_.push_back(&c);
}

void Runtime::ForgetHeldRefresh(const Control* c) { std::erase(heldRefreshes_, c); }

void Runtime::ForceUnload(Form& form) {
  {
    HoldFlush hold(holdFlush_);
    form.Teardown();
  }
  MaybeFlush();
}

Control* Runtime::FocusedControl() const {
  return activeForm_ != nullptr ? activeForm_->ActiveControl() : nullptr;
}

void Runtime::MoveFocus(Control* to) {
  Form& f = to->Owner();
  Control* old = f.activeControl_;
  if (old == to) return;
  f.activeControl_ = to;
  if (old != nullptr) old->Raise(old->OnLostFocus);
  if (to->peer_) to->peer_->Do(PeerCommand::Focus);
  to->Raise(to->OnGotFocus);
}

// ---- Nested loops -------------------------------------------------------------------------------

MsgResult Runtime::MsgBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                          const std::string& title, Form* owner) {
  const MsgResult first = buttons == MsgButtons::YesNo ? MsgResult::Yes : MsgResult::OK;
  if (ended_) return first;
  MessageBoxRequest req{text, title, buttons, icon, owner};
  MsgResult r;
  {
    NestedLoop loop(*this);
    r = backend_.ShowMessageBox(req);
  }
  ThrowIfEnded();
  return r;
}

void Runtime::RunModal(Form& f) {
  {
    NestedLoop loop(*this);
    backend_.RunModal(f);
  }
  ThrowIfEnded();
}

Menu* Runtime::ShowPopup(Form& owner, Menu& menu, double x, double y) {
  // Opened from the keyboard, the menu drops from the control that took the key: where the person
  // looks, not where a click would have opened it nor where the pointer happens to rest.
  if (Control* origin = keyOrigins_.empty() ? nullptr : keyOrigins_.back();
      origin != nullptr && &origin->Owner() == &owner) {
    double l, t, w, h;
    origin->BoundsTwips(l, t, w, h);
    origin->FormPositionTwips(x, y);
    y += h;
  }
  Menu* chosen;
  {
    NestedLoop loop(*this);
    chosen = backend_.ShowPopupMenu(owner, menu, x, y);
  }
  ThrowIfEnded();
  return ended_ ? nullptr : chosen;
}

std::vector<FileFilter> ParseFileFilter(const std::string& filter) {
  std::vector<FileFilter> out;
  if (filter.empty()) return out;
  size_t at = 0;
  bool description = true;
  for (;;) {
    const size_t bar = filter.find('|', at);
    std::string part = filter.substr(at, bar == std::string::npos ? std::string::npos : bar - at);
    if (description) {
      if (part.empty() && bar == std::string::npos) break;  // a trailing '|'
      out.push_back({std::move(part), ""});
    } else {
      out.back().pattern = std::move(part);
    }
    description = !description;
    if (bar == std::string::npos) break;
    at = bar + 1;
  }
  return out;
}

FileDialogResult Runtime::ShowFileDialog(const FileDialogRequest& req) {
  FileDialogResult res;
  {
    NestedLoop loop(*this);
    res = backend_.ShowFileDialog(req);
  }
  ThrowIfEnded();
  if (ended_) res.ok = false;
  return res;
}

// ---- Environment --------------------------------------------------------------------------------

int32_t Runtime::ScreenWidthPx() { return backend_.ScreenWidthPx(); }
int32_t Runtime::ScreenHeightPx() { return backend_.ScreenHeightPx(); }
int32_t Runtime::LogicalDpi() { return backend_.LogicalDpi(); }

double Runtime::TwipsPerPixelX() {
  const int32_t dpi = backend_.LogicalDpi();
  return dpi > 0 ? 1440.0 / dpi : 15.0;
}

double Runtime::TwipsPerPixelY() { return TwipsPerPixelX(); }

bool Runtime::GetWindowRect(int32_t handle, PixelRect& out) {
  out = {};
  Form* f = FormByHandle(handle);
  PixelRect r;
  if (f == nullptr || !backend_.WindowRect(*f, r)) return false;
  out = r;
  return true;
}

bool Runtime::GetClientRect(int32_t handle, PixelRect& out) {
  out = {};
  Form* f = FormByHandle(handle);
  PixelRect r;
  if (f == nullptr || !backend_.ClientRect(*f, r)) return false;
  out = r;
  return true;
}

bool Runtime::SetWindowSize(int32_t handle, int32_t widthPx, int32_t heightPx) {
  Form* f = FormByHandle(handle);
  PixelRect r;
  if (f == nullptr || !backend_.WindowRect(*f, r)) return false;
  HoldFlush hold(holdFlush_);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  f->Move(nan, nan, widthPx * TwipsPerPixelX(), heightPx * TwipsPerPixelY());
  return true;
}

bool Runtime::SetClientSize(int32_t handle, int32_t widthPx, int32_t heightPx) {
  PixelRect wr, cr;
  if (!GetWindowRect(handle, wr) || !GetClientRect(handle, cr)) return false;
  const int32_t fw = (wr.right - wr.left) - (cr.right - cr.left);
  const int32_t fh = (wr.bottom - wr.top) - (cr.bottom - cr.top);
  return SetWindowSize(handle, widthPx + fw, heightPx + fh);
}

int32_t Runtime::LocaleDecimalSeparator(std::string& out) {
  out.clear();
  const int32_t n = backend_.LocaleDecimalSeparator(out);
  if (n <= 0) {
    out.clear();
    return 0;
  }
  return n;
}

bool Runtime::IsOnlyInstance() {
  if (lockState_ < 0) lockState_ = backend_.AcquireInstanceLock() ? 1 : 0;
  return lockState_ == 1;
}

int64_t Runtime::NowMs() { return backend_.NowMs(); }
void Runtime::Sleep(int32_t ms) {
  if (ms > 0) backend_.Sleep(ms);
}
int64_t Runtime::NowUs() { return backend_.NowUs(); }
void Runtime::SleepUs(int64_t us) {
  if (us > 0) backend_.SleepUs(us);
}

void Runtime::Post(std::function<void()> fn) {
  if (!fn) return;
  {
    std::lock_guard<std::mutex> lock(postMutex_);
    posted_.push_back({std::move(fn)});
  }
  backend_.PostedWork();
}

bool Runtime::HasPosted() const {
  std::lock_guard<std::mutex> lock(postMutex_);
  return !posted_.empty();
}

void Runtime::RunPosted() {
  if (waiting_ > 0) {
    postedHeld_ = true;  // asked again when the wait's pass is over
    return;
  }
  std::vector<Posted> batch;
  {
    std::lock_guard<std::mutex> lock(postMutex_);
    batch.swap(posted_);
  }
  HoldFlush hold(holdFlush_);
  for (Posted& p : batch) Dispatch(p.fn);
}

void Runtime::PostIdle(std::function<void()> fn) {
  if (!fn) return;
  idle_.push_back(std::move(fn));
  AskIdle();
}

void Runtime::AskIdle() {
  if (!std::exchange(idleAsked_, true)) backend_.IdleWork();
}

void Runtime::RunIdle() {
  idleAsked_ = false;
  if (waiting_ > 0) {
    idleHeld_ = true;
    return;
  }
  if (idle_.empty()) return;
  std::function<void()> fn = std::move(idle_.front());
  idle_.pop_front();
  // Unheld: what this slice and the posted work before it retired is destroyed in the slice, not
  // at the start of the next event a person causes.
  const int64_t start = NowUs();
  Dispatch(fn);
  longestIdleUs_ = std::max(longestIdleUs_, NowUs() - start);
  if (!idle_.empty()) AskIdle();
}

void Runtime::PaintWhileWaiting() {
  ++waitPasses_;
  {
    struct Waiting {
      int32_t& depth;
      ~Waiting() { --depth; }
    } waiting{++waiting_};
    backend_.PaintOnly();
  }
  if (waiting_ > 0) return;
  // What the pass held is asked for again; the event loop runs it after the exchange.
  if (std::exchange(postedHeld_, false)) backend_.PostedWork();
  if (std::exchange(idleHeld_, false)) AskIdle();
  if (std::exchange(timersHeld_, false)) backend_.TimersChanged();
}

// ---- Timers -------------------------------------------------------------------------------------

void Runtime::ScheduleTimer(Timer* t) {
  if (!t->scheduled_) timers_.push_back(t);
  t->scheduled_ = true;
  t->due_ = NowMs() + t->interval_;
  t->seq_ = ++timerSeq_;
  backend_.TimersChanged();
}

void Runtime::UnscheduleTimer(Timer* t) {
  if (!t->scheduled_) return;
  timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end());
  t->scheduled_ = false;
  backend_.TimersChanged();
}

int64_t Runtime::NextTimerDue() const {
  int64_t best = std::numeric_limits<int64_t>::max();
  for (const Timer* t : timers_) {
    if (!t->firing_) best = std::min(best, t->due_);
  }
  return best;
}

bool Runtime::FireNextTimer(int64_t limit) {
  if (ended_) return false;
  if (waiting_ > 0) {
    timersHeld_ = true;
    return false;
  }
  Timer* best = nullptr;
  for (Timer* t : timers_) {
    if (t->firing_ || t->due_ > limit) continue;
    if (best == nullptr || t->due_ < best->due_ || (t->due_ == best->due_ && t->seq_ < best->seq_)) {
      best = t;
    }
  }
  if (best == nullptr) return false;
  {
    HoldFlush hold(holdFlush_);  // the timer object outlives its own handler
    const uint64_t seq = best->seq_;
    struct Firing {
      bool& f;
      ~Firing() { f = false; }
    } firing{best->firing_};
    best->firing_ = true;
    // Out of the schedule while its handler runs: a box or modal form that handler shows turns the
    // event loop, and the backend must keep the other timers due meanwhile.
    backend_.TimersChanged();
    const int64_t dueAt = best->due_;
    best->Raise("Timer", best->OnTimer);
    // Ticks keep their phase: the next one is due a period after this one was, or, when that has
    // passed already (a slow handler, a blocking wait), at the first period boundary after now:
    // an overdue tick fires once, never in a burst. A handler that restarted the timer (Rearm,
    // Enabled, another Interval) has set its own countdown.
    if (best->scheduled_ && best->seq_ == seq) {
      const int64_t period = best->interval_;
      const int64_t now = NowMs();
      int64_t next = dueAt + period;
      if (next <= now) next = now + (period - (now - dueAt) % period);
      best->due_ = next;
      best->seq_ = ++timerSeq_;
      backend_.TimersChanged();
    }
  }
  MaybeFlush();
  return true;
}

void Runtime::FireDueTimers() {
  const int64_t now = NowMs();
  while (FireNextTimer(now)) {
  }
}

// ---- Deferred destruction -----------------------------------------------------------------------

void Runtime::Retire(std::unique_ptr<Control> c) {
  Control* raw = c.get();
  if (raw->registered_) {
    raw->Owner().UnregisterControl(raw);
    raw->registered_ = false;
  }
  // Out of the form's structure at once: what it holds moves on, and its container may go first.
  raw->ReleaseChildren();
  raw->container_ = raw->designContainer_ = nullptr;
  raw->ElementUnloaded();
  ReleaseFocusAndCapture(raw);
  if (raw->peer_) {
    raw->c_.visible = false;
    raw->peer_->Changed(Prop::Visible);
    retiredPeers_.push_back({&raw->Owner(), std::move(raw->peer_)});
  }
  retiredControls_.push_back(std::move(c));
  MaybeFlush();
}

void Runtime::Retire(Form& owner, std::unique_ptr<ControlPeer> p) {
  if (p) retiredPeers_.push_back({&owner, std::move(p)});
}

void Runtime::Retire(Form& owner, std::unique_ptr<FormPeer> p) {
  if (p) retiredFormPeers_.push_back({&owner, std::move(p)});
}

namespace {

// Takes the entries of form `f` (every entry when f is null) out of `list`, in retire order.
template <class T, class OwnerOf>
std::vector<T> TakeRetired(std::vector<T>& list, const Form* f, OwnerOf ownerOf) {
  std::vector<T> taken;
  auto kept = list.begin();
  for (auto& item : list) {
    if (f == nullptr || ownerOf(item) == f) {
      taken.push_back(std::move(item));
    } else {
      *kept++ = std::move(item);
    }
  }
  list.erase(kept, list.end());
  return taken;
}

}  // namespace

void Runtime::DestroyRetired(const Form* f) {
  // Control peers, then controls, then form peers. Destroying one may retire more: those wait for
  // the next round.
  auto peers = TakeRetired(retiredPeers_, f, [](const auto& p) { return p.owner; });
  for (auto& p : peers) p.peer.reset();
  auto controls = TakeRetired(retiredControls_, f, [](const auto& c) { return &c->Owner(); });
  for (auto& c : controls) c.reset();
  auto formPeers = TakeRetired(retiredFormPeers_, f, [](const auto& p) { return p.owner; });
  for (auto& p : formPeers) p.peer.reset();
}

void Runtime::FlushRetired() {
  while (!retiredPeers_.empty() || !retiredControls_.empty() || !retiredFormPeers_.empty()) {
    DestroyRetired(nullptr);
  }
  CheckLastFormGone();
}

void Runtime::DropRetiredOf(Form* f) { DestroyRetired(f); }

void Runtime::AttachPeer(Control& c) {
  if (c.Owner().Loaded() && !c.peer_) c.peer_ = backend_.CreatePeer(c);
}

void Runtime::CheckLastFormGone() {
  if (endNotified_ || !hadForms_) return;
  for (Form* f : forms_) {
    if (f->Loaded()) return;
  }
  endNotified_ = true;
  backend_.ProgramEnded();
}

}  // namespace sonvela::ui
