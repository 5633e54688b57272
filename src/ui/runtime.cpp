#include "ui/runtime.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <utility>

#include "ui/control.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace sonvela::ui {

namespace {

// Keeps deferred destruction from running until an input operation has finished touching the
// control it started on.
class HoldFlush {
 public:
  explicit HoldFlush(int32_t& counter) : counter_(counter) { ++counter_; }
  ~HoldFlush() { --counter_; }
  HoldFlush(const HoldFlush&) = delete;
  HoldFlush& operator=(const HoldFlush&) = delete;

 private:
  int32_t& counter_;
};

enum MouseKind { kDown = 0, kMove = 1, kUp = 2 };

}  // namespace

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

// ---- User input ---------------------------------------------------------------------------------

bool Runtime::FormTakesInput(const Form& f) const {
  return !ended_ && f.Loaded() && f.Visible() && f.Enabled() &&
         (modalStack_.empty() || modalStack_.back() == &f);
}

bool Runtime::InputAllowed(const Control& c) const {
  return FormTakesInput(c.Owner()) && c.CanTakeMouse();
}

void Runtime::DeliverMouse(Control& target, Control& source, int kind, int16_t button,
                           int16_t shift, double x, double y) {
  if (&target != &source && &target.Owner() == &source.Owner()) {
    double sl, st, tl, tt;
    source.FormPositionTwips(sl, st);
    target.FormPositionTwips(tl, tt);
    x += sl - tl;
    y += st - tt;
  }
  double ex, ey;
  target.EventPoint(x, y, ex, ey);
  auto handler = kind == kDown ? target.OnMouseDown : kind == kMove ? target.OnMouseMove : target.OnMouseUp;
  if (!handler) return;
  target.Raise(kind == kDown ? "MouseDown" : kind == kMove ? "MouseMove" : "MouseUp",
               [&] { handler(button, shift, ex, ey); });
}

void Runtime::UserMouseDown(Control& c, int16_t button, int16_t shift, double x, double y) {
  {
    HoldFlush hold(holdFlush_);
    if (captured_ != nullptr) {
      DeliverMouse(*captured_, c, kDown, button, shift, x, y);
    } else if (InputAllowed(c)) {
      Activate(&c.Owner());
      // GotFocus comes before MouseDown; a control out of sight keeps the focus where it was.
      if (c.Focusable() && c.FocusInSight()) c.SetFocus();
      if (InputAllowed(c)) {
        captured_ = &c;
        pressWasDouble_ = false;
        DeliverMouse(c, c, kDown, button, shift, x, y);
      }
    }
  }
  MaybeFlush();
}

void Runtime::UserMouseMove(Control& c, int16_t button, int16_t shift, double x, double y) {
  {
    HoldFlush hold(holdFlush_);
    if (captured_ != nullptr) {
      DeliverMouse(*captured_, c, kMove, button, shift, x, y);
    } else if (InputAllowed(c)) {
      DeliverMouse(c, c, kMove, button, shift, x, y);
    }
  }
  MaybeFlush();
}

void Runtime::UserMouseUp(Control& c, int16_t button, int16_t shift, double x, double y) {
  {
    HoldFlush hold(holdFlush_);
    Control* target = captured_;
    if (target == nullptr) {
      if (InputAllowed(c)) DeliverMouse(c, c, kUp, button, shift, x, y);
    } else {
      double tx = x, ty = y;
      if (target != &c && &target->Owner() == &c.Owner()) {
        double sl, st, tl, tt;
        c.FormPositionTwips(sl, st);
        target->FormPositionTwips(tl, tt);
        tx += sl - tl;
        ty += st - tt;
      }
      const bool wasDouble = pressWasDouble_;
      captured_ = nullptr;
      pressWasDouble_ = false;
      DeliverMouse(*target, c, kUp, button, shift, x, y);
      double l, t, w, h;
      target->BoundsTwips(l, t, w, h);
      const bool inside = tx >= 0 && ty >= 0 && tx < w && ty < h;
      if (!wasDouble && button == kLeftButton && inside && InputAllowed(*target)) {
        target->UserClickAction();
      }
    }
  }
  MaybeFlush();
}

void Runtime::UserDblClickPress(Control& c, int16_t button, int16_t shift, double x, double y) {
  if (button != kLeftButton || captured_ != nullptr) {
    UserMouseDown(c, button, shift, x, y);
    return;
  }
  {
    HoldFlush hold(holdFlush_);
    if (InputAllowed(c)) {
      captured_ = &c;
      pressWasDouble_ = true;
      c.Raise(c.OnDblClick);
    }
  }
  MaybeFlush();
}

void Runtime::UserCancelCapture() {
  captured_ = nullptr;
  pressWasDouble_ = false;
}

void Runtime::UserClick(Control& c) {
  double l, t, w, h;
  c.BoundsTwips(l, t, w, h);
  UserMouseDown(c, kLeftButton, 0, w / 2, h / 2);
  UserMouseUp(c, kLeftButton, 0, w / 2, h / 2);
}

void Runtime::UserDblClick(Control& c) {
  double l, t, w, h;
  c.BoundsTwips(l, t, w, h);
  UserMouseDown(c, kLeftButton, 0, w / 2, h / 2);
  UserMouseUp(c, kLeftButton, 0, w / 2, h / 2);
  UserDblClickPress(c, kLeftButton, 0, w / 2, h / 2);
  UserMouseUp(c, kLeftButton, 0, w / 2, h / 2);
}

void Runtime::UserFocus(Control& c) {
  HoldFlush hold(holdFlush_);
  if (FormTakesInput(c.Owner()) && c.FocusInSight()) c.SetFocus();
}

void Runtime::UserSelectItem(Control& list, int32_t index) {
  auto* items = dynamic_cast<ListControl*>(&list);
  if (items == nullptr) return;
  {
    HoldFlush hold(holdFlush_);
    if (!InputAllowed(list)) return;
    if (list.FocusInSight()) list.SetFocus();
    items->UserSelect(index);
  }
  MaybeFlush();
}

void Runtime::UserSetText(TextBox& box, const std::string& text) {
  {
    HoldFlush hold(holdFlush_);
    if (!CanEditText(box)) return;
    box.UserSetText(text);
  }
  MaybeFlush();
}

void Runtime::UserSetSelection(TextBox& box, int32_t start, int32_t length) {
  if (!FormTakesInput(box.Owner())) return;
  box.SetSelStart(start);
  box.SetSelLength(length);
}

void Runtime::UserSliderScroll(Slider& slider, int32_t value) {
  {
    HoldFlush hold(holdFlush_);
    if (!InputAllowed(slider)) return;
    slider.UserMoveTo(value, true);
  }
  MaybeFlush();
}

void Runtime::UserSliderSet(Slider& slider, int32_t value) {
  {
    HoldFlush hold(holdFlush_);
    // Assistive technology sets a slider the keys reach even where no pointer can (a keyboard
    // slider kept out of sight for the thumb it moves).
    if (!InputAllowed(slider) && !KeyTargetOk(slider)) return;
    slider.UserMoveTo(value, false);
  }
  MaybeFlush();
}

void Runtime::UserUpDown(UpDown& updown, int16_t direction) {
  {
    HoldFlush hold(holdFlush_);
    if (!InputAllowed(updown)) return;
    updown.Step(direction);
  }
  MaybeFlush();
}

void Runtime::UserSelectCell(Grid& grid, int32_t row, int32_t col) {
  if (!InputAllowed(grid)) return;
  if (grid.FocusInSight()) grid.SetFocus();
  grid.UserMoveTo(row, col);
}

void Runtime::UserOpenCell(Grid& grid, int32_t row, int32_t col) {
  {
    HoldFlush hold(holdFlush_);
    if (!InputAllowed(grid)) return;
    UserSelectCell(grid, row, col);
    if (InputAllowed(grid)) grid.Raise(grid.OnDblClick);
  }
  MaybeFlush();
}

void Runtime::UserChooseMenu(Menu& item) {
  {
    HoldFlush hold(holdFlush_);
    if (!FormTakesInput(item.Owner()) || !item.EffectivelyEnabled() || !item.EffectivelyVisible()) {
      return;
    }
    item.Raise(item.OnClick);
  }
  MaybeFlush();
}

void Runtime::UserCloseForm(Form& form) {
  {
    HoldFlush hold(holdFlush_);
    if (!FormTakesInput(form)) return;
    form.UnloadWithReason(kUnloadControlMenu);
  }
  MaybeFlush();
}

void Runtime::UserResizeForm(Form& form, double widthTwips, double heightTwips) {
  {
    HoldFlush hold(holdFlush_);
    if (!FormTakesInput(form)) return;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    form.Move(nan, nan, widthTwips, heightTwips);
  }
  MaybeFlush();
}

void Runtime::UserMoveForm(Form& form, double leftTwips, double topTwips) {
  if (!FormTakesInput(form)) return;
  form.Move(leftTwips, topTwips);
}

void Runtime::UserActivateForm(Form& form) {
  {
    HoldFlush hold(holdFlush_);
    if (!FormTakesInput(form)) return;
    Activate(&form);
  }
  MaybeFlush();
}

void Runtime::UserSetWindowState(Form& form, int16_t state) {
  {
    HoldFlush hold(holdFlush_);
    if (!FormTakesInput(form)) return;
    form.SetWindowState(state);
  }
  MaybeFlush();
}

// ---- Keyboard -----------------------------------------------------------------------------------

int16_t KeyCodeForChar(int16_t ch) {
  if (ch >= 'a' && ch <= 'z') return static_cast<int16_t>(ch - 'a' + 'A');
  if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == ' ') return ch;
  switch (ch) {
    case kKeyBack: case kKeyTab: case kKeyEscape: return ch;
    case '\r': case '\n': return kKeyReturn;
    case ')': return '0';
    case '!': return '1';
    case '@': return '2';
    case '#': return '3';
    case '$': return '4';
    case '%': return '5';
    case '^': return '6';
    case '&': return '7';
    case '*': return '8';
    case '(': return '9';
    case ';': case ':': return 186;
    case '=': case '+': return 187;
    case ',': case '<': return 188;
    case '-': case '_': return 189;
    case '.': case '>': return 190;
    case '/': case '?': return 191;
    case '`': case '~': return 192;
    case '[': case '{': return 219;
    case '\\': case '|': return 220;
    case ']': case '}': return 221;
    case '\'': case '"': return 222;
    default: return 0;
  }
}

bool Runtime::KeyTargetOk(const Control& c) const {
  return c.registered_ && FormTakesInput(c.Owner()) && c.EffectivelyVisible() &&
         c.EffectivelyEnabled() && c.FocusInSight();
}

void Runtime::ForgetKeyTarget(const Control* c, const Form* form) {
  if (enteringBox_ != nullptr && (enteringBox_ == c || &enteringBox_->Owner() == form)) enteringBox_ = nullptr;
  for (Control*& origin : keyOrigins_) {
    if (origin != nullptr && (origin == c || &origin->Owner() == form)) origin = nullptr;
  }
  for (HeldKey& k : heldKeys_) {
    if (k.target != nullptr && (k.target == c || &k.target->Owner() == form)) k.target = nullptr;
  }
}

void Runtime::UserKeyPressed(int16_t keyCode, int16_t shift, int16_t keyAscii, bool autoRepeat) {
  {
    HoldFlush hold(holdFlush_);
    [&] {
      Form* form = activeForm_;
      if (form == nullptr || !FormTakesInput(*form)) return;
      auto held = std::find_if(heldKeys_.begin(), heldKeys_.end(),
                               [&](const HeldKey& k) { return k.keyCode == keyCode; });
      // A key that went down before this program saw it (in another window) does not act here.
      if (autoRepeat && keyCode != 0 && held == heldKeys_.end()) return;
      Control* c = FocusedControl();
      if (c != nullptr && !KeyTargetOk(*c)) c = nullptr;
      keyOrigins_.push_back(c);
      struct Popped {
        std::vector<Control*>& origins;
        ~Popped() { origins.pop_back(); }
      } popped{keyOrigins_};
      const bool tab = keyCode == kKeyTab && (shift & (kCtrlMask | kAltMask)) == 0;
      if (keyCode != 0) {
        Control* upTarget = tab ? nullptr : c;
        if (held == heldKeys_.end()) {
          heldKeys_.push_back({keyCode, upTarget});
        } else {
          held->target = upTarget;
        }
      }
      if (tab) {
        TabFocus(*form, (shift & kShiftMask) != 0);
        return;
      }
      if (keyAscii == 0 && (keyCode == kKeyReturn || keyCode == kKeyEscape)) keyAscii = keyCode;
      int16_t ch = keyAscii;
      // Enter in a one-line box: what its handlers write into the box is the value it takes, told
      // once as the box then holds it (by the box's Value); where the box took no value after all
      // (the handler kept the key), its text is told as it stands once the key is done.
      auto* box = c != nullptr && c->Kind() == ControlKind::TextBox ? static_cast<TextBox*>(c) : nullptr;
      if (box != nullptr && (box->MultiLine() || keyCode != kKeyReturn)) box = nullptr;
      struct Entering {
        TextBox*& at;
        TextBox* before;
        ~Entering() {
          TextBox* ended = std::exchange(at, before);
          if (ended != nullptr && ended != before) ended->Notify(Prop::Text);
        }
      } entering{enteringBox_, enteringBox_};
      if (box != nullptr) enteringBox_ = box;
      if (c != nullptr) {
        if (keyCode != 0) {
          int16_t key = keyCode;
          if (auto h = c->OnKeyDown) c->Raise("KeyDown", [&] { h(key, shift); });
          if (key == 0 || !KeyTargetOk(*c)) return;  // cancelled, or the control went away
          c->UserKeyDownAction(key, shift);
          if (!KeyTargetOk(*c)) return;
        }
        if (ch != 0) {
          if (auto h = c->OnKeyPress) c->Raise("KeyPress", [&] { h(ch); });
          if (!KeyTargetOk(*c)) return;
        }
      }
      if (ch == kKeyReturn || ch == kKeyEscape) {
        const bool takesEnter =
            c != nullptr && (c->Kind() == ControlKind::CommandButton || c->Kind() == ControlKind::Grid ||
                             StaticControl::IsButton(*c) ||
                             (c->Kind() == ControlKind::TextBox &&
                              static_cast<const TextBox*>(c)->MultiLine()));
        if (c != nullptr) c->UserKeyPressAction(ch);  // a button clicks itself
        if (ch == kKeyEscape || !takesEnter) ClickFormButton(*form, ch == kKeyEscape);
      } else if (ch != 0 && c != nullptr) {
        c->UserKeyPressAction(ch);
      }
    }();
  }
  MaybeFlush();
}

void Runtime::UserKeyReleased(int16_t keyCode, int16_t shift) {
  auto held = std::find_if(heldKeys_.begin(), heldKeys_.end(),
                           [&](const HeldKey& k) { return k.keyCode == keyCode; });
  if (keyCode == 0 || held == heldKeys_.end()) return;
  Control* target = held->target;
  heldKeys_.erase(held);
  if (target == nullptr || !KeyTargetOk(*target)) return;
  {
    HoldFlush hold(holdFlush_);
    int16_t key = keyCode;
    if (auto h = target->OnKeyUp) target->Raise("KeyUp", [&] { h(key, shift); });
  }
  MaybeFlush();
}

void Runtime::UserKeyStroke(int16_t keyCode, int16_t shift, int16_t keyAscii) {
  UserKeyPressed(keyCode, shift, keyAscii);
  UserKeyReleased(keyCode, shift);
}

void Runtime::TabFocus(Form& form, bool backwards) {
  // From a control out of sight (a focus sink, a page put behind) the walk starts over.
  Control* from = form.ActiveControl();
  if (from != nullptr && !from->FocusInSight()) from = nullptr;
  auto before = [](const Control* a, const Control* b) {
    return a->TabIndex() != b->TabIndex() ? a->TabIndex() < b->TabIndex() : a->serial_ < b->serial_;
  };
  // The nearest stop after (before) the focused control in tab order, else the first (last) one.
  Control* next = nullptr;
  Control* wrap = nullptr;
  for (Control* c : form.Controls()) {
    if (c == from || !c->Focusable() || !c->TabStop() || !c->EffectivelyVisible() || !c->EffectivelyEnabled()) {
      continue;
    }
    const bool nearer = !backwards ? (from == nullptr || before(from, c)) && (next == nullptr || before(c, next))
                                   : (from == nullptr || before(c, from)) && (next == nullptr || before(next, c));
    const bool outer = !backwards ? wrap == nullptr || before(c, wrap) : wrap == nullptr || before(wrap, c);
    // Whether it is in sight costs a walk over its containers and their siblings: asked only of a
    // control that would be the stop.
    if (!nearer && !outer) continue;
    if (!c->FocusInSight()) continue;
    if (c->Kind() == ControlKind::OptionButton && static_cast<const OptionButton*>(c)->PassedByTab()) continue;
    if (nearer) next = c;
    if (outer) wrap = c;
  }
  Control* to = next != nullptr ? next : wrap;
  if (to == nullptr) return;
  to->SetFocus();
  // A one-line box entered by Tab holds its whole text selected, so that typing replaces it. The
  // focus comes first: assistive technology reads the box by name, then what is selected in it.
  if (to->Kind() == ControlKind::TextBox && !static_cast<TextBox*>(to)->MultiLine() && to->HasFocus()) {
    auto& box = static_cast<TextBox&>(*to);
    box.SetSelStart(0);
    box.SetSelLength(static_cast<int32_t>(box.Text().size()));
  }
}

void Runtime::ClickFormButton(Form& form, bool cancelButton) {
  if (!FormTakesInput(form)) return;
  // Any kind that acts as a button may be the one (a command button, a picture); of a form's
  // pages, the one shown.
  bool marked = false;
  for (Control* c : form.Controls()) {
    if (!(cancelButton ? c->Cancel() : c->Default())) continue;
    if (c->EffectivelyVisible() && c->EffectivelyEnabled()) {
      c->UserClickAction();
      return;
    }
    marked = true;
  }
  // Esc leaves a modal form that has no Cancel button as its close box does; one whose Cancel
  // button cannot be pressed now stays.
  if (cancelButton && !marked && form.IsModal() && form.ControlBox()) form.UnloadWithReason(kUnloadControlMenu);
}

void Runtime::UserType(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    // One UTF-8 code point; a malformed byte is skipped on its own.
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t len = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                                          : (lead & 0xF8) == 0xF0 ? 4 : 0;
    uint32_t cp = len == 1 ? lead : len == 2 ? lead & 0x1Fu : len == 3 ? lead & 0x0Fu : lead & 0x07u;
    bool ok = len != 0 && i + len <= text.size();
    for (size_t k = 1; ok && k < len; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      ok = (b & 0xC0) == 0x80;
      cp = (cp << 6) | (b & 0x3Fu);
    }
    i += ok ? len : 1;
    if (!ok || cp > 0xFF) continue;  // only Latin-1 characters have keys
    const auto ch = static_cast<int16_t>(cp);
    UserKeyStroke(KeyCodeForChar(ch), 0, ch);
  }
}

void Runtime::UserType(Control& c, const std::string& text) {
  UserFocus(c);
  if (FocusedControl() == &c) UserType(text);
}

bool Runtime::CanEditText(const TextBox& box) const { return KeyTargetOk(box) && !box.Locked(); }

void Runtime::UserPaste(TextBox& box, const std::string& text) {
  {
    HoldFlush hold(holdFlush_);
    if (!CanEditText(box)) return;
    std::string insert = text;
    if (!box.MultiLine()) insert = insert.substr(0, insert.find_first_of("\r\n"));
    if (box.MaxLength() > 0) {
      const auto kept = static_cast<int32_t>(box.Text().size()) - box.SelLength();
      auto room = static_cast<size_t>(std::max<int32_t>(0, box.MaxLength() - kept));
      if (insert.size() > room) {
        // Never half a character.
        while (room > 0 && (static_cast<unsigned char>(insert[room]) & 0xC0) == 0x80) --room;
        insert.resize(room);
      }
    }
    box.UserReplace(box.SelStart(), box.SelLength(), insert);
  }
  MaybeFlush();
}

std::string Runtime::UserCut(TextBox& box) {
  if (!CanEditText(box) || box.SelLength() == 0) return "";
  std::string cut = box.SelText();
  {
    HoldFlush hold(holdFlush_);
    box.UserReplace(box.SelStart(), box.SelLength(), "");
  }
  MaybeFlush();
  return cut;
}

void Runtime::UserSelectAll(TextBox& box) {
  if (!KeyTargetOk(box)) return;
  box.SetSelStart(0);
  box.SetSelLength(static_cast<int32_t>(box.Text().size()));
}

void Runtime::UserSliderTrackClick(Slider& slider, int32_t valueAtClick) {
  {
    HoldFlush hold(holdFlush_);
    if (!InputAllowed(slider)) return;
    const int64_t value = slider.Value();
    const int64_t step = std::max<int32_t>(1, slider.LargeChange());
    const int64_t at = valueAtClick;
    const int64_t next = at > value ? std::min(value + step, at) : std::max(value - step, at);
    slider.UserMoveTo(static_cast<int32_t>(next), false);
  }
  MaybeFlush();
}

}  // namespace sonvela::ui
