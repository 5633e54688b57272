// A change to a slot's model made by something other than the control itself (a linked channel, a
// channel copy) reaches the slot's open editor through the one notification, and a slot whose
// editor was never opened gets no window and no request; another slot's open editor stays as it was.
// Headless backend, simulated devices over loopback TCP, the editors opened from the device list.
#include <cstdint>
#include <ostream>
#include <string>

#include "../editor/fired_controls.h"
#include "../commands/model_values.h"
#include "commands/band_params.h"
#include "commands/channel_copy.h"
#include "commands/output_senders.h"
#include "device_list_fixture.h"
#include "editor/delay_view.h"
#include "editor/editor_family.h"
#include "editor/param_views.h"
#include "linking/links.h"
#include "shell/editor_constants.h"
#include "shell/model_change.h"
#include "../shell/channel_numbers.h"
#include "../editor/found_editor.h"

namespace sonvela {
namespace {

struct Kind {
    const char* name;
    int type;
    int16_t out0, out1;  // two output channels of the family
};
const Kind kKinds[] = {{"standard", 0, 2, 3}, {"860R", 3, 4, 5}};

void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

class ModelChangeTest : public DeviceListFixture, public testing::WithParamInterface<Kind> {
protected:
    static constexpr int16_t kOpen = 0;
    static constexpr int16_t kClosed = 1;

    // Both devices found; the user opens the editor of slot 0 only.
    void OpenFirst() {
        StartFound({GetParam().type, GetParam().type});
        ShowList();
        DoubleClick(0);
        ASSERT_TRUE(Editor(kOpen).Loaded());
        for (auto& sim : sims) sim->ClearRequests();
    }

    // The user moves channel ch's gain slider to 45: byte 145 - 45 = 100, -10 dB.
    void EditGainTo45(int16_t ch) {
        Editor(kOpen).Ctl().GainSliders[ch].SetValue(45);
        ASSERT_TRUE(SendStripParam(S(), *SlotId::Of(kOpen), kGainParam, Ch(ch)).Applied());
    }

    // A window built ahead by the device list, never opened, shows nothing: it does not count.
    bool EditorMade(int16_t slot) {
        return Opened(GetParam().type == 3 ? static_cast<ui::Form*>(app->Editors860().Find(*SlotId::Of(slot)))
                                           : static_cast<ui::Form*>(app->Editors().Find(*SlotId::Of(slot))));
    }

    struct Shown {
        int32_t slider;
        std::string text;
        bool operator==(const Shown&) const = default;
    };
    Shown GainShown(int16_t ch) {
        const EditorControls& c = Editor(kOpen).Ctl();
        return {c.GainSliders[ch].Value(), c.GainText[ch].Text()};
    }
};

TEST_P(ModelChangeTest, ALinkedChannelsGainReachesTheOpenEditor) {
    OpenFirst();
    const int16_t edited = GetParam().out0;
    const int16_t member = GetParam().out1;
    KeepChannelLinked(S(), *SlotId::Of(kOpen), edited, true);
    KeepChannelLinked(S(), *SlotId::Of(kOpen), member, true);
    EditGainTo45(edited);

    ASSERT_TRUE(LinkParam(S(), *SlotId::Of(kOpen), kGainParam, Ch(edited)).Applied());

    EXPECT_EQ(GainShown(member), (Shown{45, "-10"}));
    EXPECT_EQ(sims[kOpen]->Requests().size(), 2u);  // the edit and the member's
    EXPECT_FALSE(EditorMade(kClosed));
}

TEST_P(ModelChangeTest, AChannelCopysGainReachesTheOpenEditor) {
    OpenFirst();
    const int16_t src = GetParam().out0;
    const int16_t dst = GetParam().out1;
    EditGainTo45(src);
    ASSERT_NE(GainShown(dst), (Shown{45, "-10"}));

    ASSERT_TRUE(CopyOutputChannel(S(), *SlotId::Of(kOpen), Ch(src), Ch(dst), test::PageTab(S(), *SlotId::Of(kOpen))).Applied());

    EXPECT_EQ(GainShown(dst), (Shown{45, "-10"}));
    EXPECT_FALSE(EditorMade(kClosed));
}

TEST_P(ModelChangeTest, AChannelCopyShowsTheDestinationPageOnItsOwnEditorOnly) {
    StartFound({GetParam().type, GetParam().type});
    OpenBehindThenFront();
    const int16_t src = GetParam().out0;
    const int16_t dst = GetParam().out1;
    // The user has the destination's page on view in both editors.
    for (const int16_t slot : {kOpen, kClosed}) rt->UserClick(Editor(slot).Array<ui::Image>("ImgNameTab")[dst]);
    ASSERT_EQ(test::FoundEditorControls(S(), *SlotId::Of(kOpen))->CurChannel.Number(), dst);
    // The source's high-pass: 123 Hz, slope item 3.
    ASSERT_TRUE(SetXover(S(), *SlotId::Of(kOpen), Ch(src), 0, 123, 3).Applied());
    const EditorControls& other = Editor(kClosed).Ctl();
    const std::string otherHz = other.TextHpLpF[0].Text();
    const int32_t otherSlope = other.ComboHpLpS[0].ListIndex();
    for (auto& sim : sims) sim->ClearRequests();

    ASSERT_TRUE(CopyOutputChannel(S(), *SlotId::Of(kOpen), Ch(src), Ch(dst), test::PageTab(S(), *SlotId::Of(kOpen))).Applied());

    EXPECT_EQ(Editor(kOpen).Ctl().TextHpLpF[0].Text(), "123");
    EXPECT_EQ(Editor(kOpen).Ctl().ComboHpLpS[0].ListIndex(), 3);
    EXPECT_EQ(other.TextHpLpF[0].Text(), otherHz);
    EXPECT_EQ(other.ComboHpLpS[0].ListIndex(), otherSlope);
    EXPECT_NE(otherHz, "123");
    EXPECT_TRUE(sims[kClosed]->Requests().empty());
}

TEST_P(ModelChangeTest, AChangeToASlotWithoutAnEditorShowsNothingAndMakesNoWindow) {
    OpenFirst();
    const Shown before = GainShown(0);
    Shared& s = S();
    if (GetParam().type == 3) {
        s.Slots[kClosed].ParamImage860R.Dsp[4] = 100;  // channel 0's gain
    } else {
        s.Slots[kClosed].ParamImageStd.Dsp[4] = 100;
    }

    TellEditor(s, *SlotId::Of(kClosed), ChangeOf(kGainParam, Ch(0)));

    EXPECT_FALSE(EditorMade(kClosed));
    EXPECT_EQ(GainShown(0), before);
    EXPECT_TRUE(sims[kClosed]->Requests().empty());
    EXPECT_TRUE(sims[kOpen]->Requests().empty());
}

// Both slots' editors open (slot 1's behind); the user edits delay, polarity and mute of one output
// of slot 0, the editor's own operations sending them.
class TwoEditorsTest : public ModelChangeTest {
protected:
    void OpenBoth() {
        StartFound({GetParam().type, GetParam().type});
        OpenBehindThenFront();
        for (auto& sim : sims) sim->ClearRequests();
    }

    // Delay 8 ms and 5 fine steps, polarity inverted, muted.
    void EditOutput(int16_t ch) {
        const EditorControls& c = Editor(0).Ctl();
        c.DelayAdjUpDown[ch].SetValue(8);
        c.DelayFineUpDown[ch].SetValue(5);
        c.PolarityChecks[ch].SetValue(1);
        ASSERT_TRUE(SendStripParam(S(), *SlotId::Of(0), kDelayParam, Ch(ch)).Applied());
        ASSERT_TRUE(SendStripParam(S(), *SlotId::Of(0), kPolarityParam, Ch(ch)).Applied());
        ASSERT_TRUE(SendStripValue(S(), *SlotId::Of(0), kMuteParam, Ch(ch), 1).Applied());
    }

    struct Settings {
        int32_t whole, fine;
        std::string delay;
        int32_t polarity;
        uint32_t polarityColour;
        bool muted;
        bool operator==(const Settings&) const = default;
        friend void PrintTo(const Settings& v, std::ostream* os) {
            *os << v.whole << "+" << v.fine << " \"" << v.delay << "\" polarity " << v.polarity << " colour " << std::hex
                << v.polarityColour << std::dec << (v.muted ? " muted" : " not muted");
        }
    };
    Settings SettingsShown(int16_t slot, int16_t ch) {
        const EditorControls& c = Editor(slot).Ctl();
        return {c.DelayAdjUpDown[ch].Value(),   c.DelayFineUpDown[ch].Value(), c.DelayTextBoxes[ch].Text(), c.PolarityChecks[ch].Value(),
                c.PolarityChecks[ch].ForeColor(), c.ImgMute[ch].Picture() == c.ImgMuteON.Picture()};
    }
    static Settings Edited() { return {8, 5, "8.104", 1, kEdOn, true}; }
};

TEST_P(TwoEditorsTest, LinkedDelayPolarityAndMuteReachTheirOwnEditorOnly) {
    OpenBoth();
    const int16_t edited = GetParam().out0;
    const int16_t member = GetParam().out1;
    const Settings behind = SettingsShown(1, member);
    KeepChannelLinked(S(), *SlotId::Of(0), edited, true);
    KeepChannelLinked(S(), *SlotId::Of(0), member, true);
    EditOutput(edited);
    ASSERT_NE(SettingsShown(0, member), Edited());

    ASSERT_TRUE(LinkParam(S(), *SlotId::Of(0), kDelayParam, Ch(edited)).Applied());
    ASSERT_TRUE(LinkParam(S(), *SlotId::Of(0), kPolarityParam, Ch(edited)).Applied());
    ASSERT_TRUE(LinkParam(S(), *SlotId::Of(0), kMuteParam, Ch(edited)).Applied());

    EXPECT_EQ(SettingsShown(0, member), Edited());
    EXPECT_EQ(SettingsShown(1, member), behind);
    EXPECT_TRUE(sims[1]->Requests().empty());
}

TEST_P(TwoEditorsTest, ACopiedChannelsDelayPolarityAndMuteReachTheirOwnEditorOnly) {
    OpenBoth();
    const int16_t src = GetParam().out0;
    const int16_t dst = GetParam().out1;
    const Settings behind = SettingsShown(1, dst);
    EditOutput(src);
    ASSERT_NE(SettingsShown(0, dst), Edited());

    ASSERT_TRUE(CopyOutputChannel(S(), *SlotId::Of(0), Ch(src), Ch(dst), test::PageTab(S(), *SlotId::Of(0))).Applied());

    EXPECT_EQ(SettingsShown(0, dst), Edited());
    EXPECT_EQ(SettingsShown(1, dst), behind);
    EXPECT_TRUE(sims[1]->Requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, TwoEditorsTest, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<Kind>& i) { return std::string(i.param.name); });

INSTANTIATE_TEST_SUITE_P(Kinds, ModelChangeTest, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<Kind>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace sonvela
