/*
 * Takes a window through design, load, show and unload, and keeps the registry of its controls and
 * the backend peers that display them. A load either applies the design and makes the peers, or
 * takes over what an earlier build ahead or a kept window left standing; an unload hands the peers
 * to the runtime or keeps them for the next load. Setters store into p_ and notify the peer, but
 * only while the form is loaded or designing. Handlers can hide or unload the form while they run,
 * so the steps after an event check loaded_ and visible_ again.
 */
#include "ui/form.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <utility>

#include "ui/control.h"
#include "ui/control_array.h"
#include "ui/controls.h"
#include "ui/form_table.h"
#include "ui/internal.h"
#include "ui/runtime.h"

namespace sonvela::ui {

Form::Form(Runtime& rt, std::string name, FormKind kind)
    : rt_(rt), name_(std::move(name)), kind_(kind) {
  // The derived form's members do not exist yet at this point, so the runtime receives a form
  // without controls.
  rt_.RegisterForm(this);
}

// The resets are spelled out because implicit destruction runs against declaration order and would
// take peer_ before table_.
Form::~Form() {
  // The derived form's member controls are gone already; its table-built ones go now, then what
  // still refers to this form.
  table_.reset();
  rt_.DropRetiredOf(this);
  peer_.reset();
  rt_.UnregisterForm(this);
}

namespace {

// Removes `item`, searching from the back: controls mostly go in reverse creation order.
template <class T>
void EraseLast(std::vector<T*>& list, T* item) {
  auto it = std::find(list.rbegin(), list.rend(), item);
  // A reverse iterator's base() is the element after it, hence the step on. In [a, b, c] with b
  // found, it.base() points at c, while std::next(it).base() points at b.
  if (it != list.rend()) list.erase(std::next(it).base());
}

}  // namespace

// The entry is filed under the name the control has now, and UnregisterControl looks it up by name
// again, so the name must not change in between.
void Form::RegisterControl(Control* c) {
  controls_.push_back(c);
  named_[c->Name()].controls.push_back(c);
}

void Form::UnregisterControl(Control* c) {
  c->LeaveSiblings();
  EraseLast(controls_, c);
  auto it = named_.find(c->Name());
  if (it != named_.end()) {
    EraseLast(it->second.controls, c);
    // The entry stays while an array of that name is registered, even one without elements, so
    // that LookupArray still finds it.
    if (it->second.controls.empty() && it->second.array == nullptr) named_.erase(it);
  }
  // Otherwise ActiveControl() would return a dangling pointer.
  if (activeControl_ == c) activeControl_ = nullptr;
}

void Form::RegisterArray(ControlArrayBase* a) {
  arrays_.push_back(a);
  Named& n = named_[a->Name()];
  // The first array of a name is the one lookups find; a later one of the same name is listed in
  // arrays_ only.
  if (n.array == nullptr) n.array = a;
}

void Form::UnregisterArray(ControlArrayBase* a) {
  EraseLast(arrays_, a);
  auto it = named_.find(a->Name());
  // An array that is not the one filed under its name leaves the entry alone.
  if (it == named_.end() || it->second.array != a) return;
  it->second.array = nullptr;
  if (it->second.controls.empty()) named_.erase(it);
}

const Form::Named* Form::FindNamed(const std::string& name) const {
  auto it = named_.find(name);
  return it != named_.end() ? &it->second : nullptr;
}

void Form::Notify(Prop what) {
  // During a first design there is no peer yet; it is created afterwards from the finished form,
  // so nothing is lost.
  if (peer_) peer_->Changed(what);
}

// The event's name is found by comparing addresses, so callers must pass the member itself. A copy
// of OnLoad would be raised with an empty name.
void Form::Raise(const std::function<void()>& handler) {
  const char* event = &handler == &OnLoad       ? "Load"
                      : &handler == &OnActivate  ? "Activate"
                      : &handler == &OnGotFocus  ? "GotFocus"
                      : &handler == &OnResize    ? "Resize"
                                                 : "";
  Raise(event, handler);
}

void Form::Raise(const char* event, const std::function<void()>& handler) {
  if (!handler || !loaded_ || designing_) return;
  // The copy keeps the running function alive if the handler assigns to or clears its own event
  // member.
  std::function<void()> copy = handler;
  rt_.Dispatch(copy, {event, nullptr, this});
}

Control* Form::FindControl(const std::string& name, int16_t index) const {
  const Named* n = FindNamed(name);
  if (n == nullptr) return nullptr;
  // An array is asked first for an index of 0 or more; if it has no such element, the search goes
  // on through the controls of that name. Index -1 skips the array.
  if (index >= 0 && n->array != nullptr) {
    if (Control* c = n->array->Element(index)) return c;
  }
  for (Control* c : n->controls) {
    if (c->Index() == index) return c;
  }
  return nullptr;
}

Control& Form::Lookup(const std::string& name, int16_t index) const {
  if (Control* c = FindControl(name, index)) return *c;
  // Tells the failures apart: an unknown name, a name that needs an index, and an index with no
  // element, which reads like "Btn(7) does not exist".
  if (FindNamed(name) == nullptr) throw std::out_of_range(name_ + " has no control " + name);
  throw std::out_of_range(name_ + ": " + name +
                          (index < 0 ? " is a control array" : "(" + std::to_string(index) + ") does not exist"));
}

ControlArrayBase& Form::LookupArray(const std::string& name) const {
  const Named* n = FindNamed(name);
  if (n == nullptr || n->array == nullptr) throw std::out_of_range(name_ + " has no control array " + name);
  return *n->array;
}

void Form::ThrowWrongKind(const Control& c, const char* wanted) const {
  const std::string shown = c.Index() < 0 ? c.Name() : c.Name() + "(" + std::to_string(c.Index()) + ")";
  throw std::invalid_argument(name_ + ": " + shown + " is of kind " + KindName(c.Kind()) + ", not " + wanted);
}

void Form::ThrowWrongArrayKind(const ControlArrayBase& a, const char* wanted) const {
  throw std::invalid_argument(name_ + ": " + a.Name() + " is an array of " + KindName(a.ElementKind()) +
                              ", not " + wanted);
}

void Form::ResetControls() {
  // Run-time elements go first, so the loop below resets only the controls that remain.
  for (ControlArrayBase* a : arrays_) a->DropRuntimeElements();
  for (Control* c : controls_) c->ResetAll();
  activeControl_ = nullptr;
}

void Form::CreatePeers(bool renew) {
  CreateFormPeer(renew);
  CreatePeersUnder(nullptr, renew);
}

void Form::CreateFormPeer(bool renew) {
  if (!renew) {
    peer_ = rt_.GetBackend().CreateFormPeer(*this);
  } else if (peer_) {
    peer_->Do(PeerCommand::Renew);
  }
  // The design asked for a client size before the window existed; what its frame adds is known
  // only now.
  if (designClient_) {
    // designing_ lets Move through on a form that is only being built ahead, and keeps the
    // correction from raising Resize.
    FlagScope designing(designing_, true);
    SetClientSizeTwips(designClient_->first, designClient_->second);
  }
}

void Form::CreatePeerOf(Control& c, bool renew) {
  if (!renew) {
    c.peer_ = rt_.GetBackend().CreatePeer(c);
  } else if (c.peer_) {
    c.peer_->Do(PeerCommand::Renew);
  }
}

// Lists each container directly before its contents, the order CreatePeersUnder follows: a frame F
// holding A and B, then a control C, gives F, A, B, C.
void Form::ListPeersUnder(Control* container) {
  for (Control* c : container != nullptr ? container->Children() : topLevel_) {
    aheadTodo_.push_back(c);
    if (c->IsContainer()) ListPeersUnder(c);
  }
}

void Form::CreatePeersUnder(Control* container, bool renew) {
  // Copy: creating a peer must not be disturbed by the list changing.
  std::vector<Control*> list = container != nullptr ? container->Children() : topLevel_;
  for (Control* c : list) {
    CreatePeerOf(*c, renew);
    if (c->IsContainer()) CreatePeersUnder(c, renew);
  }
}

void Form::RetirePeersUnder(Control* container) {
  const std::vector<Control*>& list = container != nullptr ? container->Children() : topLevel_;
  // Runs backwards and descends first, so contained peers are retired before their container's.
  // Moving the pointer out leaves peer_ null, which marks the control as having no peer.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    RetirePeersUnder(*it);
    if ((*it)->peer_) rt_.Retire(*this, std::move((*it)->peer_));
  }
}

void Form::AddControls(std::span<const ControlRow> rows) {
  if (Live()) throw std::logic_error(name_ + ": controls can only be added while it is not loaded");
  // A state built ahead lacks the new rows, so it is dropped and the next load runs the design
  // again.
  DropAhead();
  if (!table_) table_ = std::make_unique<detail::TableDesign>(*this);
  table_->Add(rows);
}

// The table's rows are applied before Design(), so Design() can override them. designClient_ is
// cleared first, or a size asked for by an earlier design would be applied again.
void Form::ApplyDesign() {
  ResetControls();
  p_ = Props{};
  designClient_.reset();
  FlagScope designing(designing_, true);
  if (table_) table_->Apply();
  Design();
}

void Form::Load() {
  if (loaded_ || rt_.Ended()) return;
  // A build ahead cut short is finished, readied as one built whole: the design state it started
  // from is still there.
  if (aheadStep_ != AheadStep::None) ContinueAhead(std::numeric_limits<int64_t>::max(), true);
  // Built ahead, the form is in its design state already: nothing could set it since.
  const bool ahead = std::exchange(ahead_, false);
  const bool kept = std::exchange(kept_, false);
  if (!ahead) ApplyDesign();
  loaded_ = true;
  shownThisLoad_ = false;
  handle_ = rt_.NewHandle();
  ++loadSerial_;
  // Three cases: built ahead needs no peers, kept peers are renewed, and otherwise new ones are
  // created. A build ahead over kept peers has already cleared kept_.
  if (kept || !ahead) CreatePeers(kept);
  for (Control* c : controls_) c->FormLoaded();
  // Comes last because the handler may unload the form again; Show checks for that.
  Raise(OnLoad);
}

void Form::BuildAhead() { BuildAheadUntil(std::numeric_limits<int64_t>::max()); }

bool Form::BuildAheadUntil(int64_t untilUs, bool ready) {
  if (loaded_ || ahead_ || rt_.Ended()) return ahead_ && !loaded_;
  if (aheadStep_ == AheadStep::None) {
    if (kind_ == FormKind::MdiChild && rt_.MdiMain() == nullptr) return false;
    ApplyDesign();
    // Remembered in a member because the build may spread over several calls, which must all renew
    // or all create.
    aheadRenew_ = std::exchange(kept_, false);
    CreateFormPeer(aheadRenew_);
    aheadTodo_.clear();
    aheadNext_ = 0;
    ListPeersUnder(nullptr);
    aheadStep_ = AheadStep::Peers;
    if (rt_.NowUs() >= untilUs) return false;
  }
  return ContinueAhead(untilUs, ready);
}

bool Form::ContinueAhead(int64_t untilUs, bool ready) {
  // The clock is read after each peer, so every call makes progress. With three controls and a
  // deadline already past, the first two calls make one peer each and return false; the third
  // makes the last peer and moves on to the readying.
  while (aheadNext_ < aheadTodo_.size()) {
    CreatePeerOf(*aheadTodo_[aheadNext_++], aheadRenew_);
    if (aheadNext_ < aheadTodo_.size() && rt_.NowUs() >= untilUs) return false;
  }
  if (aheadStep_ == AheadStep::Peers) {
    aheadStep_ = AheadStep::Ready;
    aheadTodo_.clear();
    aheadTodo_.shrink_to_fit();
    aheadNext_ = 0;
    aheadReadied_ = 0;
    if (ready && rt_.NowUs() >= untilUs) return false;
  }
  // The first window a process readies pays what the toolkit does once (fonts, glyphs, styles):
  // in steps, so that none of it holds a paint or an input pending for long.
  while (ready && peer_ && peer_->PrepareAheadStep(aheadReadied_++)) {
    if (rt_.NowUs() >= untilUs) return false;
  }
  aheadStep_ = AheadStep::None;
  aheadReadied_ = 0;
  ahead_ = true;
  return true;
}

void Form::BuildAheadInIdle() {
  // A form still loaded (it is closing) is built once its turn comes, if it is unloaded by then.
  if (ahead_ || aheadQueued_ || rt_.Ended()) return;
  aheadQueued_ = true;
  std::weak_ptr<bool> alive = alive_;
  // The callback may outlive the form, so it must test alive before it touches any member.
  // Clearing aheadQueued_ is how a queued piece is called off.
  rt_.PostIdle([this, alive] {
    // Gone, or dropped (DropBuiltAhead) since.
    if (alive.expired() || !aheadQueued_) return;
    aheadQueued_ = false;
    // Queues another piece only if steps are left. A build that could not start, such as an MDI
    // child without its main window, also returns false but must not queue itself forever.
    if (!BuildAheadUntil(rt_.NowUs() + Runtime::kIdleSliceUs) && BuildingAhead()) BuildAheadInIdle();
  });
}

void Form::DropBuiltAhead() {
  if (loaded_) return;
  aheadQueued_ = false;
  DropAhead();
}

void Form::DropAhead() {
  const bool ahead = std::exchange(ahead_, false);
  const bool partial = std::exchange(aheadStep_, AheadStep::None) != AheadStep::None;
  aheadTodo_.clear();
  aheadNext_ = 0;
  aheadReadied_ = 0;
  // The exchange stands first so that kept_ is cleared on each path. With nothing kept, built or
  // begun, there are no peers to retire.
  if (!std::exchange(kept_, false) && !ahead && !partial) return;
  RetirePeersUnder(nullptr);
  for (Control* c : controls_) c->ResetAll();
  if (peer_) rt_.Retire(*this, std::move(peer_));
  p_ = Props{};
  rt_.MaybeFlush();
}

void Form::Show(ShowMode mode) {
  if (rt_.Ended()) return;
  if (!loaded_) {
    Load();
    if (!loaded_) return;  // unloaded by its own Load
  }
  if (mode == ShowMode::Modal && visible_) {
    throw std::logic_error(name_ + ": form already displayed; can't show modally");
  }
  // The window takes its modality before it appears; a showing that ends up not run modal (its
  // handlers hid it, or one threw) leaves it modeless again.
  struct ModalPending {
    Form& f;
    bool pending = false;
    ~ModalPending() {
      if (pending && f.peer_) f.peer_->Do(PeerCommand::ModalDropped);
    }
  } modalPending{*this};
  if (mode == ShowMode::Modal && !visible_ && peer_) {
    peer_->Do(PeerCommand::ShowModal);
    modalPending.pending = true;
  }
  if (!visible_) SetVisibleInternal(true);
  // The Resize raised by the first showing may have hidden or unloaded the form.
  if (!loaded_ || !visible_) return;
  rt_.Activate(this);
  if (mode == ShowMode::Modal && loaded_ && visible_) {
    modal_ = true;
    rt_.modalStack_.push_back(this);
    struct Pop {
      Form& f;
      ~Pop() {
        auto& st = f.rt_.modalStack_;
        // Removes the form by value, because it need not be on top of the stack when this runs,
        // also when an exception unwinds.
        st.erase(std::remove(st.begin(), st.end(), &f), st.end());
        f.modal_ = false;
      }
    } pop{*this};
    // A dialog opens with the focus on its first stop, so keys act in it from the start.
    if (activeControl_ == nullptr) rt_.TabFocus(*this, false);
    // From here the form does run modal, so the guard must not report the modality as dropped.
    modalPending.pending = false;
    rt_.RunModal(*this);
  }
}

void Form::SetVisibleInternal(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  Notify(Prop::Visible);
  if (v) {
    rt_.activation_.push_back(this);
    // Resize is raised at the first showing of each load only; hiding and showing again raises
    // none.
    if (!shownThisLoad_) {
      shownThisLoad_ = true;
      if (!inResize_) {
        FlagScope resizing(inResize_, true);
        Raise(OnResize);
      }
    }
  } else {
    rt_.WithdrawForm(this);
  }
}

void Form::Hide() {
  if (!loaded_) return;
  SetVisibleInternal(false);
}

bool Form::QueryUnload(int16_t reason) {
  int16_t cancel = 0;
  if (OnQueryUnload) {
    auto handler = OnQueryUnload;
    // The lambda fits a handler with arguments to Raise's plain signature. cancel is captured by
    // reference and read right after; any value but 0 cancels.
    Raise("QueryUnload", [&] { handler(cancel, reason); });
  }
  return cancel == 0 && !rt_.Ended();
}

bool Form::UnloadAfterQuery() {
  if (!loaded_) return true;
  int16_t cancel = 0;
  if (OnUnload) {
    auto handler = OnUnload;
    Raise("Unload", [&] { handler(cancel); });
  }
  // A handler that ended the program counts as done, and its cancel is not looked at.
  if (rt_.Ended()) return true;
  if (cancel != 0) return false;
  Teardown();
  return true;
}

bool Form::Unload() {
  const bool done = UnloadWithReason(kUnloadCode);
  // Comes after UnloadWithReason has returned, when its unloading_ flags are already restored.
  rt_.MaybeFlush();
  return done;
}

bool Form::UnloadWithReason(int16_t reason) {
  // unloading_ blocks re-entry: Unload called from the form's own QueryUnload or Unload handler
  // returns false.
  if (!loaded_ || unloading_ || rt_.Ended()) return false;
  FlagScope unloading(unloading_, true);
  if (kind_ != FormKind::MdiMain) {
    if (!QueryUnload(reason)) return false;
    return UnloadAfterQuery();
  }
  // The MDI main window: ask it, then every child; unload the children, then it.
  if (!QueryUnload(reason)) return false;
  // Collected up front, because handlers may change the runtime's list of forms while the children
  // are asked.
  std::vector<Form*> children;
  for (Form* f : rt_.Forms()) {
    if (f->kind_ == FormKind::MdiChild && f->loaded_) children.push_back(f);
  }
  std::vector<std::unique_ptr<FlagScope>> childFlags;
  // Marks each child as unloading until this function returns, so a handler cannot unload one
  // separately in the middle.
  for (Form* f : children) childFlags.push_back(std::make_unique<FlagScope>(f->unloading_, true));
  // All children are asked before the first one unloads, so a cancel here leaves them all loaded.
  for (Form* f : children) {
    if (f->loaded_ && !f->QueryUnload(kUnloadMdiForm)) return false;
  }
  for (Form* f : children) {
    if (f->loaded_ && !f->UnloadAfterQuery()) return false;
  }
  return UnloadAfterQuery();
}

void Form::Teardown() {
  if (!loaded_) return;
  // Cleared first: from here Raise drops the form's events and setters are ignored.
  loaded_ = false;
  if (visible_) {
    visible_ = false;
    Notify(Prop::Visible);  // hidden at once; the peer itself goes later
  }
  rt_.WithdrawForm(this);
  for (ControlArrayBase* a : arrays_) a->DropRuntimeElements();
  // A hidden MDI child's window would stay in the MDI area and still count towards its scroll
  // range: its peers go, and it is built ahead on new ones.
  kept_ = keepBuilt_ && peer_ && kind_ != FormKind::MdiChild && !rt_.Ended();
  if (!kept_) RetirePeersUnder(nullptr);
  for (Control* c : controls_) c->ResetAll();
  if (peer_ && !kept_) rt_.Retire(*this, std::move(peer_));
  // Set without notifying, so a kept window hears of its new values only when it is renewed.
  p_ = Props{};
  handle_ = 0;
  activeControl_ = nullptr;
  shownThisLoad_ = false;
  if (keepBuilt_) BuildAheadInIdle();
}

// ---- Properties ------------------------------------------------------------------------------

void Form::SetCaption(const std::string& v) { Set(p_.caption, v, Prop::Caption); }
void Form::SetBackColor(uint32_t v) { Set(p_.backColor, v, Prop::BackColor); }
void Form::SetMousePointer(int16_t v) { Set(p_.mousePointer, v, Prop::MousePointer); }
// Shares Prop::MousePointer with the pointer's shape, so the peer has to read both values on that
// notice.
void Form::SetMouseIcon(const ui::Picture& v) { Set(p_.mouseIcon, v, Prop::MousePointer); }
void Form::SetBorderStyle(int16_t v) { Set(p_.borderStyle, v, Prop::Style); }
void Form::SetMinButton(bool v) { Set(p_.minButton, v, Prop::Style); }
void Form::SetMaxButton(bool v) { Set(p_.maxButton, v, Prop::Style); }
void Form::SetControlBox(bool v) { Set(p_.controlBox, v, Prop::Style); }

void Form::SetEnabled(bool v) { Set(p_.enabled, v, Prop::Enabled); }

// Position and size setters all go through Move, which keeps the change check, the notice and
// Resize in one place.
void Form::SetLeft(double v) { Move(v, p_.top); }
void Form::SetTop(double v) { Move(p_.left, v); }
void Form::SetWidth(double v) { Move(p_.left, p_.top, v); }
void Form::SetHeight(double v) { Move(p_.left, p_.top, p_.width, v); }

void Form::Move(double left, double top, double width, double height) {
  if (!Live()) return;
  const Props before = p_;
  // Measured before p_ changes, since the client size is derived from it.
  const double oldW = ScaleWidth(), oldH = ScaleHeight();
  // NaN means "leave as it is" and is never stored.
  if (!std::isnan(left)) p_.left = left;
  if (!std::isnan(top)) p_.top = top;
  if (!std::isnan(width)) p_.width = width;
  if (!std::isnan(height)) p_.height = height;
  if (before.left == p_.left && before.top == p_.top && before.width == p_.width &&
      before.height == p_.height) {
    return;
  }
  Notify(Prop::Geometry);
  SizeChanged(oldW, oldH);
}

void Form::SizeChanged(double oldClientW, double oldClientH) {
  if (!loaded_ || designing_ || inResize_) return;
  // A pure move leaves the client area as it was and raises no Resize.
  if (ScaleWidth() == oldClientW && ScaleHeight() == oldClientH) return;
  // A Resize handler that sets the size again gets no nested Resize: no loop.
  FlagScope resizing(inResize_, true);
  Raise(OnResize);
}

double Form::ScaleWidth() const {
  int32_t ew = 0, eh = 0;
  rt_.GetBackend().FrameExtentPx(*this, ew, eh);
  // The outer width less the frame: 4800 twips with an 8 pixel frame at 15 twips per pixel gives
  // 4800 - 120 = 4680. A window smaller than its frame gives 0, not a negative size.
  return std::max(0.0, p_.width - ew * rt_.TwipsPerPixelX());
}

double Form::ScaleHeight() const {
  int32_t ew = 0, eh = 0;
  rt_.GetBackend().FrameExtentPx(*this, ew, eh);
  return std::max(0.0, p_.height - eh * rt_.TwipsPerPixelY());
}

void Form::SetClientSizeTwips(double width, double height) {
  if (designing_) designClient_.emplace(width, height);
  int32_t ew = 0, eh = 0;
  rt_.GetBackend().FrameExtentPx(*this, ew, eh);
  // The reverse of ScaleWidth and ScaleHeight: 4680 twips of client width plus 8 * 15 of frame
  // gives an outer width of 4800.
  Move(p_.left, p_.top, width + ew * rt_.TwipsPerPixelX(), height + eh * rt_.TwipsPerPixelY());
}

void Form::SetWindowState(int16_t v) {
  // Set comes first in the condition, so the state is stored and the peer told even where Resize
  // is held back.
  if (!Set(p_.windowState, v, Prop::WindowState) || !loaded_ || designing_ || inResize_) return;
  FlagScope resizing(inResize_, true);
  Raise(OnResize);
}

void Form::PopupMenu(Menu& menu, double x, double y) {
  if (!loaded_ || rt_.Ended()) return;
  Menu* chosen = rt_.ShowPopup(*this, menu, x, y);
  // Nothing acts for a form that went away while its popup was open, nor for an item of one.
  if (chosen != nullptr && loaded_ && chosen->Owner().Loaded() && chosen->EffectivelyEnabled()) {
    chosen->Raise(chosen->OnClick);
  }
}

void Form::ZOrder(int16_t /*position*/) {
  if (loaded_) Notify(Prop::ZOrder);
}

void Form::Refresh() {
  if (loaded_ && peer_) peer_->Do(PeerCommand::Refresh);
}

void Form::Prepare() {
  // Also works on a form built ahead, which has peers although it is not loaded.
  if ((loaded_ || ahead_) && !visible_ && peer_) peer_->Do(PeerCommand::Prepare);
}

}  // namespace sonvela::ui
