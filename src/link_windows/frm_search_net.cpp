#include "link_windows/frm_search_net.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "editor/editor_form.h"
#include "editor/editor_window.h"
#include "editor/family_editors.h"
#include "link/commands.h"
#include "link/device_data.h"
#include "link/device_text.h"
#include "link/exchange.h"
#include "link/transaction.h"
#include "link_windows/discovery.h"
#include "link_windows/editors_ahead.h"
#include "shell/device_types.h"
#include "shell/state.h"
#include "shell/tables.h"
#include "shell/window_hooks.h"
#include "transport/tcp_link.h"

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
constexpr int32_t kRowPauseMs = 50;
// What readying a built editor for its showing takes at most (drawing its first frame included);
// with less of the pause left it would lengthen the wait instead of shortening it.
constexpr int64_t kReadyRoomMs = 20;
// What readying a loaded editor takes against its load, on the same machine at the same moment (on
// X, 21-24 ms against 3.5-4.7 ms). Readying costs more work than the showing's own first paint
// would, and is only worth it in time the pause would otherwise wait away.
constexpr int64_t kReadyPerLoad = 6;
// The device list closes no editor: one left open while its device was off-line stays open, shown
// off-line, when the device is lost again while it is read anew.
constexpr bool kCloseNoEditor = false;

std::string ModelOf(const Shared& s, SlotId slot) {
    return TrimBlanks(TypeOf(s, slot).ModelName);
}

bool TcpUp(const Shared& s, int16_t id) { return s.TcpLink && s.TcpLink->TcpIsConnected(id); }

bool TcpOpen(Shared& s, SlotId slot) {
    const LinkRec& link = s.Slot(slot).LinkState;
    return s.TcpLink &&
           s.TcpLink->TcpConnect(link.LinkId, link.IpAddress, transport::kDevicePort, kDeviceConnectWait) == 0;
}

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
bool ShowEditor(ui::Form& editor) {
    editor.Show();
    if (!editor.Loaded()) return false;
    ui::Runtime& rt = editor.Rt();
    if (rt.ActiveForm() == &editor && editor.ActiveControl() == nullptr) {
        rt.UserKeyStroke(ui::kKeyTab);
    }
    return editor.Loaded();
}

// What the window waits at most between two of its repaints during a pause: a frame.
constexpr int64_t kPaintSliceUs = 16'000;
constexpr int64_t kRowPauseUs = kRowPauseMs * 1'000;

// Waits until the pause has passed since `fromUs` (Runtime::NowUs): in slices, between which the
// windows repaint and answer the desktop as during a device's wait, while the person's input, the
// timers and posted work stay held until the event loop runs again (Runtime::PaintWhileWaiting);
// the first repaint comes at once. A slice that ends the pause is followed by what comes after it,
// not by another repaint: that one would come less than a frame after the last. Counted in
// microseconds: on a clock of whole milliseconds a pause that may not be shorter comes out most of
// a millisecond longer.
void PauseFrom(ui::Runtime& rt, int64_t fromUs) {
    rt.PaintWhileWaiting();
    for (;;) {
        const int64_t rest = kRowPauseUs - (rt.NowUs() - fromUs);
        if (rest <= 0) return;
        const int64_t slice = std::min(rest, kPaintSliceUs);
        rt.SleepUs(slice);
        if (slice == rest) return;
        rt.PaintWhileWaiting();
    }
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

// The probe goes out on the slot the record's link id names; an id of none (255) is not probed.
bool ProbeLink(Shared& s, int16_t linkId) {
    const std::optional<SlotId> at = SlotId::Of(linkId);
    return at && ProbeDevice(s, *at);
}

// The hello of the list's refresh; the type it names is the slot's from now on.
void Greet(Shared& s, SlotId slot) {
    const Answer<HelloReply> hello = SendHello(s, slot);
    if (hello.Answered() && hello.Value.Type) AdoptDeviceType(s, slot, *hello.Value.Type);
}

// The two hellos, the type the last of them names adopted once both are over (a changed type
// closes the slot's editor of the other family then), with the slot's editor built unseen in the pause
// between them (and readied for its showing where the pause has room) over data read as `readAs`,
// as far as the pause allows: the second hello leaves when the pause is over however long the work
// would take; only what is left of the pause is waited, the windows painting. Each hello's own result decides:
// a device that did not take both gets no editor, which would send nothing and say nothing,
// whatever was connected before. Where the missing reply has not already taken the device off-line (message and row
// included), it is taken off-line here the same way; false then. Throws what the build threw.
bool GreetDevice(Shared& s, ui::Runtime& rt, SlotId at, EarlyEditor& early, int16_t readAs) {
    const Answer<HelloReply> first = SendHello(s, at, kCloseNoEditor);
    // The type the hellos name; the one the data were read as while they name none.
    int16_t named = readAs;
    if (first.Answered() && first.Value.Type) named = *first.Value.Type;
    const int64_t pauseFrom = rt.NowUs();
    const int64_t pauseEnd = pauseFrom + kRowPauseUs;
    std::exception_ptr buildError;
    // A device that named another type than its data were read as is read again: no window over them.
    if (!first.Failed() && named == readAs) {
        try {
            early.Build(rt, pauseEnd);
            early.Ready(rt, pauseEnd);
        } catch (...) {
            buildError = std::current_exception();
        }
    }
    PauseFrom(rt, pauseFrom);
    const Answer<HelloReply> second = SendHello(s, at, kCloseNoEditor);
    if (second.Answered() && second.Value.Type) named = *second.Value.Type;
    if (named != readAs) {
        // The window built over data of the type it left goes first: adopting the type drops
        // the windows of that family kept for the slot.
        early.Discard();
        AdoptDeviceType(s, at, named);
    }
    if (first.Failed() || second.Failed()) {
        early.Drop();
        if (!s.Slot(at).DevOffline) TakeSlotOffline(s, at, false);
        return false;
    }
    if (buildError) std::rethrow_exception(buildError);
    return true;
}

}  // namespace

FrmSearchNet::FrmSearchNet(ui::Runtime& rt, Shared& s)
    : ui::Form(rt, "FrmSearchNet", ui::FormKind::MdiChild), s_(s) {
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
    DeviceGrid.SetRows(std::max(s_.LastDevSlot + 1, 0));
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
    Shared& s = s_;
    DeviceGrid.SetEnabled(false);
    RefreshTimer.SetEnabled(false);
    const int32_t rows = DeviceGrid.Rows();
    for (int16_t r = 0; r < rows; ++r) {
        const std::optional<SlotId> slot = SlotId::Of(r);
        if (!slot) break;  // a row past the last slot lists no device
        // The row's pause counts from here: its own work is part of it.
        const int64_t rowFrom = Rt().NowUs();
        DeviceSlot& device = s.Slot(*slot);
        device.DevName = TrimBlanks(device.DevName);
        device.DevOffline = false;
        if (s.Session.DemoMode) {
            device.DevName = ModelOf(s, *slot);
            if (s.Session.LinkMode == 0 || s.Session.LinkMode == 1) ShowRow(*slot, false);
        } else if (s.Session.LinkMode == 0) {
            Greet(s, *slot);
            ShowRow(*slot, true);  // whatever the device answered
        } else if (TcpUp(s, device.LinkState.LinkId)) {
            ShowRow(*slot, true);
        } else if (TcpOpen(s, *slot)) {
            Greet(s, *slot);
            ShowRow(*slot, true);
        } else {
            device.DevName = ModelOf(s, *slot);
            ShowRow(*slot, false);
            device.DevOffline = true;
        }
        DeviceGrid.Refresh();
        PauseFrom(Rt(), rowFrom);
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

void FrmSearchNet::ConnectAndOpenEditor(int16_t row) {
    Shared& s = s_;
    const std::optional<SlotId> at = SlotId::Of(row);
    if (!at) return;
    const SlotId slot = *at;
    DeviceSlot& device = s.Slot(slot);
    try {
        if (device.DevOffline && !Reconnect(slot)) return;

        if (!device.DevIdentified) {
            LoadingLabel.SetVisible(true);
            device.DevIdentified = s.Session.DemoMode || ProbeLink(s, device.LinkState.LinkId);
            if (!device.DevIdentified) {
                LoadingLabel.SetVisible(false);
                return;
            }
        }

        // An editor left open while its device was off-line is not "already open": the device is
        // read again as for a first opening and shown in it.
        bool readAgain = device.LinkState.EditorOpen && ShownOffline(s, slot);
        if (device.LinkState.EditorOpen && !readAgain) {
            Rt().MsgBox(kAlreadyOpen, ui::MsgButtons::OK, ui::MsgIcon::Exclamation, kAlreadyOpenTitle, this);
            LoadingLabel.SetVisible(false);
            return;
        }

        SetMousePointer(ui::kPointerArrowHourglass);
        LoadingLabel.SetVisible(true);
        LoadingLabel.Refresh();
        const auto endWithout = [this] {
            LoadProgress.SetVisible(false);
            LoadingLabel.SetVisible(false);
        };
        // What opens shows the data of the type the hellos name. A device that names another type
        // than its data were read as (it came back as another model, or changed between the hellos)
        // is read again as that type, once; adopting the type closed the editor of the other family
        // left open for it, and nothing of that family stays kept beside the new one.
        EarlyEditor early(s, slot, loadUs_);
        for (int round = 0;; ++round) {
            const int16_t readAs = device.DevType;
            if (!device.DevDataValid) {
                if (s.Session.DemoMode) {
                    device.DspVersion = s.DemoDspVersion;
                    device.FwVersion = s.DemoFwVersion;
                } else if (!ReadData(slot)) {
                    SetMousePointer(ui::kPointerDefault);
                    endWithout();
                    return;
                }
            }
            SetMousePointer(ui::kPointerDefault);
            if (!GreetDevice(s, Rt(), slot, early, readAs)) {
                endWithout();
                return;
            }
            if (device.DevType == readAs) break;
            readAgain = readAgain && device.LinkState.EditorOpen;
            early.Discard();
            // A device that names yet another type gets no editor.
            if (round > 0) {
                endWithout();
                return;
            }
            SetMousePointer(ui::kPointerArrowHourglass);
        }

        if (readAgain) {
            ShowReadAgain(slot);
            LoadProgress.SetVisible(false);
            LoadingLabel.SetVisible(false);
            return;
        }
        ui::Form* built = early.Take();
        if (built != nullptr ? ShowEditor(*built) : OpenEditor(slot)) device.LinkState.EditorOpen = true;
        LoadProgress.SetVisible(false);
        LoadingLabel.SetVisible(false);
    } catch (...) {
        // Nothing on the way throws for a device's answer or the user's choice: a fault (a window
        // that cannot be made) leaves the list as a failed opening does and goes on to the event's
        // dispatch, which reports it.
        SetMousePointer(ui::kPointerDefault);
        LoadProgress.SetVisible(false);
        LoadingLabel.SetVisible(false);
        throw;
    }
}

// The reconnection of an off-line device; false when it ends the procedure.
bool FrmSearchNet::Reconnect(SlotId slot) {
    Shared& s = s_;
    DeviceSlot& device = s.Slot(slot);
    ui::Runtime& rt = Rt();
    if (rt.MsgBox(kReconnectQuestion, ui::MsgButtons::YesNo, ui::MsgIcon::None, kReconnectTitle, this) !=
        ui::MsgResult::Yes)
        return false;

    const auto disconnected = [&] {
        rt.MsgBox(kDisconnectedText, ui::MsgButtons::OK, ui::MsgIcon::Exclamation, kOfflineTitle, this);
    };
    bool linked = true;
    if (s.Session.LinkMode == 1) {
        if (!TcpUp(s, device.LinkState.LinkId)) linked = TcpOpen(s, slot);
    } else {
        linked = OpenSlotLink(s, slot) == 0;
    }
    if (!linked) {
        disconnected();
        return false;
    }

    const int16_t id = device.LinkState.LinkId;
    if (!ProbeLink(s, id) && !ProbeLink(s, id)) {
        device.LinkState.Connected = false;
        disconnected();
        LoadingLabel.SetVisible(false);
        return false;
    }
    device.LinkState.Connected = true;

    if (!ReadName(slot)) return false;
    ShowRow(slot, true);
    device.DevOffline = false;
    DeviceGrid.Refresh();
    PauseFrom(rt, rt.NowUs());
    return true;
}

// The device name from device memory 0..15; false when no reply came (the device then counts as
// lost, and the name stays empty).
bool FrmSearchNet::ReadName(SlotId slot) {
    Shared& s = s_;
    ReadReply how = ReadReply::Answered;
    const bool named = ReadDeviceName(s, slot, [&s, slot, &how](const Ask<std::string>& name) {
        ReadAnswer answer = ReadRequest(s, slot, name.Req, kCloseNoEditor);
        how = answer.How;
        return DecodedAnswer(
            {answer.Answered() ? ExchangeOutcome::Answered : ExchangeOutcome::NoReply, std::move(answer.Reply)}, name);
    });
    if (!named) {
        s.Slot(slot).DevDataValid = false;
        ReportLostDevice(s, slot, how);
        return false;
    }
    s.Slot(slot).DevName = TrimBlanks(s.Slot(slot).DevName);
    return true;
}

bool FrmSearchNet::ReadData(SlotId slot) {
    LoadProgress.SetValue(0);
    LoadProgress.SetMax(kDeviceReadSteps);
    LoadProgress.SetVisible(true);
    return ReadDeviceData(
        s_, slot, [this] { LoadProgress.SetValue(LoadProgress.Value() + 1); }, kCloseNoEditor);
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
    return editor != nullptr && ShowEditor(*editor);
}

}  // namespace sonvela
