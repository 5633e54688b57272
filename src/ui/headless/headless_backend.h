// The headless backend: no widgets. Tests drive it with a virtual clock, scripted answers for every
// blocking dialog, and the runtime's User* input entry points.
//
//   HeadlessBackend hb;
//   Runtime rt(hb);
//   hb.QueueMsgBoxAnswer(MsgResult::No);
//   hb.Advance(2000);  // fires due timers in due order
//
// Nested loops: a scripted answer may carry a `during` callback that runs inside the dialog's
// nested loop before it answers (it may advance the clock, so timers fire there). A modal form runs
// the next queued modal script; the script must end by unloading (or hiding) the form, otherwise the
// backend unloads it and records an error. Every dialog shown is recorded in order.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/backend.h"
#include "ui/types.h"

namespace sonvela::ui {

class Form;
class Menu;
class Runtime;

struct MessageBoxRecord {
  std::string text;
  std::string title;
  MsgIcon icon = MsgIcon::None;
  MsgButtons buttons = MsgButtons::OK;
  std::string owner;  // the owner form's name, "" for none
  MsgResult answer = MsgResult::OK;
};

struct FileDialogRecord {
  bool save = false;
  std::string title;
  std::string filter;               // as given
  std::vector<FileFilter> filters;  // the same as description / pattern pairs
  int16_t filterIndex = 0;          // as given
  std::string initDir;
  std::string fileName;
  int32_t flags = 0;
  bool cancelled = false;
};

struct FileDialogAnswer {
  bool cancel = false;
  std::string path;  // the chosen full path when not cancelled
  std::function<void()> during;
  // The filter the user chose (1-based); unset keeps the requested FilterIndex. One outside the
  // filter list is a script error and keeps it too.
  std::optional<int16_t> filterIndex;
};

struct PopupRecord {
  std::string form;      // owner form
  std::string menu;      // the popup menu's name
  double x = 0, y = 0;   // as requested (NaN: at the mouse)
  std::vector<std::string> captions;  // visible items
  std::vector<bool> checked;
  std::vector<bool> enabled;
  std::string chosen;  // caption of the chosen item, "" when dismissed
};

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend();
  ~HeadlessBackend() override;

  Runtime& Rt() const;

  // ---- Virtual clock ------------------------------------------------------------------------
  int64_t Now() const { return now_; }
  // Runs posted callbacks, then fires due timers in due order while moving the clock up to
  // Now() + ms (a timer handler that sleeps moves it further; an overdue tick fires once).
  void Advance(int64_t ms);
  // Runs posted callbacks only (none while a device exchange waits: they are held), then the idle
  // ones (Runtime::PostIdle) one by one, each after what the one before posted.
  void RunPending();
  // Called as each control's peer is made (a form's window built, ahead or at its load): a test
  // gives that work its time on the clock here.
  void SetOnCreatePeer(std::function<void()> made) { onCreatePeer_ = std::move(made); }
  // The form peers recorded (SetRecordPeers) ready a window built ahead in `steps` steps
  // (FormPeer::PrepareStep), calling `step` with each one's number: a test gives each its time
  // on the clock there. 0 steps: in one, as any peer.
  void SetPrepareSteps(size_t steps, std::function<void(size_t)> step) {
    prepareSteps_ = steps;
    onPrepareStep_ = std::move(step);
  }
  // A device exchange's wait repaints here (PaintOnly); a test sees each pass, and may act in it as
  // the desktop or the user would meanwhile.
  void SetOnPaintOnly(std::function<void()> pass) { onPaintOnly_ = std::move(pass); }
  uint64_t PaintOnlyPasses() const { return paintOnlyPasses_; }

  // ---- Scripts ------------------------------------------------------------------------------
  void QueueMsgBoxAnswer(MsgResult answer, std::function<void()> during = {});
  // Answer when the queue is empty; unset means the box's first button (OK or Yes).
  void SetDefaultMsgBoxAnswer(std::optional<MsgResult> answer) { defaultMsg_ = answer; }
  const std::vector<MessageBoxRecord>& MessageBoxes() const { return msgRecords_; }

  void QueueFileDialogAnswer(FileDialogAnswer answer);
  void QueueFileDialogPath(const std::string& path) { QueueFileDialogAnswer({false, path, {}, {}}); }
  void QueueFileDialogCancel() { QueueFileDialogAnswer({true, "", {}, {}}); }
  const std::vector<FileDialogRecord>& FileDialogs() const { return fileRecords_; }  // default: cancel

  // Chooses the visible item with this caption ("" dismisses); default when empty: dismiss.
  void QueuePopupChoice(const std::string& caption, std::function<void()> during = {});
  void QueuePopupItem(Menu* item, std::function<void()> during = {});  // nullptr dismisses
  const std::vector<PopupRecord>& Popups() const { return popupRecords_; }

  void QueueModal(std::function<void(Form&)> script);
  size_t PendingModalScripts() const { return modalScripts_.size(); }

  // Script faults: a modal form left open, an answer that does not fit the box, ...
  const std::vector<std::string>& Errors() const { return errors_; }
  void ClearErrors() { errors_.clear(); }

  // ---- Environment --------------------------------------------------------------------------
  void SetScreenSizePx(int32_t width, int32_t height) { screenW_ = width, screenH_ = height; }
  void SetDpi(int32_t dpi) { dpi_ = dpi; }
  // Separator text the locale query reports; std::nullopt makes the query fail (0 characters).
  void SetLocaleDecimal(std::optional<std::string> separator) { decimal_ = std::move(separator); }
  void SetInstanceLockResult(bool onlyInstance) { onlyInstance_ = onlyInstance; }
  void SetWindowRectsFail(bool fail) { rectsFail_ = fail; }
  void SetCurrentDirectory(const std::string& dir) { cwd_ = dir; }
  bool ProgramHasEnded() const { return programEnded_; }
  // Optional recording peers: every peer creation, change and destruction is logged as
  // "create <name>", "<name> <Prop number>", "destroy <name>" (forms and controls alike;
  // array elements as name(index)).
  void SetRecordPeers(bool on) { recordPeers_ = on; }
  std::vector<std::string>& PeerLog() { return peerLog_; }
  // Text measurement (Label.AutoSize). The default metric ignores the font name: a character (a
  // UTF-8 code point) is 12 twips per point of font size wide (14 when bold), a line is 24 twips per
  // point high, 1 + the number of '\n' lines; a size that is not finite or outside 1..200 points
  // counts as 8.25. Setting a metric replaces it; an empty one restores the default.
  using TextMetric = std::function<void(const std::string& fontName, double fontSize, bool bold,
                                        const std::string& text, double& width, double& height)>;
  void SetTextMetric(TextMetric metric) { textMetric_ = std::move(metric); }

  // ---- Backend ------------------------------------------------------------------------------
  void Attach(Runtime& rt) override;
  std::unique_ptr<FormPeer> CreateFormPeer(Form& form) override;
  std::unique_ptr<ControlPeer> CreatePeer(Control& control) override;
  int64_t NowMs() override { return now_; }
  void Sleep(int32_t ms) override;
  void TimersChanged() override {}
  void PostedWork() override {}
  void IdleWork() override {}
  void PaintOnly() override;
  void RunModal(Form& form) override;
  MsgResult ShowMessageBox(const MessageBoxRequest& request) override;
  FileDialogResult ShowFileDialog(const FileDialogRequest& request) override;
  Menu* ShowPopupMenu(Form& owner, Menu& menu, double x, double y) override;
  int32_t ScreenWidthPx() override { return screenW_; }
  int32_t ScreenHeightPx() override { return screenH_; }
  int32_t LogicalDpi() override { return dpi_; }
  void FrameExtentPx(const Form& form, int32_t& extraW, int32_t& extraH) override;
  bool WindowRect(const Form& form, PixelRect& out) override;
  bool ClientRect(const Form& form, PixelRect& out) override;
  void TextExtentTwips(const std::string& fontName, double fontSize, bool bold, const std::string& text,
                       double& width, double& height) override;
  int32_t LocaleDecimalSeparator(std::string& out) override;
  std::string CurrentDirectory() override { return cwd_; }
  bool AcquireInstanceLock() override { return onlyInstance_; }
  void ProgramEnded() override { programEnded_ = true; }

 private:
  struct MsgAnswer {
    MsgResult answer;
    std::function<void()> during;
  };
  struct PopupAnswer {
    bool byItem = false;
    std::string caption;
    Menu* item = nullptr;
    std::function<void()> during;
  };

  Runtime* rt_ = nullptr;
  int64_t now_ = 0;
  std::deque<MsgAnswer> msgAnswers_;
  std::optional<MsgResult> defaultMsg_;
  std::vector<MessageBoxRecord> msgRecords_;
  std::deque<FileDialogAnswer> fileAnswers_;
  std::vector<FileDialogRecord> fileRecords_;
  std::deque<PopupAnswer> popupAnswers_;
  std::vector<PopupRecord> popupRecords_;
  std::deque<std::function<void(Form&)>> modalScripts_;
  std::vector<std::string> errors_;
  int32_t screenW_ = 1024, screenH_ = 768, dpi_ = 96;
  std::optional<std::string> decimal_ = std::string(".");
  bool onlyInstance_ = true;
  bool rectsFail_ = false;
  std::string cwd_;
  bool programEnded_ = false;
  bool recordPeers_ = false;
  size_t prepareSteps_ = 0;
  std::function<void(size_t)> onPrepareStep_;
  std::vector<std::string> peerLog_;
  TextMetric textMetric_;
  std::function<void()> onPaintOnly_;
  std::function<void()> onCreatePeer_;
  uint64_t paintOnlyPasses_ = 0;
};

}  // namespace sonvela::ui
