// An edit as a person makes it in the Qt window (offscreen platform): an arrow key on a focused
// fader, through Qt's own key events, reaches the simulated device over loopback TCP with the value
// the fader was moved to, on the fader's own channel, and the box beside it shows that value. A
// linked member's change is drawn by the window when the model tells it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "fired_controls.h"
#include "commands/gain.h"
#include "commands/params.h"
#include "editor_qt_fixture.h"
#include "../commands/model_values.h"
#include "shell/tables.h"
#include "../shell/channel_numbers.h"
#include "../ui/qt/watchdog.h"

namespace sonvela {
namespace {

class FiredEditsOnQt : public testing_support::EditorOnSimQt {
protected:
    // Channels 0 and 1 at 0 dB (byte 120) and the noise gate thresholds of both at -60 dBV (byte 6,
    // the top of the fader), as the device took them; the simulator's record cleared.
    void StartLevel() {
        Shared& s = app->State();
        for (int16_t ch : {0, 1}) {
            ASSERT_TRUE(SendStripValue(s, kSlot, kGainParam, Ch(ch), 120).Applied());
            f->CurChannel = Ch(ch);
            f->SliderNG[0].SetValue(1);
            ASSERT_TRUE(SendNoiseGate(s, kSlot, 0).Applied());
        }
        sim.ClearRequests();
    }
    // An arrow key on `fader`, focused as a person focuses it.
    void Arrow(ui::Slider& fader, Qt::Key key) {
        ASSERT_TRUE(fader.SetFocus());
        QTest::keyClick(ui::QtBackend::WidgetOf(fader), key);
    }
};

// Each case: the page shown, the fader the key goes to, the frame's command and the places of its
// channel and value, the channel and byte that must arrive, the box and the text it must show.
TEST_F(FiredEditsOnQt, AnArrowOnAFaderSendsItsOwnChannelsNewValueAndShowsIt) {
    struct Case {
        const char* name;
        int16_t page;  // the channel whose page was last in front
        int16_t tab;   // the page in front: a channel's, or 9 the levels
        std::function<ui::Slider&()> fader;
        Qt::Key key;
        uint8_t code;
        size_t valueAt;
        uint8_t ch, value;
        std::function<ui::TextBox&()> box;
        const char* text;
    };
    // Gain: 0.5 dB per byte, 0 dB at 120; Up is half a dB louder. Noise gate threshold: -90 dBV at
    // byte 0 to -60 dBV at byte 6 in 5 dB steps; Down is one step lower.
    const Case cases[] = {
        {"gain of In R, In L's page seen last", 0, 9, [&]() -> ui::Slider& { return f->GainSliders[1]; }, Qt::Key_Up, 1, 11,
         1, 121, [&]() -> ui::TextBox& { return f->GainText[1]; }, "0.5"},
        {"gain of In L, In R's page seen last", 1, 9, [&]() -> ui::Slider& { return f->GainSliders[0]; }, Qt::Key_Down, 1, 11, 0, 119,
         [&]() -> ui::TextBox& { return f->GainText[0]; }, "-0.5"},
        {"noise gate threshold on In R's page", 1, 1, [&]() -> ui::Slider& { return f->SliderNG[0]; }, Qt::Key_Down, 0x1A, 9,
         1, 5, [&]() -> ui::TextBox& { return f->NGText[0]; }, "-65"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel();
        f->SetPageTab(c.page);
        f->SetPageTab(c.tab);
        Arrow(c.fader(), c.key);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Frames(c.code).empty(); }, test::kWatchdogMs));
        const std::vector<Bytes> sent = Frames(c.code);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0][4], c.ch);
        EXPECT_EQ(sent[0][c.valueAt], c.value);
        EXPECT_EQ(c.box().Text(), c.text);
    }
}

// With In L and In R linked by a click on the link box, Up on In L's gain fader sends In L's gain and
// then In R's; In R's box and fader show the new gain, drawn when the link's change was told.
TEST_F(FiredEditsOnQt, ALinkedMembersGainIsDrawnWhenTheModelTellsIt) {
    StartLevel();
    QTest::mouseClick(ui::QtBackend::WidgetOf(f->CheckLinkIn), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return InputsLinkedOf(app->State(), kSlot); }, test::kWatchdogMs));
    Arrow(f->GainSliders[0], Qt::Key_Up);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Frames(1).size() == 2; }, test::kWatchdogMs));
    EXPECT_EQ(Frames(1)[0], (Bytes{0x8D, 0x1F, 0x00, 0x01, 0x00, 0, 0, 0, 0, 0, 0, 121, 0xF7}));
    EXPECT_EQ(Frames(1)[1], (Bytes{0x8D, 0x1F, 0x00, 0x01, 0x01, 0, 0, 0, 0, 0, 0, 121, 0xF7}));
    EXPECT_EQ(f->GainText[1].Text(), "0.5");
    EXPECT_EQ(f->GainSliders[1].Value(), 24);
}

}  // namespace
}  // namespace sonvela
