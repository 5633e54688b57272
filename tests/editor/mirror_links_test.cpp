// The control-mirroring links of the standard models against the simulated device: each handler's
// sender first, then the link, as the editor's handlers call them.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "fired_controls.h"
#include "../commands/model_values.h"
#include "commands/delay.h"
#include "commands/gain.h"
#include "commands/params.h"
#include "editor/delay_view.h"
#include "editor/device_wide_view.h"
#include "editor/output_senders_view.h"
#include "editor/param_views.h"
#include "link/commands.h"
#include "edit_acts.h"
#include "link_fixture.h"
#include "linking/links.h"
#include "shell/tables.h"
#include "../shell/channel_numbers.h"

namespace sonvela {
namespace {

using testing_support::Bytes;
using testing_support::Frame;

// Plays the part of the editor's handlers: a control is set, the sender stores and sends the
// edited channel's value, and the link copies it from the model to the other members. The sender
// has to run first, because the link takes its value from the model and would otherwise spread the
// old one. Tests then compare the frames sent, the image and the members' controls, many of them
// also the device's own memory with the image.
class MirrorLinksTest : public testing_support::LinkFixture {
protected:
    // The gain handler: slider of ch to position v, its sender, then the link.
    void ChangeGain(int16_t ch, int32_t v) {
        // Positions count downwards in half decibels: 25 is byte 120 and 0 dB, and 14 is eleven
        // steps higher, byte 131 and 5.5 dB.
        F().GainSliders[ch].SetValue(v);
        EXPECT_TRUE(SendStripParam(S(), kSlot, kGainParam, Ch(ch)).Applied());
        // Kept rather than checked here, since some tests expect the link to succeed and another
        // expects it to lose the device.
        linked_ = LinkParam(S(), kSlot, kGainParam, Ch(ch));
    }
    SendResult linked_;  // how the last link call ended
    // Reads the image and not the slider, so a member whose control moved without its value being
    // stored is found out.
    uint8_t GainByte(int16_t ch) { return Img().Dsp[static_cast<size_t>(GainOfsStd[static_cast<size_t>(ch)])]; }
};

TEST_F(MirrorLinksTest, TickingTheInputPairSendsTheLinkByte) {
    // The input pair is bit 0 of the link byte, hence the 1 in the last parameter byte. Left,
    // Right and Sub have bits 2 to 4, the same as their channel numbers.
    F().CheckLinkIn.SetValue(1);
    EXPECT_TRUE(testing_support::SendLinkBoxes(F()).Applied());
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0], Frame(CmdSetChannelLinks, {0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_TRUE(InputsLinkedOf(S(), kSlot));
}

// One grouping and one edited channel. The expected list begins with the edited channel, which its
// own sender sends, followed by the members in ascending order: editing Right in a group of all
// outputs gives 3, 2, 4.
struct GainCase {
    const char* name;
    bool inputs;
    std::vector<int16_t> outputs;
    bool strayBits;  // link byte bits 1, 5, 6 and 7 set as a device may hold them, which must not count
    int16_t edited;
    std::vector<int> channels;  // p1 of the gain frames, in order
};
// Makes a failing case print its name instead of the raw bytes of the struct.
void PrintTo(const GainCase& c, std::ostream* os) { *os << c.name; }

class GainMembersTest : public MirrorLinksTest, public testing::WithParamInterface<GainCase> {};

TEST_P(GainMembersTest, EveryMemberTakesTheGainAndIsSentInChannelOrder) {
    const GainCase& c = GetParam();
    Tick(c.inputs, c.outputs);
    // 0xE2 is binary 11100010, that is bits 1, 5, 6 and 7. A link that looked at bit 1 for InR, or
    // took the byte as a whole, would find members that are not there.
    if (c.strayBits) PutWork(LinkByteStd, static_cast<uint8_t>(Img().Dsp[LinkByteStd] | 0xE2));
    ClearSent();
    // Taken after the link byte is in place, to give the bytes that channels outside the group
    // must still hold.
    const ImageStdRec before = Img();

    ChangeGain(c.edited, 14);  // byte 131: 5.5 dB
    EXPECT_TRUE(linked_.Applied());

    EXPECT_EQ(Channels(), c.channels);
    for (int code : Codes()) EXPECT_EQ(code, CmdSetGain);
    for (int16_t ch = 0; ch < 5; ++ch) {
        SCOPED_TRACE(ch);
        // Channels in the list must hold 131 and the others their earlier byte. In
        // LeftAndSubFromRight the edited Right is not ticked itself, so Left and Sub keep their
        // gain.
        const bool follows = std::find(c.channels.begin(), c.channels.end(), ch) != c.channels.end();
        EXPECT_EQ(GainByte(ch), follows ? 131 : before.Dsp[static_cast<size_t>(GainOfsStd[static_cast<size_t>(ch)])]);
    }
    // The device must end up with the same contents as the image, which also catches a member that
    // was changed in the model but never sent.
    EXPECT_EQ(DeviceWork(), ImageWork());
}

INSTANTIATE_TEST_SUITE_P(
    Groups, GainMembersTest,
    testing::Values(GainCase{"InputsNotLinked", false, {}, true, 0, {0}},
                    GainCase{"InputsLinkedFromInL", true, {}, false, 0, {0, 1}},
                    GainCase{"InputsLinkedFromInR", true, {2, 3, 4}, false, 1, {1, 0}},
                    GainCase{"LeftAndSubFromLeft", true, {2, 4}, true, 2, {2, 4}},
                    GainCase{"LeftAndSubFromRight", false, {2, 4}, false, 3, {3}},
                    GainCase{"AllOutputsFromRight", false, {2, 3, 4}, false, 3, {3, 2, 4}}),
    [](const testing::TestParamInfo<GainCase>& info) { return std::string(info.param.name); });

TEST_F(MirrorLinksTest, LinkedGainShowsOnTheMembersBoxAndThumb) {
    Tick(true, {});
    int loudScrolls = 0;
    // The counter takes the place of the slider's handler. A member has to be moved without
    // raising it, or that handler would run for a move the user never made.
    F().GainSliders.OnChange = [&](int16_t) { ++loudScrolls; };
    ChangeGain(0, 14);
    EXPECT_EQ(F().GainSliders[1].Value(), 14);
    EXPECT_EQ(F().GainText[1].Text(), "5.5");
    EXPECT_DOUBLE_EQ(F().GainSl[1].Top(), F().GainSl[0].Top());
    EXPECT_EQ(loudScrolls, 0);
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[1], Frame(CmdSetGain, {1, 0, 0, 0, 0, 0, 0, 131}));
}

TEST_F(MirrorLinksTest, DelayMembersTakeBothUpDowns) {
    Tick(false, {3, 4});
    // Both controls are set before anything is sent, because one frame carries the two values
    // together.
    Quietly([&] {
        F().DelayAdjUpDown[4].SetValue(300);
        F().DelayFineUpDown[4].SetValue(7);
    });
    EXPECT_TRUE(SendStripParam(S(), kSlot, kDelayParam, Ch(4)).Applied());
    EXPECT_TRUE(LinkParam(S(), kSlot, kDelayParam, Ch(4)).Applied());
    EXPECT_EQ(F().DelayAdjUpDown[3].Value(), 300);
    EXPECT_EQ(F().DelayFineUpDown[3].Value(), 7);
    EXPECT_EQ(F().DelayTextBoxes[3].Text(), F().DelayTextBoxes[4].Text());
    ASSERT_EQ(Sent().size(), 2u);
    // 300 is 0x012C, so the coarse value fills two bytes with the high one first, and the fine
    // value 7 follows in the last byte.
    EXPECT_EQ(Sent()[1], Frame(CmdSetDelay, {3, 0, 0, 0, 0, 0x01, 0x2C, 7}));
    EXPECT_EQ(DeviceWork(), ImageWork());
}

TEST_F(MirrorLinksTest, MuteCopiesTheStateInsteadOfToggling) {
    Tick(false, {2, 3, 4});
    // Sub is muted in advance, so it differs from the other two. Toggling the members would switch
    // it back on when Left is muted, while copying leaves it muted.
    EXPECT_TRUE(SendStripValue(S(), kSlot, kMuteParam, Ch(4), 1).Applied());
    ClearSent();

    EXPECT_TRUE(SendStripValue(S(), kSlot, kMuteParam, Ch(2), 1).Applied());
    EXPECT_TRUE(LinkParam(S(), kSlot, kMuteParam, Ch(2)).Applied());
    EXPECT_EQ(ModelValue(S(), kSlot, kMuteParam, 3), 1);
    EXPECT_EQ(ModelValue(S(), kSlot, kMuteParam, 4), 1);
    EXPECT_EQ(Img().Dsp[MuteByteStd], 0b11100);
    // Left's own frame and one for each member. Sub gets its frame although it was muted already.
    ASSERT_EQ(Sent().size(), 3u);
    EXPECT_EQ(Sent()[1], Frame(CmdSetMute, {3, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(Sent()[2], Frame(CmdSetMute, {4, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(F().ImgMute[4].Picture(), F().ImgMuteON.Picture());

    // Unmuting from another member clears bits 2 to 4 together, so the group does not depend on
    // which channel began it.
    EXPECT_TRUE(SendStripValue(S(), kSlot, kMuteParam, Ch(3), 0).Applied());
    EXPECT_TRUE(LinkParam(S(), kSlot, kMuteParam, Ch(3)).Applied());
    EXPECT_EQ(Img().Dsp[MuteByteStd], 0);
    EXPECT_EQ(DeviceWork(), ImageWork());
}

TEST_F(MirrorLinksTest, PolarityShowsOnTheMemberWithoutRunningItsHandler) {
    Tick(true, {});
    int loudClicks = 0;
    F().PolarityChecks.OnClick = [&](int16_t) { ++loudClicks; };
    // Here the second input is the edited one, so the link has to work towards the lower channel
    // too.
    Quietly([&] { F().PolarityChecks[1].SetValue(1); });
    EXPECT_TRUE(SendStripParam(S(), kSlot, kPolarityParam, Ch(1)).Applied());
    EXPECT_TRUE(LinkParam(S(), kSlot, kPolarityParam, Ch(1)).Applied());
    EXPECT_EQ(loudClicks, 0);
    EXPECT_EQ(F().PolarityChecks[0].Value(), 1);
    EXPECT_EQ(F().PolarityChecks[0].ForeColor(), kEdOn);
    EXPECT_EQ(ModelValue(S(), kSlot, kPolarityParam, 0), 1);
    EXPECT_EQ(Img().Dsp[PolarityByteStd] & 3, 3);
    ASSERT_EQ(Sent().size(), 2u);
    EXPECT_EQ(Sent()[1], Frame(CmdSetPolarity, {0, 0, 0, 0, 0, 0, 0, 1}));
}

// The first member the device does not take ends the link and keeps the value it had.
TEST_F(MirrorLinksTest, AMemberTheDeviceDidNotTakeKeepsItsPolarity) {
    Tick(false, {2, 3, 4});
    const uint8_t bits = Img().Dsp[PolarityByteStd];
    // Left and Right must start out clear, or the edit and the missing change could not be told
    // apart below.
    ASSERT_EQ(bits & 0b1100, 0);
    LoseDeviceAfter(1);  // the edited channel's frame is answered, the first member's is not
    Quietly([&] { F().PolarityChecks[2].SetValue(1); });
    EXPECT_TRUE(SendStripParam(S(), kSlot, kPolarityParam, Ch(2)).Applied());
    EXPECT_TRUE(LinkParam(S(), kSlot, kPolarityParam, Ch(2)).Failed());
    EXPECT_EQ(ModelValue(S(), kSlot, kPolarityParam, 2), 1);
    EXPECT_EQ(ModelValue(S(), kSlot, kPolarityParam, 3), 0);
    EXPECT_EQ(ModelValue(S(), kSlot, kPolarityParam, 4), 0);
    // Only bit 2 of the edited channel is added. Right's frame went unanswered, so its bit stays
    // clear, and Sub is not reached at all.
    EXPECT_EQ(Img().Dsp[PolarityByteStd], bits | 1 << 2);
}

TEST_F(MirrorLinksTest, SpeakerDriveSendsThePackedByteOncePerMember) {
    // Outputs are numbered 0 to 2 here and channels 2 to 4, hence 2 + o. All three start at list
    // index 1, so later zeros must come from the edit or the link.
    for (int16_t o = 0; o < 3; ++o) {
        Quietly([&] { F().ComboVoltage[o].SetListIndex(1); });
        EXPECT_TRUE(SendStripParam(S(), kSlot, kSpeakerDriveParam, Ch(2 + o)).Applied());
    }
    Tick(false, {2, 3});
    int loudClicks = 0;
    F().ComboVoltage.OnClick = [&](int16_t) { ++loudClicks; };

    Quietly([&] { F().ComboVoltage[1].SetListIndex(0); });  // Right
    EXPECT_TRUE(SendStripParam(S(), kSlot, kSpeakerDriveParam, Ch(3)).Applied());
    // This link takes the output's position and not a channel: 1 is Right, the same output as
    // Ch(3) in the line above.
    EXPECT_TRUE(LinkSpeakerDrive(S(), kSlot, 1).Applied());
    EXPECT_EQ(F().ComboVoltage[0].ListIndex(), 0);
    EXPECT_EQ(F().ComboVoltage[2].ListIndex(), 1);
    EXPECT_EQ(loudClicks, 0);
    const Bytes packed = Frame(CmdSetSpeakerDrive, {0, 0, 0, 0, 0, 0, 0, 16});
    // One byte packs all three outputs, with Left adding 1 and Sub 16. Right's own frame still has
    // Left at 1 and gives 17. Once the link has brought Left to 0, the byte is 16.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Frame(CmdSetSpeakerDrive, {0, 0, 0, 0, 0, 0, 0, 16 + 1}), packed}));

    Tick(false, {2, 3, 4});
    EXPECT_TRUE(SendStripParam(S(), kSlot, kSpeakerDriveParam, Ch(2)).Applied());
    EXPECT_TRUE(LinkSpeakerDrive(S(), kSlot, 1).Applied());
    EXPECT_EQ(F().ComboVoltage[2].ListIndex(), 0);
    // Left's own frame, then one for each of the two members, Left and Sub. Left is sent again
    // although it was at 0 already, and the last frame is 0 because Sub has followed by then.
    EXPECT_EQ(Sent().size(), 3u);
    EXPECT_EQ(Sent().back(), Frame(CmdSetSpeakerDrive, {0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(DeviceWork(), ImageWork());
}

TEST_F(MirrorLinksTest, ChannelsOutsideTheFamilyDoNothing) {
    Tick(true, {2, 3, 4});
    // With all bits set, a channel number that was used as a bit position without a range check
    // would find itself linked.
    PutWork(LinkByteStd, 0xFF);  // every bit of the link byte
    const ImageStdRec before = Img();
    for (int16_t ch : {-1, 5, 6, 7, 200}) {
        SCOPED_TRACE(ch);
        // A number outside 0..6 names no channel at all, so it reaches no link.
        const std::optional<ChannelId> id = ChannelId::Of(ch);
        // 5 and 6 are valid channel numbers, but these models have no such channels. The links
        // must therefore turn them down themselves, which they do by reporting success with
        // nothing done.
        EXPECT_EQ(id.has_value(), ch == 5 || ch == 6);
        if (!id) continue;
        EXPECT_TRUE(LinkParam(S(), kSlot, kDelayParam, *id).Applied());
        EXPECT_TRUE(LinkParam(S(), kSlot, kGainParam, *id).Applied());
        EXPECT_TRUE(LinkParam(S(), kSlot, kPolarityParam, *id).Applied());
        EXPECT_TRUE(LinkParam(S(), kSlot, kMuteParam, *id).Applied());
    }
    for (int16_t pos : {-3, -1, 3, 4}) EXPECT_TRUE(LinkSpeakerDrive(S(), kSlot, pos).Applied());
    EXPECT_FALSE(ChannelId::Of(9));
    EXPECT_TRUE(Sent().empty());
    // The whole parameter area is compared, so a write through an offset beyond the five channels
    // would show as well.
    EXPECT_EQ(Img().Dsp, before.Dsp);
}

TEST_F(MirrorLinksTest, ALostDeviceEndsTheLinkAndTheEditorIsNotMadeAgain) {
    Tick(false, {2, 3, 4});
    // Sub comes after the member that gets no answer, so its byte shows whether the link went on
    // after the loss.
    const uint8_t subGain = GainByte(4);
    LoseDeviceAfter(1);  // the edited channel's frame is answered, the first member's is not
    ChangeGain(2, 14);
    EXPECT_TRUE(linked_.Lost());
    // Right's frame did go out and merely got no answer. There is none for channel 4, as the link
    // stops at the first loss.
    EXPECT_EQ(Channels(), (std::vector<int>{2, 3}));
    EXPECT_EQ(closing_.closed, std::vector<int>{kSlot.Number()});
    EXPECT_FALSE(F().Loaded());
    EXPECT_EQ(GainByte(4), subGain);

    // The handler of a closed editor may still call the link: the slot is off-line, so nothing goes
    // out, nothing changes and the link says so.
    EXPECT_EQ(LinkParam(S(), kSlot, kGainParam, Ch(2)).Outcome, ExchangeOutcome::Refused);
    EXPECT_EQ(LinkParam(S(), kSlot, kDelayParam, Ch(2)).Outcome, ExchangeOutcome::Refused);
    EXPECT_FALSE(F().Loaded());
    EXPECT_EQ(GainByte(4), subGain);
    // Still the two frames from before the loss: the refused calls ended before sending.
    EXPECT_EQ(Sent().size(), 2u);
}

// A link reads the link byte and the edited channel's value from the model, as every link does: on a
// slot whose editor the user has closed it still brings the members in line and sends them, and the
// editor stays closed.
TEST_F(MirrorLinksTest, ALinkOnAClosedEditorReachesTheMembersAndMakesNoWindow) {
    Tick(false, {2, 3, 4});
    ChangeGain(2, 14);
    F().Unload();
    ClearSent();
    // Written straight into the model and different from the slider's 131, so a link that read the
    // control would spread the wrong gain.
    Img().Dsp[GainOfsStd[2]] = 100;
    Img().Dsp[PolarityByteStd] = 1 << 2;

    EXPECT_TRUE(LinkParam(S(), kSlot, kGainParam, Ch(2)).Applied());
    EXPECT_TRUE(LinkParam(S(), kSlot, kPolarityParam, Ch(2)).Applied());

    EXPECT_EQ(GainByte(3), 100);
    EXPECT_EQ(GainByte(4), 100);
    EXPECT_EQ(Img().Dsp[PolarityByteStd], 0b11100);
    // Channel 2 is missing because no sender ran for it. The link sends to the other members only,
    // first the two gains and then the two polarities.
    EXPECT_EQ(Channels(), (std::vector<int>{3, 4, 3, 4}));
    EXPECT_EQ(Codes(), (std::vector<int>{CmdSetGain, CmdSetGain, CmdSetPolarity, CmdSetPolarity}));
    EXPECT_FALSE(F().Loaded());
}

// Demo mode is the one state in which nothing goes out.
TEST_F(MirrorLinksTest, DemoModeBringsMembersInLineWithoutSending) {
    Tick(true, {});
    for (bool* flag : {&S().Session.DemoMode}) {
        *flag = true;
        ChangeGain(0, 25);
        // Position 25 is byte 120, shown as 0 dB. The member's byte and text box both follow
        // although no frame is sent.
        EXPECT_EQ(GainByte(1), 120);
        EXPECT_EQ(F().GainText[1].Text(), "0");
        EXPECT_TRUE(SendStripValue(S(), kSlot, kMuteParam, Ch(0), 1).Applied());
        EXPECT_TRUE(LinkParam(S(), kSlot, kMuteParam, Ch(0)).Applied());
        EXPECT_EQ(ModelValue(S(), kSlot, kMuteParam, 1), 1);
        EXPECT_TRUE(Sent().empty());
        *flag = false;
        // Back out of demo mode, the same calls go through to the device with other values.
        // Clearing afterwards drops their frames, so a further flag in the list would start with
        // none recorded.
        ChangeGain(0, 14);
        EXPECT_TRUE(SendStripValue(S(), kSlot, kMuteParam, Ch(0), 0).Applied());
        EXPECT_TRUE(LinkParam(S(), kSlot, kMuteParam, Ch(0)).Applied());
        ClearSent();
    }
}

}  // namespace
}  // namespace sonvela
