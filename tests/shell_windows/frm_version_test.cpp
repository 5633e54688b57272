/*
 * Opens the About box for a chosen slot and checks which version texts it shows for different
 * device types, link states and demo mode. A test fills the slot, queues a script for the modal
 * window and then calls ShowAbout(); the script reads the labels and closes the box, after which
 * the test looks at what the script recorded. The second suite shows that numbers outside the
 * slots do not get as far as a box.
 */
#include <ostream>
#include <string>

#include "editor/toolbar.h"
#include "program_fixture.h"
#include "shell_windows/frm_version.h"

namespace sonvela {
namespace {

// connected and demo hold -1 for true. The device's own versions show while it is connected, the
// demo versions in demo mode, and blanks otherwise; the firmware row belongs to types 0 and 3 and
// is hidden for 1 and 2.
struct AboutCase {
    const char* name;
    int16_t type;
    int16_t connected;
    int16_t demo;
    std::string dsp, fw;  // what the slot holds
    std::string shownDsp, shownFw;
    bool firmwareRow;
    bool closeByLabel;
};

void PrintTo(const AboutCase& c, std::ostream* os) { *os << c.name; }

class AboutBox : public ProgramFixture, public testing::WithParamInterface<AboutCase> {};

TEST_P(AboutBox, ShowsTheVersionsOfTheCurrentDevice) {
    const AboutCase& c = GetParam();
    StartToMain();
    Shared& s = S();
    constexpr int16_t kSlot = 7;
    s.Slots[kSlot].DevType = c.type;
    s.Slots[kSlot].LinkState.Connected = c.connected;
    s.Session.DemoMode = c.demo;
    s.Slots[kSlot].DspVersion = c.dsp;
    s.Slots[kSlot].FwVersion = c.fw;

    bool scriptRan = false;
    ui::Form* box = nullptr;
    // Queued first because ShowAbout() does not return until the box has closed. scriptRan is
    // needed as well: if no box opened, the checks in here would be skipped in silence.
    hb.QueueModal([&](ui::Form& f) {
        scriptRan = true;
        box = &f;
        auto& v = dynamic_cast<FrmVersion&>(f);
        EXPECT_EQ(v.Caption(), "About");
        EXPECT_EQ(v.RowCaptions[0].Caption(), "Software Version:");
        EXPECT_EQ(v.RowCaptions[1].Caption(), "DSP Version:");
        EXPECT_EQ(v.RowCaptions[2].Caption(), "Firmware Version:");
        EXPECT_EQ(v.SoftwareVersionLabel.Caption(), "1.3.3");
        EXPECT_EQ(v.DspVersionLabel.Caption(), c.shownDsp);
        EXPECT_EQ(v.RowCaptions[2].Visible(), c.firmwareRow);
        EXPECT_EQ(v.FirmwareVersionLabel.Visible(), c.firmwareRow);
        if (c.firmwareRow) {
            EXPECT_EQ(v.FirmwareVersionLabel.Caption(), c.shownFw);
        }
        EXPECT_EQ(v.LblBtn1.Caption(), "OK");
        f.Rt().UserClick(c.closeByLabel ? static_cast<ui::Control&>(v.LblBtn1) : v.ImgBtn1);
    });
    app->ShowAbout(*SlotId::Of(kSlot));

    ASSERT_TRUE(scriptRan);
    EXPECT_FALSE(box->Loaded());  // OK closed it
    EXPECT_TRUE(hb.Errors().empty());
    EXPECT_TRUE(rt->HandlerErrors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Devices, AboutBox,
    testing::Values(
        AboutCase{"Tq4_240Connected", 1, -1, 0, "1.1.4-B", "1.0.2", "1.1.4-B", "", false, false},
        AboutCase{"Tq4_860Connected", 0, -1, 0, "1.2.0-B", "1.0.7", "1.2.0-B", "1.0.7", true, true},
        AboutCase{"R860LinkDown", 3, 0, 0, "1.2.0-B", "1.0.7", "", "", true, false},
        AboutCase{"Tq2_5400LinkDown", 2, 0, 0, "1.0.9", "1.0.1", "", "", false, true},
        AboutCase{"DemoTq4_860", 0, 0, -1, "", "", "1.1.5-B", "1.0.4", true, false},
        AboutCase{"DemoR860", 3, 0, -1, "", "", "1.1.5-B", "1.0.4", true, true},
        AboutCase{"DemoTq4_240", 1, 0, -1, "", "", "1.1.5-B", "", false, false}),
    [](const testing::TestParamInfo<AboutCase>& info) { return std::string(info.param.name); });

using AboutBoxEdge = ProgramFixture;

// A toolbar's number that names no slot opens no box: not that of slot 0 or 32, whose devices are
// on-line.
TEST_F(AboutBoxEdge, ANumberOutsideTheSlotsOpensNoBox) {
    StartToMain();
    Shared& s = S();
    // Both end slots get a version text, so a box opened by clamping a bad number to one of them
    // would be noticed.
    for (const size_t slot : {size_t{0}, size_t{32}}) {
        s.Slots[slot].DevType = 0;
        s.Slots[slot].LinkState.Connected = true;
        s.Slots[slot].DspVersion = "1.2.0-B";
    }
    for (const int16_t none : {int16_t{-1}, int16_t{33}, int16_t{300}}) {
        bool opened = false;
        std::string dsp;
        hb.QueueModal([&](ui::Form& f) {
            opened = true;
            dsp = dynamic_cast<FrmVersion&>(f).DspVersionLabel.Caption();
            f.Unload();
        });
        ASSERT_FALSE(SlotId::Of(none)) << none;  // the toolbar takes slots only: the number is refused where it enters
        EXPECT_FALSE(opened) << none;
        // The script still waiting proves that no window took it. The call below then uses it up,
        // so the next number starts with an empty queue.
        EXPECT_EQ(hb.PendingModalScripts(), 1u) << none;
        app->ShowAbout(kAllSlots.front());  // slot 0's box takes the script left waiting
        EXPECT_TRUE(opened) << none;
        EXPECT_EQ(dsp, "1.2.0-B") << none;
        EXPECT_EQ(hb.PendingModalScripts(), 0u) << none;
    }
    EXPECT_TRUE(hb.Errors().empty());
    EXPECT_TRUE(rt->HandlerErrors().empty());
}

}  // namespace
}  // namespace sonvela
