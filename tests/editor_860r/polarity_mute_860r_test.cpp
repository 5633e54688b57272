// Polarity switches and mute buttons of the 860R editor, alone and on linked channels, driven
// through the runtime's user-input entry points against a simulated 860R.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../commands/model_values.h"
#include "editor/editor_window.h"
#include "editor_std/std_editor_window.h"
#include "editor_860r_fixture.h"
#include "shell/state.h"
#include "shell/tables.h"
#include "ui/runtime.h"

namespace sonvela {
namespace {

using testing_support::Bytes;

constexpr uint8_t kCmdPolarity = 3, kCmdMute = 9;

// Polarity or mute of channel ch: p1 the channel, p8 the flag.
Bytes Frame(uint8_t cmd, uint8_t ch, uint8_t flag) { return testing_support::Frame(cmd, {ch, 0, 0, 0, 0, 0, 0, flag}); }

// Each test drives a control with rt_.UserClick and then compares up to three results: the bit in
// the slot's image, the look of the control, and the frames the simulated device was sent.
class PolarityMute860R : public testing_support::Editor860RFixture {
protected:
    // Nothing inverted or muted, nothing linked, the editor on `tab`; nothing sent yet.
    void OpenClearedOn(int16_t tab) {
        Open(true, [](Shared& s) {
            auto& dsp = s.Slot(kSlot).ParamImage860R.Dsp;
            dsp[PolarityByte860R] = 0;
            dsp[MuteByte860R] = 0;
        });
        ShowTab(tab);
        // Has to come last: anything sent while the editor opens or changes tab would otherwise be
        // counted among the frames of the click under test.
        ClearSent();
    }
    // Only adds links. A test that needs a different group afterwards must first write 0 to
    // kChannelLinksParam, as the table test below does for each case.
    void Link(const std::vector<int>& channels) {
        for (const int ch : channels) KeepChannelLinked(S(), kSlot, ch, true);
    }
    uint8_t Dsp(int16_t at) { return Img().Dsp[static_cast<size_t>(at)]; }
};

TEST_F(PolarityMute860R, InvertingLeftSetsItsBitAndSendsIt) {
    OpenClearedOn(kTabDelays);
    rt_.UserClick(F().PolarityChecks[4]);
    // One bit per channel: channel 4 is 1 << 4 = 16.
    EXPECT_EQ(Dsp(PolarityByte860R), 16);
    EXPECT_EQ(ModelValue(S(), kSlot, kPolarityParam, 4), 1);
    EXPECT_EQ(F().PolarityChecks[4].ForeColor(), kEdOn);
    EXPECT_EQ(Sent(), std::vector<Bytes>{Frame(kCmdPolarity, 4, 1)});
    ClearSent();
    rt_.UserClick(F().PolarityChecks[4]);
    EXPECT_EQ(Dsp(PolarityByte860R), 0);
    EXPECT_EQ(F().PolarityChecks[4].ForeColor(), kEdOff);
    EXPECT_EQ(Sent(), std::vector<Bytes>{Frame(kCmdPolarity, 4, 0)});
}

TEST_F(PolarityMute860R, TwoClicksOnAMuteButtonMuteAndUnmute) {
    OpenClearedOn(kTabLevels);
    Img().Dsp[MuteByte860R] = 0x41;  // Sub and In1L: bits of other channels stay as they are
    rt_.UserClick(F().ImgMute[2]);
    // Channel 2 is bit 2, so 0x41 | 0x04 = 0x45; the second click takes that bit out again and
    // leaves 0x41.
    EXPECT_EQ(Dsp(MuteByte860R), 0x45);
    EXPECT_EQ(F().ImgMute[2].Picture(), F().ImgMuteON.Picture());
    rt_.UserClick(F().ImgMute[2]);
    EXPECT_EQ(Dsp(MuteByte860R), 0x41);
    EXPECT_EQ(F().ImgMute[2].Picture(), F().ImgMuteOFF.Picture());
    // The record is not cleared between the two clicks, so it holds both frames in click order,
    // flag 1 and then flag 0.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Frame(kCmdMute, 2, 1), Frame(kCmdMute, 2, 0)}));
}

TEST_F(PolarityMute860R, LinkedChannelsFollowInOrder) {
    struct Case {
        const char* name;
        int16_t tab;
        // Includes the clicked channel itself, since a link is a flag on every member of the
        // group.
        std::vector<int> linked;
        std::function<ui::Control&(Editor860RWindow&)> control;
        // The clicked channel comes first, then its partners in ascending order: a click on 3 with
        // 0, 1 and 3 linked gives 3, 0, 1.
        std::vector<Bytes> sent;
    };
    const std::vector<Case> cases = {
        {"mute Left with Right", kTabLevels, {4, 5}, [](Editor860RWindow& f) -> ui::Control& { return f.ImgMute[4]; },
         {Frame(kCmdMute, 4, 1), Frame(kCmdMute, 5, 1)}},
        {"mute In2R with the other inputs", kTabLevels, {0, 1, 3}, [](Editor860RWindow& f) -> ui::Control& { return f.ImgMute[3]; },
         {Frame(kCmdMute, 3, 1), Frame(kCmdMute, 0, 1), Frame(kCmdMute, 1, 1)}},
        {"polarity In1L with In1R", kTabDelays, {0, 1}, [](Editor860RWindow& f) -> ui::Control& { return f.PolarityChecks[0]; },
         {Frame(kCmdPolarity, 0, 1), Frame(kCmdPolarity, 1, 1)}},
    };
    // Opened once for all cases, and the polarity and mute bits are not cleared in between. Each
    // case therefore has to use channels whose bit no earlier case has set, or the click would
    // send flag 0 instead of 1.
    OpenClearedOn(kTabLevels);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeepValue(S(), kSlot, kChannelLinksParam, 0);
        Link(c.linked);
        ShowTab(c.tab);
        ClearSent();
        rt_.UserClick(c.control(F()));
        EXPECT_EQ(Sent(), c.sent);
    }
}

TEST_F(PolarityMute860R, ALinkedPolarityTicksThePartnersBoxQuietly) {
    OpenClearedOn(kTabDelays);
    Link({0, 1});
    rt_.UserClick(F().PolarityChecks[0]);
    EXPECT_EQ(F().PolarityChecks[1].Value(), 1);
    EXPECT_EQ(F().PolarityChecks[1].ForeColor(), kEdOn);
    // Bits 0 and 1 together, 1 + 2 = 3.
    EXPECT_EQ(Dsp(PolarityByte860R), 3);
    // In1R's own click would have sent it a second time and linked back to In1L.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Frame(kCmdPolarity, 0, 1), Frame(kCmdPolarity, 1, 1)}));
}

TEST_F(PolarityMute860R, NothingActsWhenCodeTicksTheBoxes) {
    OpenClearedOn(kTabDelays);
    F().PolarityChecks[4].SetValue(1);
    F().PolarityChecks[0].SetValue(1);
    EXPECT_EQ(ModelValue(S(), kSlot, kMuteParam, 2), 0);
    // Had the two assignments acted like clicks, this byte would be 16 + 1 = 17.
    EXPECT_EQ(Dsp(PolarityByte860R), 0);
    EXPECT_EQ(Dsp(MuteByte860R), 0);
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace sonvela
