#include "link_windows/frm_search_net.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "editor/editor_form.h"
#include "editor/editor_window.h"
#include "editor/family_editors.h"
#include "link/device_open.h"
#include "link_windows/editors_ahead.h"
#include "shell/device_notices.h"
#include "shell/device_types.h"
#include "shell/state.h"

namespace sonvela {
namespace {

constexpr const char* kSearching = "Please wait, searching device......";
constexpr const char* kLoading = "Please wait, loading controls ......";
constexpr const char* kReconnectQuestion = "Do you want to connect this device, are you sure ? ";
constexpr const char* kReconnectTitle = "Connect device";
constexpr const char* kAlreadyOpen = "The window is already open";
constexpr const char* kAlreadyOpenTitle = "Edit window";
constexpr double kColumnWidth = 2985;
constexpr double kRowPoints = 7.0;  // the rows' font
// What readying a built editor for its showing takes at most (drawing its first frame included);
// with less of the pause left it would lengthen the wait instead of shortening it.
constexpr int64_t kReadyRoomMs = 20;
// What readying a loaded editor takes against its load, on the same machine at the same moment (on
// X, 21-24 ms against 3.5-4.7 ms). Readying costs more work than the showing's own first paint
// would, and is only worth it in time the pause would otherwise wait away.
constexpr int64_t kReadyPerLoad = 6;

// Whether the slot has an editor open that shows its device off-line (of either family: the device
// may have come back as another model).
bool ShownOffline(const Shared& s, SlotId slot) {
    return std::any_of(kFamilyLayouts.begin(), kFamilyLayouts.end(), [&](const FamilyLayout* family) {
        const EditorForm* f = FoundEditorOf(s, *family, slot);
        return f != nullptr && f->Loaded() && f->ShownOffline();
    });
}

// Shows an editor window; true when it opened (its load may have unloaded it). Its load leaves no
// control focused (the window was not shown yet): it opens with the focus where a first Tab puts it,
// so that keys and assistive technology find its first control.
bool ShowEditorWindow(ui::Form& editor) {
    editor.Show();
    if (!editor.Loaded()) return false;
    ui::Runtime& rt = editor.Rt();
    if (rt.ActiveForm() == &editor && editor.ActiveControl() == nullptr) {
        rt.UserKeyStroke(ui::kKeyTab);
    }
    return editor.Loaded();
}

// Room kept at the pause's end for the second hello to leave on time.
constexpr int64_t kHelloRoomUs = 2'000;
// What a window's load is taken to cost before one has been timed.
constexpr int64_t kFirstLoadGuessUs = 10'000;

// The slot's editor, built and loaded unseen during the pause between the hellos so that only its
// showing is left once the device has taken the second. The work is done in steps checked against
// the pause's end, the windows repainting between them; what is left by then (the rest of the
// build, the load) is done by the showing, after the second hello. Its load leaves the marks of an
// open editor in Shared (MarkEditorOpen) to the taking. A window that is not taken goes again
// unseen: unloaded without the closing question (it was never open), and destroyed when the build
// made it.
class EarlyEditor {
public:
    // `loadUs`: what the last load of an editor took, kept by the list (0: none timed yet).
    EarlyEditor(Shared& s, SlotId slot, int64_t& loadUs) : s_(s), slot_(slot), loadUs_(loadUs) {}
    ~EarlyEditor() {
        try {
            Discard();
        } catch (...) {
            // Only an unseen window is lost; a later double-click builds it afresh.
        }
    }
    EarlyEditor(const EarlyEditor&) = delete;
    EarlyEditor& operator=(const EarlyEditor&) = delete;

    // Builds the window until `deadlineUs` (Runtime::NowUs), and loads it when what is left of the
    // pause holds a load twice over; a window already loaded is left to the usual showing. Throws
    // what the load throws.
    void Build(ui::Runtime& rt, int64_t deadlineUs) {
        loadedInPause_ = false;
        type_ = s_.Slot(slot_).DevType;
        family_ = &TypeOf(s_, slot_).Family;
        const bool made = FoundEditorOf(s_, *family_, slot_) != nullptr;
        EditorForm* editor = EditorOf(s_, slot_);
        if (editor == nullptr || editor->Loaded()) return;
        editor_ = editor;
        fresh_ = !made;
        const int64_t buildUntil = deadlineUs - kHelloRoomUs;
        for (;;) {
            const int64_t now = rt.NowUs();
            if (now >= buildUntil) return;
            if (editor->BuildAheadUntil(std::min(buildUntil, now + kPaintSliceUs), false)) break;
            if (!editor->BuildingAhead()) return;
            rt.PaintWhileWaiting();
        }
        const int64_t expected = loadUs_ > 0 ? loadUs_ : kFirstLoadGuessUs;
        const int64_t from = rt.NowUs();
        if (buildUntil - from < 2 * expected) return;
        editor->LoadUnseen();
        loadUs_ = rt.NowUs() - from;
        loadedInPause_ = true;
    }

    // Does for the window loaded in this pause, still unseen, what its showing would otherwise do
    // first, when what is left of the pause until `deadlineUs` holds it: a load that took long says
    // the machine is busy, where readying would outlast the pause, delaying the second hello, and
    // cost more than the showing's own paint.
    void Ready(ui::Runtime& rt, int64_t deadlineUs) {
        if (editor_ == nullptr || !editor_->Loaded() || !loadedInPause_) return;
        const int64_t room = std::max(kReadyRoomMs * 1'000, kReadyPerLoad * loadUs_);
        if (deadlineUs - rt.NowUs() >= room) editor_->Prepare();
    }

    // The built window, marked open in Shared, to be shown; nullptr when none was loaded (the
    // showing loads the slot's window, finishing what was built of it) or the device's type has
    // changed since, which wants a fresh load (the window discarded).
    ui::Form* Take() {
        if (editor_ == nullptr) return nullptr;
        if (s_.Slot(slot_).DevType != type_) {
            Discard();
            return nullptr;
        }
        if (!editor_->Loaded()) {
            editor_ = nullptr;
            return nullptr;
        }
        MarkEditorOpen(s_, slot_, *editor_);
        return std::exchange(editor_, nullptr);
    }

    // For a device that did not take the hellos: the window goes as Discard has it, and what was
    // built ahead of the slot's windows goes too: none is kept built for a device now off-line.
    void Drop() {
        Discard();
        for (const FamilyLayout* family : kFamilyLayouts) {
            if (EditorForm* f = FoundEditorOf(s_, *family, slot_)) f->DropBuiltAhead();
        }
    }

    void Discard() {
        EditorForm* editor = std::exchange(editor_, nullptr);
        if (editor == nullptr) return;
        if (editor->Loaded()) {
            auto ask = std::exchange(editor->OnQueryUnload, nullptr);
            struct Back {
                ui::Form& f;
                decltype(ask)& a;
                ~Back() { f.OnQueryUnload = std::move(a); }
            } back{*editor, ask};
            editor->Unload();
        }
        if (!fresh_) return;
        if (FamilyEditors* editors = EditorsOf(s_, *family_)) editors->DiscardEditor(slot_);
    }

private:
    Shared& s_;
    const SlotId slot_;
    int64_t& loadUs_;
    EditorForm* editor_ = nullptr;
    bool loadedInPause_ = false;  // editor_ was loaded in this pause; loadUs_ is what that took
    bool fresh_ = false;
    const FamilyLayout* family_ = &kFamilyStd;  // whose window Build made
    int16_t type_ = 0;
};

}  // namespace

FrmSearchNet::FrmSearchNet(ui::Runtime& rt, Shared& s)
    : ui::Form(rt, "FrmSearchNet", ui::FormKind::MdiChild),
      s_(s),
      pace_{[this] { return Rt().NowUs(); }, [this] { Rt().PaintWhileWaiting(); },
            [this](int64_t us) { Rt().SleepUs(us); }} {
    OnLoad = [this] { Form_Load(); };
    OnActivate = [this] { Form_Activate(); };
    OnQueryUnload = [this](int16_t& cancel, int16_t reason) { Form_QueryUnload(cancel, reason); };
    RefreshTimer.OnTimer = [this] { RefreshTimer_Timer(); };
    DeviceGrid.OnDblClick = [this] { DeviceGrid_DblClick(); };
    DeviceGrid.OnRowColChange = [this] {
        if (OnRowChosen) OnRowChosen();
    };
}

void FrmSearchNet::Form_Activate() { TakeKeysIfIdle(); }

void FrmSearchNet::TakeKeysIfIdle() {
    if (!Loaded() || Rt().ActiveForm() != this) return;
    if (ActiveControl() == nullptr && DeviceGrid.FocusInSight() && DeviceGrid.EffectivelyEnabled()) DeviceGrid.SetFocus();
}

void FrmSearchNet::Design() {
    SetCaption("Device List");
    SetBorderStyle(3);
    SetMinButton(false);
    SetMaxButton(false);
    SetBackColor(0xE0E0E0);
    SetClientSizeTwips(3210, 8700);
    DeviceGrid.Move(120, 360, 2985, 7695);
    DeviceGrid.SetToolTipText("Double Click to edit parameters");
    DeviceGrid.SetAccessibleName("Device List");  // the tip, its description, says only what the mouse does
    // The widest row ("IP:" and an address of 15 characters, model, "Off-line") fits the column.
    DeviceGrid.SetFontSize(kRowPoints);
    DeviceGrid.SetFixedRows(0);
    DeviceGrid.SetFixedCols(0);
    // Without headings the list starts on its first device, where the keys expect it.
    DeviceGrid.SetRow(0);
    DeviceGrid.SetCol(0);
    SearchingLabel.Move(120, 8160, 2955, 255);
    SearchingLabel.SetCaption(kSearching);
    SearchingLabel.SetBackStyle(0);
    LoadingLabel.Move(120, 8160, 2985, 255);
    LoadingLabel.SetCaption(kLoading);
    LoadingLabel.SetBackStyle(0);
    LoadProgress.Move(120, 8400, 3015, 255);
    RefreshTimer.SetEnabled(false);
}

void FrmSearchNet::Form_Load() {
    LoadProgress.SetVisible(false);
    LoadingLabel.SetVisible(false);
    s_.DevListOpen = true;
    RefreshTimer.SetInterval(kDeviceListRefreshMs);
    RefreshTimer.SetEnabled(true);
    DeviceGrid.SetRows(s_.ListedSlots());
    DeviceGrid.SetCols(1);
    DeviceGrid.SetColWidth(0, kColumnWidth);
    DeviceGrid.Refresh();
}

void FrmSearchNet::ShowRow(SlotId slot, bool online) {
    SetRow(slot, DeviceRowText(s_, slot, s_.Slot(slot).DevName, online));
}

void FrmSearchNet::SetRow(SlotId slot, const std::string& text) {
    if (!Loaded() || slot.Number() >= DeviceGrid.Rows()) return;
    DeviceGrid.SetTextMatrix(slot.Number(), 0, text);
}

void FrmSearchNet::RefreshTimer_Timer() {
    DeviceGrid.SetEnabled(false);
    RefreshTimer.SetEnabled(false);
    const int32_t rows = DeviceGrid.Rows();
    for (int16_t r = 0; r < rows; ++r) {
        const std::optional<SlotId> slot = SlotId::Of(r);
        if (!slot) break;  // a row past the last slot lists no device
        // The row's pause counts from here: its own work is part of it.
        const int64_t rowFrom = pace_.NowUs();
        switch (RefreshSlot(s_, *slot)) {
        case RowState::Online:
            ShowRow(*slot, true);
            break;
        case RowState::Offline:
            ShowRow(*slot, false);
            break;
        case RowState::Unlisted:
            break;
        }
        DeviceGrid.Refresh();
        PauseFrom(pace_, rowFrom);
    }
    if (OnRefreshed) OnRefreshed();
    DeviceGrid.SetEnabled(true);
    // Disabled for the refresh, the grid lost the focus it had.
    TakeKeysIfIdle();
    SearchingLabel.SetVisible(false);
    Move(100, 100);
}

void FrmSearchNet::Form_QueryUnload(int16_t& cancel, int16_t /*reason*/) {
    if (s_.ClosingDevList) return;
    cancel = 1;
    SetWindowState(WindowState() == ui::kStateNormal ? ui::kStateMinimized : ui::kStateNormal);
}

void FrmSearchNet::DeviceGrid_DblClick() {
    if (DeviceGrid.Rows() == 0) return;
    DeviceGrid.SetEnabled(false);
    // The list takes double-clicks again however the opening ends.
    struct Enable {
        FrmSearchNet& list;
        ~Enable() {
            list.DeviceGrid.SetEnabled(true);
            // An opening that ended without an editor in front leaves the keys with the list.
            list.TakeKeysIfIdle();
        }
    } enable{*this};
    // The editors' meter poll and link supervision pause meanwhile.
    const FlagGuard<bool> modal(s_.ModalOpen, true);
    ConnectAndOpenEditor(static_cast<int16_t>(DeviceGrid.Row()));
}

// The list's side of an opening: its progress shown, its question asked, the slot's editor readied
// in the pause between the hellos and shown.
class FrmSearchNet::Opening final : public OpenHooks {
public:
    Opening(FrmSearchNet& list, SlotId slot, EarlyEditor& early) : list_(list), slot_(slot), early_(early) {}

    const Pacer& Pace() override { return list_.pace_; }

    void Step(OpenStep step) override {
        switch (step) {
        case OpenStep::Reconnected:
            list_.ShowRow(slot_, true);
            list_.DeviceGrid.Refresh();
            return;
        case OpenStep::Identifying:
            list_.LoadingLabel.SetVisible(true);
            return;
        case OpenStep::Preparing:
            list_.SetMousePointer(ui::kPointerArrowHourglass);
            list_.LoadingLabel.SetVisible(true);
            list_.LoadingLabel.Refresh();
            return;
        case OpenStep::Reading:
            list_.LoadProgress.SetValue(0);
            list_.LoadProgress.SetMax(kDeviceReadSteps);
            list_.LoadProgress.SetVisible(true);
            return;
        case OpenStep::ReadStep:
            list_.LoadProgress.SetValue(list_.LoadProgress.Value() + 1);
            return;
        case OpenStep::Greeting:
            list_.SetMousePointer(ui::kPointerDefault);
            return;
        case OpenStep::ReadingAgain:
            list_.SetMousePointer(ui::kPointerArrowHourglass);
            return;
        }
    }

    bool ConfirmReconnect() override {
        return list_.Rt().MsgBox(kReconnectQuestion, ui::MsgButtons::YesNo, ui::MsgIcon::None, kReconnectTitle,
                                 &list_) == ui::MsgResult::Yes;
    }
    bool EditorShownOffline() override { return ShownOffline(list_.s_, slot_); }
    void ReadyInPause(int64_t endUs) override {
        early_.Build(list_.Rt(), endUs);
        early_.Ready(list_.Rt(), endUs);
    }
    void DiscardReadied() override { early_.Discard(); }
    void DropReadied() override { early_.Drop(); }
    bool ShowEditor() override {
        ui::Form* built = early_.Take();
        return built != nullptr ? ShowEditorWindow(*built) : list_.OpenEditor(slot_);
    }
    void ShowReadAgain() override { list_.ShowReadAgain(slot_); }

private:
    FrmSearchNet& list_;
    const SlotId slot_;
    EarlyEditor& early_;
};

void FrmSearchNet::ConnectAndOpenEditor(int16_t row) {
    const std::optional<SlotId> at = SlotId::Of(row);
    if (!at) return;
    // However the opening ends, a fault on the way included (a window that cannot be made, which the
    // event's dispatch reports), the list is left without its progress and busy pointer.
    struct End {
        FrmSearchNet& list;
        ~End() {
            list.SetMousePointer(ui::kPointerDefault);
            list.LoadProgress.SetVisible(false);
            list.LoadingLabel.SetVisible(false);
        }
    } end{*this};
    EarlyEditor early(s_, *at, loadUs_);
    Opening opening(*this, *at, early);
    switch (OpenDevice(s_, *at, opening)) {
    case OpenOutcome::Unreachable:
        Rt().MsgBox(kDisconnectedText, ui::MsgButtons::OK, ui::MsgIcon::Exclamation, kOfflineTitle, this);
        return;
    case OpenOutcome::AlreadyOpen:
        Rt().MsgBox(kAlreadyOpen, ui::MsgButtons::OK, ui::MsgIcon::Exclamation, kAlreadyOpenTitle, this);
        return;
    default:
        return;
    }
}

// The slot's editor, open while its device was off-line, shows what was just read, and only then
// takes edits again. One of the other family (the device came back as another model) has been
// closed before the read; were one left, it would show nothing of it and stay off-line.
void FrmSearchNet::ShowReadAgain(SlotId slot) {
    FamilyEditors* editors = EditorsOf(s_, slot);
    const bool done = editors != nullptr && editors->ShowReadAgain(slot);
    if (done && s_.Windows != nullptr) s_.Windows->ShowEditorOffline(slot, false);
}

// Shows the slot's editor; true when a window opened.
bool FrmSearchNet::OpenEditor(SlotId slot) {
    ui::Form* editor = EditorOf(s_, slot);
    return editor != nullptr && ShowEditorWindow(*editor);
}

}  // namespace sonvela
