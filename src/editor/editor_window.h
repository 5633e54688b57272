#pragma once
// What both editor windows (StdEditorWindow and Editor860RWindow) do alike in their life: finding their slot,
// keeping their size, the lock captions, the caption, the question on closing and the tab bar.
// The windows differ only in sizes and tables, which they pass in.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "commands/device_wide.h"
#include "editor/apply_image_view.h"
#include "editor/channel_page_view.h"
#include "editor/device_wide_view.h"
#include "editor/editor_form.h"
#include "editor/graph_view.h"
#include "shell/device_types.h"
#include "shell/editor_caption.h"
#include "shell/editor_constants.h"
#include "shell/state.h"
#include "ui/ui.h"

namespace sonvela {

struct Shared;

inline constexpr const char* kCloseEditorText = "               Are you sure ? ";
inline constexpr const char* kCloseEditorTitle = "Close edit window";
inline constexpr int32_t kMeterFirstTickMs = 2000;

inline constexpr int16_t kTabDelays = 8;
inline constexpr int16_t kTabLevels = 9;

// Whether `tab` names a page of an editor of `channels` channels: a channel's, the delays' or the
// levels'.
inline constexpr bool IsPageTab(int16_t tab, int16_t channels) {
    return (tab >= 0 && tab < channels) || tab == kTabDelays || tab == kTabLevels;
}

// The editor window `f` of `slot`, activated, makes the slot CurDevice while it is the slot's open
// editor; a window that is none (loaded unseen, or closing) leaves CurDevice as it is. Only an
// editor's activation chooses so.
void TakeFront(Shared& s, SlotId slot, const EditorForm& f);
// The handle of the slot's open editor window (of either family); none while it has none.
std::optional<int32_t> OpenEditorHwnd(const Shared& s, SlotId slot);
// The editor windows open, of every slot and family, as their registries hold them.
std::size_t OpenEditorCount(const Shared& s);

// Gives `f` the client area widthPx x heightPx pixels times DpiScale, each rounded to the nearest
// pixel.
void KeepClientSize(ui::Form& f, const Shared& s, int32_t widthPx, int32_t heightPx);

// "Locked" in red or "Lock" in grey on LblBtn(4), with the lock byte 1 or 0, and "Password" on
// LblBtn(5), red while a password is set; from DevData of `slot`.
void ShowLockCaptions(Shared& s, SlotId slot, ui::ControlArray<ui::Label>& lblBtn, uint8_t& lockByte);

// The closing of the editor window `f` of `slot`: while the device answers and the window shows it
// on-line it asks "Are you sure ?" and any answer but Yes sets `cancel`; otherwise the slot forgets
// its window (EditorOpen, EditorHwnd). Nothing is sent.
void QueryCloseEditor(EditorForm& f, Shared& s, SlotId slot, int16_t& cancel);

// What an open editor makes known once its window `f` is taken: off-line handling armed, its slot
// current (the window opens in front), the window's handle kept as its EditorHwnd, and its data in use.
void MarkEditorOpen(Shared& s, SlotId slot, const EditorForm& f);

// The start of an editor's load, the same for both families: the window live, the client size,
// the progress bar hidden, the meter timer element of the window's slot made, the graph black, the
// sleep "Edit" button gone, and every control filled from the image by the shows alone (nothing
// is sent). W is the window class.
template <class W>
void BeginEditorLoad(W& f, Shared& s, int32_t widthPx, int32_t heightPx) {
    f.ForgetOffline();
    KeepClientSize(f, s, widthPx, heightPx);
    f.PresetProgress.SetVisible(false);
    if (!f.MeterTimer.Exists(f.Slot().Number())) f.MeterTimer.Load(f.Slot().Number());
    f.GraphPicture[0].SetBackColor(0);
    f.SleepEditButton.SetEnabled(false);
    f.SleepEditButton.SetVisible(false);
    ApplyImageToEditor(WindowFamily(f));
}

// The end of the load: the first meter tick armed 2000 ms ahead, the standby state
// shown unsent, the caption, and the marks of an open editor (MarkEditorOpen) unless the window is
// built unseen, whose taker marks it.
template <class W>
void EndEditorLoad(W& f, Shared& s) {
    const SlotId slot = f.Slot();
    if (f.MeterTimer.Exists(slot.Number())) {
        f.MeterTimer[slot.Number()].SetInterval(kMeterFirstTickMs);
        f.MeterTimer[slot.Number()].SetEnabled(true);
    }
    ShowDeviceRow(WindowFamily(f), kStandbyParam);
    f.SetCaption(EditorCaption(s, f.Slot(), kProgramLoaded, f.Device().DevData.CurProgName));
    // Tab walks the page in front as a person reads it, then the toolbar, the tabs and standby.
    ui::Control* const last[] = {&f.FrameBtnIcon, &f.FrameBtnPage, &f.ImageStandBy};
    ui::OrderTabsByReading(f, last);
    if (!f.BuildingUnseen()) MarkEditorOpen(s, slot, f);
}

// What the two windows' loads differ in as data: the client size in pixels and the meter bars
// whose limit and clip lamps start grey.
struct EditorLoadShape {
    int32_t widthPx, heightPx;
    int16_t meterBars;
};

// An editor's load, one body for both windows: the start (BeginEditorLoad), the lock state, the
// levels page put in front afresh, every meter lamp grey (the poll changes only grey or lit lamps,
// so every lamp it drives starts grey), the device-wide settings frames as the device's type has
// them, the window's own part (`own(type)`), then the end (EndEditorLoad).
template <class W, class Own>
void LoadEditor(W& f, const EditorLoadShape& shape, Own own) {
    Shared& s = f.S();
    BeginEditorLoad(f, s, shape.widthPx, shape.heightPx);
    f.ShowLockState();
    f.LblFreqGain.SetVisible(false);
    f.SetPageTab(kTabLevels, true);
    for (int16_t i = 0; i < 135; ++i) f.ShapeLed[i].SetBackColor(kEdOff);
    for (int16_t i = 0; i < shape.meterBars; ++i) {
        f.ShapeLedLim[i].SetBackColor(kEdOff);
        f.ShapeLedClip[i].SetBackColor(kEdOff);
    }
    const DeviceType& type = TypeOf(s, f.Slot());
    const bool full = type.FullSettings;
    f.FrameInSource.SetVisible(full);
    f.FrameIPConfig.SetVisible(full);
    f.FrameTriggerSetting.SetVisible(full);
    for (int16_t o = 0; o < 3; ++o) {
        f.ComboVoltage[o].SetVisible(full);
        f.LabelVoltage[o].SetVisible(full);
    }
    own(type);
    EndEditorLoad(f, s);
}

// An open editor shown again from its slot's image and device data, read anew after its device
// was off-line: every control filled as the load fills them, the lock, standby and caption as the
// load sets them, and the page the user left in front (a channel page shown again with its curve).
// Nothing is sent; the data are in use again, and the window takes edits again (ShowOffline) before
// the lock is shown, so that what a device that came back locked holds stays disabled. The window
// may be behind another: nothing here reads CurDevice. W is the window class, which shows its own
// lock state (ShowLockState).
template <class W>
void ShowReadAgain(W& f, Shared& s) {
    const SlotId slot = f.Slot();
    DeviceSlot& d = s.Slot(slot);
    const EditorFamily fam = WindowFamily(f);
    ApplyImageToEditor(fam);
    f.ShowOffline(false);
    f.ShowLockState();
    if (f.CurTab < kTabDelays) {
        ShowChannelPage(fam);
        RedrawChannelResp(fam, ChannelId::Of(f.CurTab));
    }
    d.DevDataValid = true;
    ShowDeviceRow(fam, kStandbyParam);
    f.SetCaption(EditorCaption(s, f.Slot(), kProgramLoaded, d.DevData.CurProgName));
}

// The handlers of the window's life, its tab bar, block diagram, View All and meter timer.
template <class W>
void WireEditorLife(W& f) {
    f.OnLoad = [&f] { f.Form_Load(); };
    f.OnActivate = [&f] { f.Form_Activate(); };
    f.OnGotFocus = [&f] { f.Form_GotFocus(); };
    f.OnResize = [&f] { f.Form_Resize(); };
    f.OnQueryUnload = [&f](int16_t& cancel, int16_t reason) { f.Form_QueryUnload(cancel, reason); };
    f.ImgNameTab.OnClick = [&f](int16_t i) { f.ImgNameTab_Click(i); };
    f.LblImgNameTab.OnClick = [&f](int16_t i) { f.LblImgNameTab_Click(i); };
    f.BlockLabels.OnClick = [&f](int16_t i) { f.BlockLabels_Click(i); };
    f.ImgViewAll.OnClick = [&f] { f.ImgViewAll_Click(); };
    f.LblViewAll.OnClick = [&f] { f.LblViewAll_Click(); };
    f.MeterTimer.OnTimer = [&f](int16_t i) { f.MeterTimer_Timer(i); };
    // The pictures that act as buttons take the focus and the keys of a button.
    for (ui::ControlArray<ui::Image>* pictures : {&f.ImgNameTab, &f.ImageBtn, &f.ImgMute}) {
        for (int16_t i : pictures->Indexes()) (*pictures)[i].SetActsAsButton(true);
    }
    // Of these, the mutes and standby are switches, the tab pictures a page's tab; so are the EQ
    // bands' bypass captions.
    for (int16_t i : f.ImgMute.Indexes()) f.ImgMute[i].SetPressKind(ui::Image::Press::Toggle);
    for (int16_t i : f.ImgNameTab.Indexes()) f.ImgNameTab[i].SetPressKind(ui::Image::Press::PageTab);
    f.ImageStandBy.SetPressKind(ui::Image::Press::Toggle);
    for (int16_t i : f.LblEQsByp.Indexes()) f.LblEQsByp[i].SetPressKind(ui::Label::Press::Toggle);
    f.ImageStandBy.SetActsAsButton(true);
    f.ImgViewAll.SetActsAsButton(true);
}

// The channel page's sections for an input or an output channel: the bypass frames of its
// dynamics and noise gate, and its section frame in front.
template <class W>
void ArrangeChannelSections(W& f, bool input) {
    if (input) {
        f.FrameLimByp.SetVisible(false);
        f.FrameCmpByp.SetVisible(true);
        f.FrameCmpByp.ZOrder(0);
        f.FrameEqBtn.SetVisible(true);
        f.FrameNGByp.SetVisible(true);
        f.FrameCmpByp.SetCaption("Compressor");
        f.FrameOut.SetVisible(false);
        f.FrameIn0.SetVisible(true);
        f.FrameIn0.ZOrder(0);
    } else {
        f.FrameCmpByp.SetVisible(false);
        f.FrameLimByp.SetVisible(true);
        f.FrameLimByp.ZOrder(0);
        f.FrameEqBtn.SetVisible(true);
        f.FrameNGByp.SetVisible(false);
        f.FrameIn0.SetVisible(false);
        f.FrameOut.SetVisible(true);
        f.FrameOut.ZOrder(0);
    }
}

// The page in front after a tab was chosen, `page`, named for assistive technology as its tab
// `tabName` names it (a channel page by the channel on view, which its controls' names carry in
// front: the other pages' controls name their channels themselves), and
// given the focus at its first stop, so that a screen reader tells the page with the control. The
// focus stays where it is while the window is not shown.
void FocusPage(ui::Form& f, ui::Frame& page, const ui::Label& tabName, bool channelPage);

// The tab bar of an editor: tab pictures, marks and names, indexed by tab 0..9.
struct TabBar {
    ui::ControlArray<ui::Image>& pictures;  // ImgNameTab
    ui::ControlArray<ui::Label>& marks;     // LblImgNameTab
    ui::ControlArray<ui::Label>& names;     // LblNameTab
    ui::Image& on;                          // TabOn
    ui::Image& off;                         // TabOff
};

// Shows `tab` selected (orange, TabOn) and every other tab of `tabs` not (grey, TabOff); tabs for
// which `shown(t)` is false are left alone.
template <class Shown>
void PaintTabs(const TabBar& bar, int16_t tab, Shown shown);
void PaintTab(const TabBar& bar, int16_t tab, bool selected);

template <class Shown>
void PaintTabs(const TabBar& bar, int16_t tab, Shown shown) {
    for (int16_t t = 0; t <= kTabLevels; ++t) {
        if (shown(t)) PaintTab(bar, t, false);
    }
    PaintTab(bar, tab, true);
}

}  // namespace sonvela
