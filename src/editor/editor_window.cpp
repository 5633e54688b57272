/*
 * Carries the steps both editor windows share while they open, come to the front, resize and
 * close. EditorHwnd ties them together: MarkEditorOpen stores the window's handle there, TakeFront
 * and the open-window searches compare or look for it, and QueryCloseEditor clears it once closing
 * is agreed. A window that was made but holds no EditorHwnd therefore does not count as open.
 */
#include "editor/editor_window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "editor/family_editors.h"
#include "editor/frm_view_graph.h"
#include "shell/device_types.h"
#include "shell/program_dialogs.h"
#include "shell/state.h"
#include "shell/tables.h"
#include "ui/tab_order.h"

namespace sonvela {
namespace {

// The windows made for the slot, one place per family (nullptr where none was made).
std::array<const EditorControls*, kFamilyLayouts.size()> WindowsOf(const Shared& s, SlotId slot) {
    std::array<const EditorControls*, kFamilyLayouts.size()> found{};
    for (size_t i = 0; i < kFamilyLayouts.size(); ++i) {
        const FamilyEditors* r = EditorsOf(s, *kFamilyLayouts[i]);
        found[i] = r != nullptr ? r->Found(slot) : nullptr;
    }
    return found;
}

}  // namespace

std::optional<int32_t> OpenEditorHwnd(const Shared& s, SlotId slot) {
    // The first handle in kFamilyLayouts order wins; OpenEditorCount builds on this, so it counts
    // a slot once.
    for (const EditorControls* c : WindowsOf(s, slot))
        if (c != nullptr && c->EditorHwnd) return c->EditorHwnd;
    return std::nullopt;
}

std::size_t OpenEditorCount(const Shared& s) {
    return static_cast<std::size_t>(
        std::count_if(kAllSlots.begin(), kAllSlots.end(), [&s](SlotId slot) { return OpenEditorHwnd(s, slot).has_value(); }));
}

void TakeFront(Shared& s, SlotId slot, const EditorForm& f) {
    if (f.Ctl().EditorHwnd == f.Handle()) s.CurDevice = slot;
}

void KeepClientSize(ui::Form& f, const Shared& s, int32_t widthPx, int32_t heightPx) {
    // Halves go to the even neighbour (the default rounding mode).
    const auto px = [&s](int32_t n) { return static_cast<int32_t>(std::nearbyint(n * s.DpiScale)); };
    // At a DpiScale of 1.5, 99 becomes 148.5 and then 148, while 101 becomes 151.5 and then 152.
    f.Rt().SetClientSize(f.Handle(), px(widthPx), px(heightPx));
}

void ShowLockCaptions(Shared& s, SlotId slot, ui::ControlArray<ui::Label>& lblBtn, uint8_t& lockByte) {
    const DevRec& d = s.Slot(slot).DevData;
    const bool locked = d.Locked;
    lockByte = locked ? 1 : 0;
    lblBtn[4].SetCaption(locked ? "Locked" : "Lock");
    lblBtn[4].SetForeColor(locked ? kEdRed : kEdOff);
    lblBtn[5].SetCaption("Password");
    lblBtn[5].SetForeColor(d.PasswordSet ? kEdRed : kEdOff);
}

void MarkEditorOpen(Shared& s, SlotId slot, const EditorForm& f) {
    s.OfflineOnError = true;
    // Set directly, because an activation before the handle is stored fails the test in TakeFront.
    s.CurDevice = slot;
    DeviceSlot& d = s.Slot(slot);
    f.Ctl().EditorHwnd = f.Handle();
    d.DevDataValid = true;
    if (s.ViewGraphs != nullptr) s.ViewGraphs->PrepareFor(slot);
}

void QueryCloseEditor(EditorForm& f, Shared& s, SlotId slot, int16_t& cancel) {
    const size_t c = slot.Index();
    // A window still shown off-line (its device reconnected as another model) has nothing to lose.
    if (!s.Slots[c].DevOffline && !f.ShownOffline()) {
        const ui::MsgResult answer =
            f.Rt().MsgBox(kCloseEditorText, ui::MsgButtons::YesNo, ui::MsgIcon::None, kCloseEditorTitle, &f);
        // A refusal returns before any state changes, so the window stays fully open; cancel is
        // written in this case alone.
        if (answer != ui::MsgResult::Yes) {
            cancel = 1;
            return;
        }
    }
    s.Slots[c].LinkState.EditorOpen = false;
    f.Ctl().EditorHwnd.reset();
    if (s.Dialogs != nullptr) s.Dialogs->EditorClosed(slot);
    // After a change of model, f may belong to another family than the slot's present device; then
    // Windows is not told, though Dialogs is.
    if (s.Windows != nullptr && FoundEditorOf(s, TypeOf(s, slot).Family, slot) == &f) s.Windows->EditorClosed(slot);
}

void FocusPage(ui::Form& f, ui::Frame& page, const ui::Label& tabName, bool channelPage) {
    std::string name = tabName.Caption();
    name.erase(0, name.find_first_not_of(' '));
    // A caption of spaces only is empty by now: npos + 1 wraps to 0, and erase(0) on an empty
    // string is valid.
    name.erase(name.find_last_not_of(' ') + 1);
    page.SetAccessibleName(name);
    page.SetNamesItsControls(channelPage);
    // The focus moves last, so that the page already has its name when a screen reader announces
    // it.
    ui::FocusFirstStopWithin(f, page);
}

void PaintTab(const TabBar& bar, int16_t tab, bool selected) {
    bar.pictures[tab].SetChecked(selected);
    const uint32_t colour = selected ? kEdOn : kEdOff;
    bar.names[tab].SetForeColor(colour);
    bar.marks[tab].SetForeColor(colour);
    bar.pictures[tab].SetPicture(selected ? bar.on.Picture() : bar.off.Picture());
}

}  // namespace sonvela
