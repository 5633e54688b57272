/*
 * Lets the user copy one channel of a slot onto another from a modal dialog. Loading fills both
 * lists with the names of one kind of channel, inputs or outputs, as fixed at construction.
 * Confirm turns the two list positions into channel numbers, refuses equal ones, asks, reads the
 * lists again and starts the copy under a busy pointer. The dialog then unloads, while a refusal
 * or a "No" leaves it open for another choice.
 */
#include "editor/frm_copy_out.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "commands/channel_copy.h"
#include "commands/copy_support.h"
#include "editor/copy_dialog.h"
#include "linking/link_members.h"
#include "shell/device_types.h"
#include "ui/dialog_button.h"
#include "ui/pointer_scope.h"
#include "ui/tab_order.h"

namespace sonvela {
namespace {

constexpr int16_t kConfirm = 0;
constexpr int16_t kCancel = 1;

constexpr const char* kCopyTitle = "Copy";
constexpr const char* kSameChannelText = "Copy not possible, Source=Destination";
constexpr const char* kSureText = "               Are you sure ? ";

// The order matters: a name's position here is added to the group's first channel number in
// Choice, so "Sub" at position 2 means First + 2.
constexpr std::array<std::string_view, 3> kOutputNames = {"Left", "Right", "Sub"};

}  // namespace

FrmCopyOut::FrmCopyOut(ui::Runtime& rt, Shared& s, SlotId slot, int16_t CopyOutputs, int16_t tab)
    : ui::Form(rt, "FrmCopyOut", ui::FormKind::Dialog), s_(s), slot_(slot), copyOutputs_(CopyOutputs), tab_(tab) {
    OnLoad = [this] { Form_Load(); };
    // The button image and the caption lying over it share one handler, so a click on either
    // counts.
    ImgBtnCursor.OnClick = [this](int16_t index) { CopyButtonClick(index); };
    LblShowCursor.OnClick = [this](int16_t index) { CopyButtonClick(index); };
}

FrmCopyOut::~FrmCopyOut() = default;

void FrmCopyOut::Design() {
    SetBorderStyle(3);
    SetMinButton(false);
    SetMaxButton(false);
    SetClientSizeTwips(4095, 2040);
    ChannelFrame.Move(120, 120, 3855, 1815);
    ChannelCaptions[0].Move(240, 240, 1575, 255);
    ChannelCombos[0].Move(240, 480, 2055, 315);
    ChannelCaptions[1].Move(240, 960, 1575, 255);
    ChannelCombos[1].Move(240, 1200, 2055, 315);
    for (int16_t i : {kConfirm, kCancel}) ui::StyleDialogButton(ImgBtnCursor[i], LblShowCursor[i]);
    ImgBtnCursor[kCancel].Move(2640, 480, 975, 450);
    LblShowCursor[kCancel].Move(2640, 600, 975, 255);
    LblShowCursor[kCancel].SetCaption("Cancel");
    ImgBtnCursor[kConfirm].Move(2640, 1080, 975, 450);
    LblShowCursor[kConfirm].Move(2640, 1200, 975, 255);
    LblShowCursor[kConfirm].SetCaption("Confirm");
    ImgBtnCursor[kConfirm].SetDefault(true);
    ImgBtnCursor[kCancel].SetCancel(true);
}

// Any value other than kCopyOutputChannels makes this an input copy.
bool FrmCopyOut::CopiesOutputs() const { return copyOutputs_ == kCopyOutputChannels; }

void FrmCopyOut::Form_Load() {
    const bool outputs = CopiesOutputs();
    const std::span<const std::string_view> names =
        outputs ? std::span<const std::string_view>(kOutputNames) : TypeOf(s_, slot_).Family.copyInputNames;
    for (int16_t list = 0; list < 2; ++list) {
        // Emptied first, so that loading again does not list the names twice.
        ChannelCombos[list].Clear();
        for (std::string_view name : names) ChannelCombos[list].AddItem(std::string(name));
    }
    ChannelCombos[0].SetListIndex(0);
    // The lists start on different entries, so the initial choice is not source onto itself.
    ChannelCombos[1].SetListIndex(1);
    ChannelCaptions[0].SetCaption(outputs ? "Output Sorce" : "Input Sorce");
    ChannelCaptions[1].SetCaption(outputs ? "Output Destination" : "Input Destination");
    SetCaption(outputs ? "Output Copy" : "Input Copy");
    ui::OrderTabsByReading(*this);  // the lists, then Cancel above Confirm
}

bool FrmCopyOut::Choice(CopyChoice& choice) const {
    const int32_t src = ChannelCombos[0].ListIndex();
    const int32_t dst = ChannelCombos[1].ListIndex();
    // A list without a selection has a negative index; choice is then left as the caller passed
    // it.
    if (src < 0 || dst < 0) return false;
    choice.Outputs = CopiesOutputs();
    // List positions count from the family's first channel of the kind.
    const int16_t first = choice.Outputs ? OutputGroupOf(s_, slot_).First : 0;
    // With outputs starting at channel 4, for example, list position 1 becomes channel 5; inputs
    // start at 0, so their position is the channel number.
    choice.Src = static_cast<int16_t>(src + first);
    choice.Dst = static_cast<int16_t>(dst + first);
    return true;
}

void FrmCopyOut::CopyButtonClick(int16_t index) {
    if (index == kCancel) {
        Unload();
        return;
    }
    if (index != kConfirm) return;
    CopyChoice choice;
    if (!Choice(choice)) return;
    if (choice.Src == choice.Dst) {
        Rt().MsgBox(kSameChannelText, ui::MsgButtons::OK, ui::MsgIcon::Critical, kCopyTitle, this);
        return;
    }
    // Any answer but Yes returns with the dialog still open and the lists as they are.
    if (Rt().MsgBox(kSureText, ui::MsgButtons::YesNo, ui::MsgIcon::None, kCopyTitle, this) != ui::MsgResult::Yes)
        return;
    {
        // The inner block ends this scope before Unload, so the pointer is put back while the form
        // is still loaded.
        const ui::PointerScope busy(this, ui::kPointerArrowHourglass);
        // The lists are read again: the question may have run other handlers meanwhile.
        // The dialog closes whether or not the device took the copy: a device that fell silent is
        // told to the user once, when the event has been handled.
        if (Choice(choice)) {
            // Of gives an optional, and a number without a channel on either side skips the copy.
            const std::optional<ChannelId> src = ChannelId::Of(choice.Src);
            const std::optional<ChannelId> dst = ChannelId::Of(choice.Dst);
            if (src && dst) {
                [[maybe_unused]] const SendResult copied = choice.Outputs ? CopyOutputChannel(s_, slot_, *src, *dst, tab_)
                                                                          : CopyInputChannel(s_, slot_, *src, *dst, tab_);
            }
        }
    }
    Unload();
}

void ShowFrmCopyOut(ui::Runtime& rt, Shared& s, SlotId slot, int16_t CopyOutputs, int16_t tab) {
    FrmCopyOut dialog(rt, s, slot, CopyOutputs, tab);
    // The dialog lives on this stack frame, so it has to be shown modally: Show returns only once
    // it has closed.
    dialog.Show(ui::ShowMode::Modal);
}

}  // namespace sonvela
