// StdEditorWindow: load, activation, size, closing, pages and tabs.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "commands/device_wide.h"
#include "commands/family.h"
#include "commands/output_senders.h"
#include "editor/edit.h"
#include "editor/apply_image_view.h"
#include "editor/channel_page_view.h"
#include "editor/ctl_delay.h"
#include "editor/ctl_device_wide.h"
#include "editor/ctl_eq.h"
#include "editor/ctl_inputs.h"
#include "editor/ctl_markers.h"
#include "editor/ctl_outputs.h"
#include "editor/editor_window.h"
#include "editor/frm_view_graph.h"
#include "editor/graph_view.h"
#include "editor/page_buttons_view.h"
#include "editor/toolbar.h"
#include "editor/value_control.h"
#include "editor_std/std_editor_window.h"
#include "shell/device_types.h"
#include "shell/state.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

constexpr int16_t kMeterBarsStd = 5;  // one per channel

// The tab a block-diagram label selects; -1 for none.
int16_t BlockTab(int16_t index) {
    // Input labels are numbered 10 * input + element: 13 gives input 1 and element 3, "Delay",
    // which leads to the delay page. Element 1, "Level", falls to the default and leads nowhere.
    if (index < 100) {
        const int16_t input = index / 10;
        switch (index % 10) {
        case 0:
        case 2:
        case 5: return input;
        case 3:
        case 4: return kTabDelays;
        default: return -1;
        }
    }
    // Output labels are numbered 100 * (output + 1) + element: 305 gives output 2 and element 5,
    // "Limiter", so tab 2 + 2 = 4, the Sub channel page. Element 4, "Level", leads nowhere.
    const auto output = static_cast<int16_t>(index / 100 - 1);
    switch (index % 100) {
    case 0:
    case 1:
    case 5: return static_cast<int16_t>(2 + output);
    case 2:
    case 3: return kTabDelays;
    default: return -1;
    }
}

}  // namespace

void StdEditorWindow::WireHandlers() {
    WireEditorLife(*this);
    WireValueControls(*this);
    WireToolbarHandlers(*this);
    WireDeviceWideHandlers(*this);
    WireDelayHandlers(*this);
    WireOutputHandlers(*this);
    WireInputHandlers(*this);
    WireEqHandlers(*this);
    WireMarkerHandlers(*this);
    // The Cursor's button picture takes the click its caption takes.
    ImgBtnCursor.OnClick = [this] { LblShowCursor.OnClick(); };
    ImgBtnCursor.SetPressKind(Image::Press::Toggle);
}

// The layout step is handed over as a callback: it needs the device type, which LoadEditor passes
// in when it calls it.
void StdEditorWindow::Form_Load() {
    LoadEditor(*this, {kEditorClientWPx, kEditorClientHPx, kMeterBarsStd},
               [this](const DeviceType& type) { ApplyOutputLayout(type); });
}

void StdEditorWindow::ShowLockState() {
    Shared& s = S();
    const Family fam = StdFamily(s, Slot());
    ShowLockCaptions(s, Slot(), LblBtn, fam.DataAt(fam.L.lockedData));
    ShowPageButtons(WindowFamily(*this));
}

// The namespace name is needed: without it the call would find this member, which takes no
// arguments.
void StdEditorWindow::ShowReadAgain() { sonvela::ShowReadAgain(*this, S()); }

// Writes a value for both layouts at each step, not just the difference from the built one, so it
// can be run again after a change of device type. Without Left and Right, some controls are hidden
// and others are pushed past the edge of their container, e.g. a gain strip to top 15940 on a page
// 7635 high. Many numbers repeat those of StdEditorRows and must change with them.
void StdEditorWindow::ApplyOutputLayout(const DeviceType& type) {
    const bool three = !type.SubOnly;
    for (int16_t t : {2, 3}) {
        LblNameTab[t].SetVisible(three);
        ImgNameTab[t].SetVisible(three);
        LblImgNameTab[t].SetVisible(three);
    }
    // The Sub tab, row and frames move to the places of Left / Right when they are the only output.
    LblNameTab[4].SetLeft(three ? 3120 : 2040);
    // Sub is seventh on the strip, at 6 * 540 = 3240; with two tabs gone it is fifth, at 4 * 540 =
    // 2160.
    ImgNameTab[4].SetLeft(three ? 3240 : 2160);
    LblImgNameTab[4].SetLeft(three ? 3240 : 2160);
    FrameOutLink.SetVisible(three);
    LedModeFrame.SetVisible(three);
    // FrameBtnIcon is 5235 wide, so left 13300 takes the button out of sight while its Visible
    // property stays as it was.
    ImageBtn[8].SetLeft(three ? 3300 : 13300);
    LblBtn[8].SetLeft(three ? 3180 : 13180);
    FrameGain[2].SetTop(three ? 2940 : 15940);
    FrameGain[3].SetTop(three ? 2940 : 15940);
    for (int16_t row : {100, 200}) {
        for (int16_t e = 0; e < 6; ++e) {
            BlockLabels[static_cast<int16_t>(row + e)].SetVisible(three);
            ImgBlock[static_cast<int16_t>(row + e)].SetVisible(three);
        }
    }
    // Marks 6 to 11 are the three of Left and the three of Right.
    for (int16_t i = 6; i <= 11; ++i) MeterPointMarks[i].SetVisible(three);
    for (int16_t i : {12, 13}) BlockRowLines[i].SetVisible(three);
    for (int16_t i : {2, 3}) {
        StripNames[i].SetVisible(three);
        ImgMute[i].SetVisible(three);
    }
    for (int16_t e = 0; e < 6; ++e) {
        BlockLabels[static_cast<int16_t>(300 + e)].SetTop(three ? 2560 : 1500);
        ImgBlock[static_cast<int16_t>(300 + e)].SetTop(three ? 2475 : 1425);
    }
    for (int16_t i = 12; i <= 14; ++i) MeterPointMarks[i].SetTop(three ? 2220 : 1140);
    StripNames[4].SetTop(three ? 2520 : 1485);
    ImgMute[4].SetTop(three ? 2475 : 1425);
    BlockRowLines[14].SetY1(three ? 2640 : 1620);
    BlockRowLines[14].SetY2(three ? 2640 : 1620);
    // Block diagram routing: Left / Right go below the diagram, Sub ends at the Right row.
    const auto rout = [](Line& l, double y1, double y2) {
        l.SetY1(y1);
        l.SetY2(y2);
    };
    // The block diagram is 2955 high, so lines moved to 15000 and beyond are not seen.
    rout(LineRoutL[3], three ? 1020 : 15020, three ? 600 : 15000);
    rout(LineRoutL[4], three ? 1020 : 15020, three ? 1620 : 15020);
    rout(LineRoutR[3], three ? 2220 : 15220, three ? 600 : 15600);
    rout(LineRoutR[4], three ? 2220 : 15220, three ? 1620 : 15620);
    rout(LineRoutL[5], 1020, three ? 2640 : 1620);
    rout(LineRoutR[5], 2220, three ? 2640 : 1620);
    // Delay page.
    for (int16_t ch : {2, 3}) {
        FrameDly[ch].SetVisible(three);
        FramePhase[ch].SetVisible(three);
    }
    DelayRowLines[0].SetVisible(three);
    DelayRowLines[1].SetVisible(three);
    LblWinDly[2].SetTop(three ? 2580 : 12580);
    LblWinDly[3].SetTop(three ? 3660 : 13660);
    // The Sub row moves up by 1020, to the top of the Right row at 3420.
    FrameDly[4].Move(7920, three ? 4440 : 3420);
    FramePhase[4].Move(10440, three ? 4440 : 3420);
    LblWinDly[4].SetTop(three ? 4680 : 3660);
    DelayRowLines[2].SetX1(7920);
    DelayRowLines[2].SetX2(12720);
    DelayRowLines[2].SetY1(three ? 4800 : 3780);
    DelayRowLines[2].SetY2(three ? 4800 : 3780);
    rout(LineRoutL[0], three ? 3000 : 13000, three ? 2760 : 12760);
    rout(LineRoutL[1], three ? 3000 : 13000, three ? 3840 : 13840);
    rout(LineRoutR[0], three ? 4560 : 14560, three ? 2760 : 12760);
    rout(LineRoutR[1], three ? 4560 : 14560, three ? 3840 : 13840);
    rout(LineRoutL[2], 3000, three ? 4860 : 3840);
    rout(LineRoutR[2], 4560, three ? 4860 : 3840);
}

void StdEditorWindow::ApplyClientSize() { KeepClientSize(*this, S(), kEditorClientWPx, kEditorClientHPx); }

void StdEditorWindow::SlotLookup() { TakeFront(S(), Slot(), *this); }

void StdEditorWindow::Form_Activate() { SlotLookup(); }

void StdEditorWindow::Form_GotFocus() { SlotLookup(); }

// A resize chooses no slot: the window resized may be behind the one in front.
void StdEditorWindow::Form_Resize() {
    // Minimizing also raises a resize, and the client size must not be forced on the window then.
    if (WindowState() == ui::kStateMinimized) return;
    ApplyClientSize();
}

void StdEditorWindow::Form_QueryUnload(int16_t& cancel, int16_t /*reason*/) { QueryCloseEditor(*this, S(), Slot(), cancel); }

void StdEditorWindow::ImgNameTab_Click(int16_t index) { SetPageTab(index); }

void StdEditorWindow::LblImgNameTab_Click(int16_t index) { SetPageTab(index); }

void StdEditorWindow::BlockLabels_Click(int16_t index) {
    const int16_t tab = BlockTab(index);
    if (tab >= 0) SetPageTab(tab);
}

// Once View All has closed, recomputing the channel's curve redraws this graph.
void StdEditorWindow::ImgViewAll_Click() {
    ShowViewAll(S(), Slot());
    // Capped at channel 4, this family's last, before it serves as an index.
    const ChannelId ch = std::min(CurChannel, kAllChannels[4]);
    RedrawBandResp(WindowFamily(*this), EqBandBaseStd[ch.Index()]);
}

void StdEditorWindow::LblViewAll_Click() {
    ShowViewAll(S(), Slot());
    const ChannelId ch = std::min(CurChannel, kAllChannels[4]);
    // Inputs have no crossover, so their curve is recomputed through the first EQ band; an
    // output's goes through its filter 0.
    if (ch.Number() < 2) {
        RedrawBandResp(WindowFamily(*this), EqBandBaseStd[ch.Index()]);
    } else {
        RedrawXoverResp(WindowFamily(*this), XoverFilter(kFamilyStd, ch, 0));
    }
}

void StdEditorWindow::SetPageTab(int16_t tab, bool afresh) {
    Shared& s = S();
    // A tab no page has leaves everything as it is.
    if (!IsPageTab(tab, kFamilyStd.channels)) return;
    // Keeps a second click on the open tab from repainting; the load passes afresh, since CurTab
    // may already equal tab before a page was put in front.
    if (CurTab == tab && !afresh) return;
    const bool subOnly = TypeOf(s, Slot()).SubOnly;
    // On a Sub-only device tabs 2 and 3 are hidden, and the predicate leaves them out.
    PaintTabs({ImgNameTab, LblImgNameTab, LblNameTab, TabOn, TabOff}, tab,
              [subOnly](int16_t t) { return !subOnly || (t != 2 && t != 3); });
    if (const std::optional<ChannelId> ch = ChannelId::Of(tab); ch && tab < kTabDelays) {
        // Set before the calls below: SetPageChannel arranges the sections by CurChannel. The
        // delay and level tabs leave CurChannel on the channel last shown.
        CurChannel = *ch;
        CurTab = tab;
        SetPageChannel();
        ShowChannelPage(WindowFamily(*this));
        RedrawChannelResp(WindowFamily(*this), ChannelId::Of(tab));
    } else if (tab == kTabDelays) {
        CurTab = tab;
        SetPageDelays();
    } else {
        CurTab = tab;
        SetPageGains();
    }
    // Tabs 0 to 4 share page frame 0; 8 takes frame 1 and 9 takes frame 2.
    FocusPage(*this, FramePage[tab < kTabDelays ? 0 : tab == kTabDelays ? 1 : 2], LblNameTab[tab], tab < kTabDelays);
}

void StdEditorWindow::SetPageChannel() {
    ArrangeChannelSections(*this, CurChannel.Number() < 2);
    // The three page frames lie in the same place, so the one brought to the front hides the
    // others.
    FramePage[0].ZOrder(0);
}

void StdEditorWindow::SetPageDelays() { FramePage[1].ZOrder(0); }

void StdEditorWindow::SetPageGains() { FramePage[2].ZOrder(0); }

}  // namespace sonvela
