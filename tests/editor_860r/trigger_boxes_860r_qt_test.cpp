// The 860R editor's standby mirroring and input trigger boxes on the Qt backend (offscreen), clicked
// with Qt's own mouse events, against a simulated 860R over loopback TCP: a click the device took
// shows in both boxes of the pair and is kept in the image; one that could not reach the device is
// taken back in both and leaves the image as it was.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "../editor/editor_qt_fixture.h"
#include "../ui/qt/watchdog.h"
#include "../ui/qt/while_modal.h"
#include "programs/frm_trigger_settings.h"

namespace sonvela {
namespace {

using TriggerBoxesOnQt860R = testing_support::EditorOnSimQtOf<Editor860RWindow>;

constexpr uint8_t kCmdSetTrigger = 46;
constexpr uint32_t kOrange = 0x80FF;

class TriggerBoxes : public TriggerBoxesOnQt860R {
protected:
    // A person's click in the middle of the box's indicator.
    void ClickBox(const ui::CheckBox& box) {
        QWidget* w = ui::QtBackend::WidgetOf(box);
        ASSERT_NE(w, nullptr) << box.Name();
        const Press press = PressOn(box, QPoint(6, w->height() / 2));
        press.ReleaseBy(QPoint(0, 0));
    }
    Image860RRec& Img() { return app->State().Slot(kSlot).ParamImage860R; }
    void Unreachable() { app->State().Slot(kSlot).LinkState.Connected = false; }
};

// "Enable" beside "Stby Mirroring" (Check4(1)) ticks its twin on the standby panel, device data 47
// takes 1 and the line output is greyed out; unticking it with the device out of reach is taken back.
TEST_F(TriggerBoxes, StandbyMirroringTicksBothBoxesAndARefusedClickIsTakenBack) {
    ASSERT_EQ(Img().Data[47], 0);
    ClickBox(f->StandbyMirrorChecks[1]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frames(kCmdSetTrigger).size() == 1; }, test::kWatchdogMs));
    EXPECT_EQ(Frames(kCmdSetTrigger)[0][9], 1);  // p6: standby mirroring
    EXPECT_EQ(Img().Data[47], 1);
    for (int16_t i : {0, 1}) {
        EXPECT_EQ(f->StandbyMirrorChecks[i].Value(), 1) << i;
        EXPECT_EQ(f->StandbyMirrorChecks[i].ForeColor(), kOrange) << i;
    }
    EXPECT_FALSE(f->CheckLineOut.Enabled());

    Unreachable();
    ClickBox(f->StandbyMirrorChecks[1]);
    QCoreApplication::processEvents();
    EXPECT_EQ(Frames(kCmdSetTrigger).size(), 1u);
    EXPECT_EQ(Img().Data[47], 1);
    for (int16_t i : {0, 1}) {
        EXPECT_EQ(f->StandbyMirrorChecks[i].Value(), 1) << i;
        EXPECT_EQ(f->StandbyMirrorChecks[i].ForeColor(), kOrange) << i;
    }
    EXPECT_FALSE(f->CheckLineOut.Enabled());
}

// "Enable" beside "Line Input" (Check3) ticks "Enable Input Trigger", sets bit 2 of device data 21
// and gives the standby button its tip; a refused click leaves the trigger as the device has it.
TEST_F(TriggerBoxes, InputTriggerTicksBothBoxesAndARefusedClickIsTakenBack) {
    ASSERT_EQ(Img().Data[21] & 4, 0);
    ClickBox(f->InputTriggerCheck);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frames(kCmdSetTrigger).size() == 1; }, test::kWatchdogMs));
    EXPECT_EQ(Frames(kCmdSetTrigger)[0][11] & 4, 4);  // p8: the trigger bits
    EXPECT_EQ(Img().Data[21] & 4, 4);
    EXPECT_EQ(f->CoverInputTriggerCheck.Value(), 1);
    EXPECT_EQ(f->InputTriggerCheck.ForeColor(), kOrange);
    EXPECT_EQ(f->ImageStandBy.ToolTipText(), "Input Trigger Enabled: Button Disabled");

    Unreachable();
    ClickBox(f->InputTriggerCheck);
    QCoreApplication::processEvents();
    EXPECT_EQ(Frames(kCmdSetTrigger).size(), 1u);
    EXPECT_EQ(Img().Data[21] & 4, 4);
    for (const ui::CheckBox* box : {&f->InputTriggerCheck, &f->CoverInputTriggerCheck}) {
        EXPECT_EQ(box->Value(), 1) << box->Name();
        EXPECT_EQ(box->ForeColor(), kOrange) << box->Name();
    }
    EXPECT_EQ(f->ImageStandBy.ToolTipText(), "Input Trigger Enabled: Button Disabled");
}

// "Trigger Settings" opened with the editor's "Setting" label: "Enable Trigger" ticked and confirmed in
// the dialog goes to the device, and the editor that opened the dialog shows it on both of its input
// trigger boxes, with the standby button's tip.
TEST_F(TriggerBoxes, TheTriggerDialogShowsWhatItConfirmedOnTheEditorThatOpenedIt) {
    ASSERT_EQ(Img().Data[21] & 4, 0);
    ASSERT_EQ(f->InputTriggerCheck.Value(), 0);
    bool shown = false;
    test::WhileModal(
        rt, [&] { PressOn(f->LabelTrigger, QPoint(6, 6)).ReleaseBy(QPoint(0, 0)); },
        [&](ui::Form& dialog) {
            auto* trigger = dynamic_cast<FrmTriggerSettings*>(&dialog);
            if (trigger == nullptr) return false;
            shown = true;
            ClickBox(trigger->TriggerEnableCheck);
            PressOn(trigger->LabelCancel[1], QPoint(6, 6)).ReleaseBy(QPoint(0, 0));  // "OK"
            return true;
        });
    ASSERT_TRUE(shown);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frames(kCmdSetTrigger).size() >= 1; }, test::kWatchdogMs));
    EXPECT_EQ(Frames(kCmdSetTrigger)[0][11] & 4, 4);  // p8: the trigger bits
    EXPECT_EQ(Img().Data[21] & 4, 4);
    for (const ui::CheckBox* box : {&f->InputTriggerCheck, &f->CoverInputTriggerCheck}) {
        EXPECT_EQ(box->Value(), 1) << box->Name();
        EXPECT_EQ(box->ForeColor(), kOrange) << box->Name();
    }
    EXPECT_EQ(f->ImageStandBy.ToolTipText(), "Input Trigger Enabled: Button Disabled");
}

}  // namespace
}  // namespace sonvela
