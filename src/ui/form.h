// Forms: the windows of the program. A program window derives from Form, declares its controls as
// members (containers before what they contain) and puts them into their design state in Design().
//
// Life cycle
//  - Load() (or Show() of a form that is not loaded) resets every control to its defaults, runs
//    Design(), creates the backend peers (hidden) and raises Load. The form becomes visible only
//    after Load has returned (then Resize, Activate, GotFocus). A new window handle is given on every
//    load; handles are unique within the runtime, never 0 and never 255.
//  - Show(ShowMode::Modal) returns once the form is unloaded or hidden; timers and posted callbacks
//    keep running meanwhile. It opens with the focus on the first tab stop, unless its Load put
//    the focus elsewhere.
//  - Unload() raises QueryUnload(cancel, kUnloadCode) and Unload(cancel); either can cancel. It is
//    safe from inside the form's own handlers: the form is unloaded at once (hidden, inert, timers
//    stopped, run-time array elements gone) and the peers are destroyed once the outermost handler
//    has returned. An unloaded form's controls are inert until the form is loaded again.
//  - Unloading the MDI main window asks it first (QueryUnload), then each loaded MDI child
//    (reason kUnloadMdiForm); any cancel keeps everything open. Then the children unload, then it.
//  - Sets on the form or its controls while it is not loaded are ignored.
//  - Large forms give their controls as data instead (AddControls, form_table.h); such controls
//    belong to the form and behave like member controls. Get<T>(name, index) and Array<T>(name)
//    find any control or control array of the form by name.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/backend.h"
#include "ui/control.h"
#include "ui/types.h"

namespace sonvela::ui {

class ControlArrayBase;
template <class T>
class ControlArray;
struct ControlRow;
class Menu;
class Runtime;
namespace detail {
class TableDesign;
}  // namespace detail

enum class FormKind : uint8_t { Plain, MdiMain, MdiChild, Dialog };

// How a caption that is an abbreviation ("LoShQ") is read out ("Low Shelving Q").
struct SpokenForm {
  std::string_view shown, spoken;
};
enum class ShowMode : uint8_t { Modeless, Modal };

class Form {
 public:
  Form(Runtime& rt, std::string name, FormKind kind = FormKind::Plain);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  Runtime& Rt() const { return rt_; }
  const std::string& Name() const { return name_; }
  FormKind Kind() const { return kind_; }
  bool Loaded() const { return loaded_; }
  bool Designing() const { return designing_; }
  bool Visible() const { return visible_; }
  bool IsModal() const { return modal_; }
  // The window handle of the current load; 0 while not loaded.
  int32_t Handle() const { return handle_; }

  void Load();
  void Show(ShowMode mode = ShowMode::Modeless);
  void Hide();
  bool Unload();  // false when QueryUnload or Unload cancelled (or the form was not loaded)

  // Properties. Left/Top/Width/Height are the outer window in twips (an MDI child: relative to the
  // main window's client area); ScaleWidth/ScaleHeight are the client area in twips.
  const std::string& Caption() const { return p_.caption; }
  void SetCaption(const std::string& v);
  double Left() const { return p_.left; }
  double Top() const { return p_.top; }
  double Width() const { return p_.width; }
  double Height() const { return p_.height; }
  void SetLeft(double v);
  void SetTop(double v);
  void SetWidth(double v);
  void SetHeight(double v);
  void Move(double left, double top, double width = std::numeric_limits<double>::quiet_NaN(),
            double height = std::numeric_limits<double>::quiet_NaN());
  double ScaleWidth() const;
  double ScaleHeight() const;
  // Sets the outer size so that the client area gets the given twips (used by the design step).
  void SetClientSizeTwips(double width, double height);
  uint32_t BackColor() const { return p_.backColor; }
  void SetBackColor(uint32_t v);
  int16_t WindowState() const { return p_.windowState; }
  void SetWindowState(int16_t v);  // Resize when it changes
  int16_t MousePointer() const { return p_.mousePointer; }
  void SetMousePointer(int16_t v);
  // The shape of the custom pointer (kPointerCustom); reported as Prop::MousePointer.
  const ui::Picture& MouseIcon() const { return p_.mouseIcon; }
  void SetMouseIcon(const ui::Picture& v);
  bool Enabled() const { return p_.enabled; }
  void SetEnabled(bool v);
  // 0 none, 1 fixed single, 2 sizable, 3 fixed dialog, 4 fixed tool window, 5 sizable tool window.
  int16_t BorderStyle() const { return p_.borderStyle; }
  void SetBorderStyle(int16_t v);
  bool MinButton() const { return p_.minButton; }
  void SetMinButton(bool v);
  bool MaxButton() const { return p_.maxButton; }
  void SetMaxButton(bool v);
  bool ControlBox() const { return p_.controlBox; }
  void SetControlBox(bool v);

  Control* ActiveControl() const { return activeControl_; }
  // Shows `menu`'s items as a popup menu at x, y (twips in the client area; NaN: at the mouse) and
  // blocks until an item is chosen or the menu dismissed; the chosen item's Click runs before it
  // returns. `menu` may be another form's; a choice is dropped when this form or the item's went
  // away while the menu was open.
  void PopupMenu(Menu& menu, double x = std::numeric_limits<double>::quiet_NaN(),
                 double y = std::numeric_limits<double>::quiet_NaN());
  void ZOrder(int16_t position = 0);
  void Refresh();
  // Readies a loaded window that is not shown yet so that its showing does less; changes nothing
  // that can be seen or read.
  void Prepare();
  // Builds the peers of a form that is not loaded, hidden and in its design state (over the peers
  // kept from its last load, if any, renewed as below), and readies them as Prepare does, so that
  // its next Load only raises Load. Meanwhile the form is not loaded to the program: sets are
  // ignored (its design state stays as built), no event is raised, nothing is asked when it goes
  // and nothing shows. Nothing while loaded or after End; an MDI child only while the MDI main
  // window is loaded.
  void BuildAhead();
  bool BuiltAhead() const { return ahead_; }
  // BuildAhead in steps (the design, each control's peer, the readying's steps), until it is done (true) or
  // the runtime's clock has reached `untilUs` (Runtime::NowUs; false, at least one step taken): the
  // next call goes on where this one stopped. A Load meanwhile makes the peers still missing, and
  // loads as on a window built ahead. False, with nothing done, when BuildAhead would do nothing.
  // Without `ready` the readying is left out (for a window loaded next, which its showing readies).
  bool BuildAheadUntil(int64_t untilUs, bool ready = true);
  // Builds ahead in the program's idle time (Runtime::PostIdle), at most Runtime::kIdleSliceUs a
  // piece (one step may run over). Nothing while built ahead or already under way; a form loaded
  // when its turn comes is left as it is.
  void BuildAheadInIdle();
  // Steps of a build ahead are done and more are left.
  bool BuildingAhead() const { return aheadStep_ != AheadStep::None; }
  // Drops what a build ahead made or began (and one queued in idle time), as if it had never been
  // built. Nothing while loaded.
  void DropBuiltAhead();
  // Keeps the peers from one load to the next: an unload hides the window and resets the controls
  // as always but leaves the peers standing, and later (BuildAheadInIdle), while the form is still not
  // loaded, builds it ahead over them: the design runs, each peer is told to show everything
  // afresh (PeerCommand::Renew) and they are readied. Each load starts as on fresh peers; only
  // their building is saved, and out of the opening. A load that comes first renews them itself.
  // An MDI child keeps no peers (its hidden window would still count in the MDI area): it is built
  // ahead on new ones. Not after End.
  void KeepBuilt(bool keep) { keepBuilt_ = keep; }
  // The spoken forms of the abbreviated captions the form shows: assistive technology reads a whole
  // caption found here as its spoken form wherever the caption names a control (ui/accessible_name.h);
  // the screen shows the caption. Kept across loads; the table must outlive the form.
  void SetSpokenForms(std::span<const SpokenForm> forms) { spokenForms_ = forms; }
  std::span<const SpokenForm> SpokenForms() const { return spokenForms_; }

  // Every control of the form, in creation order (run-time array elements included).
  const std::vector<Control*>& Controls() const { return controls_; }
  // The controls placed directly on the form (no container), in creation order.
  const std::vector<Control*>& TopLevel() const { return topLevel_; }
  // nullptr when there is none (index -1: a control that is no array element).
  Control* FindControl(const std::string& name, int16_t index = -1) const;

  // The control `name` (`index` for an array element) as a T. Throws std::out_of_range when there
  // is none and std::invalid_argument when it is another kind.
  template <class T>
  T& Get(const std::string& name, int16_t index = -1) const {
    Control& c = Lookup(name, index);
    if (auto* t = dynamic_cast<T*>(&c)) return *t;
    ThrowWrongKind(c, KindOf<T>());
  }
  // The control array `name` (member or table-built). Throws std::out_of_range when there is none
  // and std::invalid_argument when its elements are another kind.
  template <class T>
  ControlArray<T>& Array(const std::string& name) const {
    ControlArrayBase& a = LookupArray(name);
    if (auto* t = dynamic_cast<ControlArray<T>*>(&a)) return *t;
    ThrowWrongArrayKind(a, KindOf<T>());
  }

  // Creates one control per row, in row order, owned by the form (see form_table.h). Rows with an
  // index form control arrays by name, also across calls. Every load resets them and applies their
  // row again, before Design(). Throws FormTableError (row and property) for a row it cannot take;
  // the rows before it stay. Throws std::logic_error while the form is loaded.
  void AddControls(std::span<const ControlRow> rows);

  // Events.
  std::function<void()> OnLoad;
  std::function<void()> OnActivate;
  std::function<void()> OnGotFocus;
  std::function<void()> OnResize;
  std::function<void(int16_t& cancel, int16_t reason)> OnQueryUnload;
  std::function<void(int16_t& cancel)> OnUnload;

  FormPeer* Peer() const { return peer_.get(); }

 protected:
  // Puts every control into its design state (runs on every load, before Load).
  virtual void Design() {}

 private:
  friend class Control;
  friend class ControlArrayBase;
  friend class Runtime;
  friend class detail::TableDesign;
  template <class T>
  friend class ControlArray;

  // The controls and the array (if any) of one name.
  struct Named {
    std::vector<Control*> controls;  // in creation order
    ControlArrayBase* array = nullptr;
  };

  struct Props {
    std::string caption;
    double left = 0, top = 0, width = 4800, height = 3600;
    uint32_t backColor = kButtonFace;
    int16_t windowState = kStateNormal;
    int16_t mousePointer = kPointerDefault;
    ui::Picture mouseIcon;
    bool enabled = true;
    int16_t borderStyle = 2;
    bool minButton = true, maxButton = true, controlBox = true;
  };

  void RegisterControl(Control* c);
  void UnregisterControl(Control* c);
  void RegisterArray(ControlArrayBase* a);
  void UnregisterArray(ControlArrayBase* a);
  const Named* FindNamed(const std::string& name) const;
  Control& Lookup(const std::string& name, int16_t index) const;
  ControlArrayBase& LookupArray(const std::string& name) const;
  template <class T>
  static const char* KindOf() {
    if constexpr (requires { T::kKind; }) {
      return KindName(T::kKind);
    } else {
      return "the kind asked for";
    }
  }
  [[noreturn]] void ThrowWrongKind(const Control& c, const char* wanted) const;
  [[noreturn]] void ThrowWrongArrayKind(const ControlArrayBase& a, const char* wanted) const;
  bool Live() const { return loaded_ || designing_; }
  // Stores `value` and tells the peer when the form is live and the value differs; returns whether
  // it changed.
  template <class V>
  bool Set(V& field, const std::type_identity_t<V>& value, Prop prop) {
    const bool changed = detail::Assign(Live(), field, value);
    if (changed) Notify(prop);
    return changed;
  }
  void Notify(Prop what);
  // As Control::Raise: an event member names itself, a wrapper passes the name.
  void Raise(const std::function<void()>& handler);
  void Raise(const char* event, const std::function<void()>& handler);
  void ResetControls();
  // Resets the controls and runs the design, as every load begins.
  void ApplyDesign();
  void DropAhead();
  // The build ahead's steps after the design: the peers still missing, then (unless `ready` is
  // false) the readying; stops once `untilUs` is reached. True when built ahead.
  bool ContinueAhead(int64_t untilUs, bool ready);
  void ListPeersUnder(Control* container);
  // New peers for the state the design gave, or (renew) the peers kept from the last load
  // (KeepBuilt) told to show it afresh.
  void CreatePeers(bool renew);
  void CreateFormPeer(bool renew);
  void CreatePeerOf(Control& c, bool renew);
  void CreatePeersUnder(Control* container, bool renew);
  // Hands the peers under `container` (nullptr: the whole form) to the runtime for destruction,
  // contained controls before their container.
  void RetirePeersUnder(Control* container);
  // Unloads without asking anyone and without events (End, forced close of a modal form).
  void Teardown();
  // The unload steps after QueryUnload: Unload event, then Teardown. False when cancelled.
  bool UnloadAfterQuery();
  bool QueryUnload(int16_t reason);
  bool UnloadWithReason(int16_t reason);
  void SizeChanged(double oldClientW, double oldClientH);
  void SetVisibleInternal(bool v);

  Runtime& rt_;
  std::string name_;
  FormKind kind_;
  Props p_;
  // The client size the design asked for, applied again once the window exists.
  std::optional<std::pair<double, double>> designClient_;
  bool loaded_ = false;
  bool designing_ = false;
  bool visible_ = false;
  bool modal_ = false;
  bool unloading_ = false;
  bool inResize_ = false;
  bool shownThisLoad_ = false;
  bool ahead_ = false;      // peers built ahead (BuildAhead), not loaded
  // A build ahead in steps (BuildAheadUntil): where it stands, and the controls whose peers are
  // still to be made (or renewed), in the order CreatePeers takes them.
  enum class AheadStep { None, Peers, Ready };
  AheadStep aheadStep_ = AheadStep::None;
  bool aheadRenew_ = false;
  bool aheadQueued_ = false;  // a piece of idle work of BuildAheadInIdle is queued
  std::vector<Control*> aheadTodo_;
  size_t aheadNext_ = 0;
  size_t aheadReadied_ = 0;  // the readying's steps done (FormPeer::PrepareAheadStep)
  bool keepBuilt_ = false;  // peers kept between loads, built ahead again after each unload
  std::span<const SpokenForm> spokenForms_;
  bool kept_ = false;       // not loaded, the peers of the last load kept as they were left
  int32_t handle_ = 0;
  uint64_t loadSerial_ = 0;
  Control* activeControl_ = nullptr;
  std::vector<Control*> controls_;
  std::vector<Control*> topLevel_;
  std::vector<ControlArrayBase*> arrays_;
  std::unordered_map<std::string, Named> named_;
  std::unique_ptr<detail::TableDesign> table_;  // controls given as rows
  std::unique_ptr<FormPeer> peer_;
  // Expires with the form: a build ahead posted after an unload finds it gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sonvela::ui
