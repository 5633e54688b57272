// Editor860RWindow: load, activation, size, closing, pages, tabs and the block diagram.
#include <algorithm>
#include <optional>

#include "commands/device_wide.h"
#include "commands/family.h"
#include "commands/output_senders.h"
#include "editor/edit.h"
#include "editor/channel_page_view.h"
#include "editor/ctl_delay.h"
#include "editor/ctl_eq.h"
#include "editor/ctl_markers.h"
#include "editor/ctl_outputs.h"
#include "editor/editor_window.h"
#include "editor/frm_view_graph.h"
#include "editor/graph_view.h"
#include "editor/page_buttons_view.h"
#include "editor/value_control.h"
#include "editor_860r/ctl_mixer_860r.h"
#include "editor_860r/editor_860r_window.h"
#include "shell/state.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

constexpr int16_t kChannels860R = 7;
// Channel numbers 0..3 are inputs and 4..6 outputs, so a number below this one is the test for an
// input throughout.
constexpr int16_t kInputs860R = 4;
constexpr const char* kTriggerTip = "Input Trigger Enabled: Button Disabled";

// The tab a block-diagram label selects; -1 for none (the "Level" blocks, unknown labels).
int16_t BlockTab(int16_t index) {
    // Input labels are numbered 10 x input + block and output labels 100 x (output + 1) + block.
    // Label 12 is input 1, block 2, and gives tab 1; label 205 is 205 / 100 + 3 = 5, block 5, and
    // gives tab 5.
    const int16_t row = index < 100 ? static_cast<int16_t>(index / 10) : static_cast<int16_t>(index / 100 + 3);
    const int16_t block = index < 100 ? static_cast<int16_t>(index % 10) : static_cast<int16_t>(index % 100);
    const bool input = index < 100;
    // Out-of-range numbers stop here, before the row can be returned as a tab: 45 would be input
    // row 4, and 400 output row 7.
    if (index < 0 || (input && row >= kInputs860R) || (!input && (row < 4 || row > 6)) || block > 5) return -1;
    switch (block) {
    case 0:
    case 5: return row;
    case 1: return input ? -1 : row;  // input "Level" / output "PEQ"
    case 2: return input ? row : kTabDelays;
    case 3: return kTabDelays;
    case 4: return input ? kTabDelays : -1;  // input "Polarity" / output "Level"
    default: return -1;
    }
}

}  // namespace

void Editor860RWindow::WireHandlers() {
    WireEditorLife(*this);
    InputPlusLabels.OnClick = [this](int16_t i) { InputPlusLabels_Click(i); };
    WireSettingsHandlers();
    WireValueControls(*this);
    WireEqHandlers(*this);
    WireMarkerHandlers(*this);
    WireDelayHandlers(*this);
    WireOutputHandlers(*this);
    WireMixerHandlers(*this);
    LblShowCursor.SetPressKind(Label::Press::Toggle);  // the EQ cursor's switch
}

void Editor860RWindow::Form_Load() {
    // The callback handed to LoadEditor makes both trigger boxes visible and fills them from the
    // slot's image; the device type it receives is not needed.
    LoadEditor(*this, {kEditor860RClientWPx, kEditor860RClientHPx, kMeterBars}, [this](const DeviceType&) {
        CoverInputTriggerCheck.SetVisible(true);
        InputTriggerCheck.SetVisible(true);
        ShowInputTrigger();
    });
}

void Editor860RWindow::ShowLockState() {
    Shared& s = S();
    const Family fam = Family860R(s, Slot());
    ShowLockCaptions(s, Slot(), LblBtn, fam.DataAt(fam.L.lockedData));
    ShowPageButtons(WindowFamily(*this));
    // A locked device keeps its standby settings too.
    const DevRec& d = Device().DevData;
    // Either flag alone is enough to disable the two standby settings, and both must be clear to
    // enable them again.
    const bool locked = d.PasswordSet || d.Locked;
    CoverInputTriggerCheck.SetEnabled(!locked);
    StandbyMirrorChecks[0].SetEnabled(!locked);
}

void Editor860RWindow::ShowInputTrigger() {
    const bool trigger = InputTriggerOn(Family860R(S(), Slot()));
    // Both boxes stand for the same device setting, so they are always written together, in value
    // and colour.
    for (ui::CheckBox* box : {&CoverInputTriggerCheck, &InputTriggerCheck}) {
        box->SetValue(trigger);
        box->SetForeColor(trigger ? kEdOn : kEdOff);
    }
    ImageStandBy.SetToolTipText(trigger ? kTriggerTip : "");
}

void Editor860RWindow::ShowReadAgain() {
    // The qualified name reaches the free function; unqualified, the lookup would stop at this
    // member, which takes no arguments. The trigger boxes are then refreshed separately.
    sonvela::ShowReadAgain(*this, S());
    ShowInputTrigger();
}

void Editor860RWindow::Form_Activate() { TakeFront(S(), Slot(), *this); }

void Editor860RWindow::Form_GotFocus() { TakeFront(S(), Slot(), *this); }

// A resize chooses no slot: the window resized may be behind the one in front.
void Editor860RWindow::Form_Resize() {
    // A minimized window is left as it is, and the fixed client size is applied only in the other
    // states.
    if (WindowState() == ui::kStateMinimized) return;
    KeepClientSize(*this, S(), kEditor860RClientWPx, kEditor860RClientHPx);
}

void Editor860RWindow::Form_QueryUnload(int16_t& cancel, int16_t /*reason*/) { QueryCloseEditor(*this, S(), Slot(), cancel); }

void Editor860RWindow::ImgNameTab_Click(int16_t index) { SetPageTab(index); }

void Editor860RWindow::LblImgNameTab_Click(int16_t index) { SetPageTab(index); }

void Editor860RWindow::BlockLabels_Click(int16_t index) {
    const int16_t tab = BlockTab(index);
    if (tab >= 0) SetPageTab(tab);
}

// Labels 0..2 open the output channels 4..6. Label 3 gives tab 7, which SetPageTab ignores, and
// labels 4 and 5 give 8 and 9, the delay and level pages.
void Editor860RWindow::InputPlusLabels_Click(int16_t index) { SetPageTab(static_cast<int16_t>(index + 4)); }

// Once View All has closed, recomputing a curve of the channel redraws this graph.
void Editor860RWindow::ImgViewAll_Click() {
    ShowViewAll(S(), Slot());
    RedrawBandResp(WindowFamily(*this), EqBandBase860R[CurChannel.Index()]);
}

void Editor860RWindow::LblViewAll_Click() {
    ShowViewAll(S(), Slot());
    // Read only after ShowViewAll returns, so the redraw follows the channel current at that
    // moment. Inputs redraw from their first EQ band, outputs from their crossover filter 0.
    const ChannelId ch = CurChannel;
    if (ch.Number() < kInputs860R) {
        RedrawBandResp(WindowFamily(*this), EqBandBase860R[ch.Index()]);
    } else {
        RedrawXoverResp(WindowFamily(*this), XoverFilter(Family860R(S(), Slot()).L, ch, 0));
    }
}

void Editor860RWindow::SetPageTab(int16_t tab, bool afresh) {
    // Tab 7 has no channel behind it: it and unknown tabs leave everything as it is.
    if (!IsPageTab(tab, kChannels860R)) return;
    // Clicking the selected tab again costs no repaint. The first load passes `afresh` because
    // CurTab may already hold the wanted tab although no page has been brought forward.
    if (CurTab == tab && !afresh) return;
    PaintTabs({ImgNameTab, LblImgNameTab, LblNameTab, TabOn, TabOff}, tab, [](int16_t) { return true; });
    CurTab = tab;
    // The second test keeps tabs 8 and 9 out of this branch whatever ChannelId::Of returns for
    // them. CurChannel must be set first, since SetPageChannel reads it; on the delay and level
    // pages it keeps the last channel shown.
    if (const std::optional<ChannelId> ch = ChannelId::Of(tab); ch && tab < kChannels860R) {
        CurChannel = *ch;
        SetPageChannel();
        ShowChannelPage(WindowFamily(*this));
        RedrawChannelResp(WindowFamily(*this), ChannelId::Of(tab));
    } else if (tab == kTabDelays) {
        SetPageDelays();
    } else {
        SetPageGains();
    }
    // Tabs 0..6 share page 0, tab 8 is page 1 and tab 9 is page 2.
    FocusPage(*this, FramePage[tab < kTabDelays ? 0 : tab == kTabDelays ? 1 : 2], LblNameTab[tab], tab < kTabDelays);
}

// The seven channels use one page, so its caption and sections are rearranged for an input or an
// output at each switch, before the page is raised.
void Editor860RWindow::SetPageChannel() {
    const bool input = CurChannel.Number() < kInputs860R;
    FrameCmpView.SetCaption(input ? "RMS Compressor" : "Peak Limiter");
    ArrangeChannelSections(*this, input);
    FrameCmpView.SetVisible(true);
    FrameCmpView.ZOrder(0);
    FramePage[0].ZOrder(0);
}

// The pages lie on top of each other, and one is shown by raising it, without hiding the others.
void Editor860RWindow::SetPageDelays() { FramePage[1].ZOrder(0); }

void Editor860RWindow::SetPageGains() { FramePage[2].ZOrder(0); }

}  // namespace sonvela
