// Editor860RWindow: the device-wide settings, the toolbar and the meter point popup. The trigger and IP
// dialogs, the standby toggle and the toolbar run the standard editor's bodies.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "commands/device_wide.h"
#include "commands/family.h"
#include "editor/ctl_device_wide.h"
#include "editor/edit.h"
#include "editor/device_wide_view.h"
#include "editor/editor_family.h"
#include "editor/main_controls.h"
#include "editor/page_buttons_view.h"
#include "editor/toolbar.h"
#include "editor/value_control.h"
#include "editor_860r/editor_860r_window.h"
#include "shell/state.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

constexpr int16_t kInputs = 4;
constexpr int16_t kPageLabel = 7;
// Where the popup opens below a strip's top left corner (twips).
constexpr double kPopupDx = 720, kPopupDy = 3200, kPagePopupDy = 3500;

// Puts a click handler of a control array back on every way out.
class HandlerSwap {
public:
    HandlerSwap(std::function<void(int16_t)>& slot, std::function<void(int16_t)> with)
        : slot_(slot), old_(std::exchange(slot, std::move(with))) {}
    ~HandlerSwap() { slot_ = std::move(old_); }
    HandlerSwap(const HandlerSwap&) = delete;
    HandlerSwap& operator=(const HandlerSwap&) = delete;

private:
    std::function<void(int16_t)>& slot_;
    std::function<void(int16_t)> old_;
};

}  // namespace

void Editor860RWindow::WireSettingsHandlers() {
    InputTriggerCheck.OnClick = [this] { InputTriggerCheck_Click(); };
    CoverInputTriggerCheck.OnClick = [this] { CoverInputTriggerCheck_Click(); };
    StandbyMirrorChecks.OnClick = [this](int16_t i) { StandbyMirrorChecks_Click(i); };
    WireDeviceWide(*this);
    CheckLinkOut.OnClick = [this](int16_t i) { CheckLinkOut_Click(i); };
    LabelTrigger.OnClick = [this] { LabelTrigger_Click(); };
    LblBtnIP.OnClick = [this] { LblBtnIP_Click(); };
    ImageStandBy.OnClick = [this] { ImageStandBy_Click(); };
    ImageBtn.OnClick = [this](int16_t i) { ImageBtn_Click(i); };
    LabelMeterSel.OnClick = [this](int16_t i) { LabelMeterSel_Click(i); };
}

void Editor860RWindow::InputTriggerClicked(ui::CheckBox& from, ui::CheckBox& other) {
    other.SetValue(from.Value());
    DeviceControlClicked(*this, kTriggerBitsParam, from);
    // Both boxes and the standby button's tip from the model: a trigger the device did not take
    // goes back.
    ShowInputTrigger();
}

void Editor860RWindow::InputTriggerCheck_Click() { InputTriggerClicked(InputTriggerCheck, CoverInputTriggerCheck); }

void Editor860RWindow::CoverInputTriggerCheck_Click() { InputTriggerClicked(CoverInputTriggerCheck, InputTriggerCheck); }

void Editor860RWindow::StandbyMirrorChecks_Click(int16_t index) {
    DeviceControlClicked(*this, kStbyMirrorParam, StandbyMirrorChecks[index], index);
}

void Editor860RWindow::CheckLinkOut_Click(int16_t index) {
    DeviceControlClicked(*this, kChannelLinksParam, CheckLinkOut[index], index);
}

void Editor860RWindow::LabelTrigger_Click() { OpenTriggerDialog(*this); }

void Editor860RWindow::LblBtnIP_Click() { OpenIpDialog(*this); }

void Editor860RWindow::ImageStandBy_Click() {
    // The input trigger holds the standby.
    if (InputTriggerOn(Family860R(S(), Slot()))) return;
    StandbyClicked(*this);
}

void Editor860RWindow::ImageBtn_Click(int16_t index) { ToolbarClick(Rt(), WindowFamily(*this), index); }

int16_t Editor860RWindow::MeterSelTarget(int16_t label) const {
    return label < kPageLabel ? label : CurChannel.Number();
}

void Editor860RWindow::LabelMeterSel_Click(int16_t index) {
    Shared& s = S();
    if (index < 0 || index > kPageLabel) return;
    MainControls* main = s.MainWindow;
    if (main == nullptr) return;
    ui::Menu& menu = main->MeterSel;
    auto& items = main->MeterSelItem;
    for (int16_t i = 0; i < 3; ++i) items[i].SetChecked(false);
    meterSelChannel_ = index;
    const int16_t ch = std::clamp<int16_t>(MeterSelTarget(index), 0, 6);
    const bool input = ch < kInputs;
    for (int16_t i = 0; i < 3; ++i) {
        const auto p = static_cast<size_t>(i);
        const std::string_view caption =
            index < kPageLabel ? (input ? MeterPointIn[p] : MeterPointOut[p]) : (input ? MeterPointWordsIn[p] : MeterPointWordsOut[p]);
        items[i].SetCaption(std::string(caption));
    }
    const int16_t point = std::clamp<int16_t>(Device().DevData.MeterPoint[static_cast<size_t>(ch)], 0, 2);
    items[point].SetChecked(true);
    // The main window's items have no action of their own: a choice made in this popup is ours.
    const HandlerSwap choice(items.OnClick, [this](int16_t i) { SendMeterSelItem(i); });
    ui::Frame& strip = FrameGain[index];
    PopupMenu(menu, strip.Left() + kPopupDx, strip.Top() + (index == kPageLabel ? kPagePopupDy : kPopupDy));
}

void Editor860RWindow::SendMeterSelItem(int16_t index) {
    if (index < 0 || index > 2) return;
    const int16_t label = std::clamp<int16_t>(meterSelChannel_, 0, kPageLabel);
    const int16_t ch = MeterSelTarget(label);
    if (ch < 0 || ch > 6) return;
    Device().DevData.MeterPoint[static_cast<size_t>(ch)] = index;
    ShowMeterPoint(WindowFamily(*this), label);
}

}  // namespace sonvela
