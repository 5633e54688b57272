// The device-wide settings without a window: the encodings and the setters on a slot that has no
// editor, for both families.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "commands/device_wide.h"
#include "commands/family.h"
#include "link/commands.h"
#include "shell/device_types.h"
#include "shell/tables.h"
#include "slot_fixture.h"

namespace sonvela {
namespace {

using testing_support::Frame;

TEST(DeviceWideEncoding, LedModeSwitchesAndLinkBytes) {
    EXPECT_EQ(LedModeOf(0), 0);
    EXPECT_EQ(LedModeOf(2), 2);
    EXPECT_EQ(LedModeOf(7), 2);
    EXPECT_EQ(LedModeOf(-1), 0);
    EXPECT_EQ(SwitchOf(1), 1);
    EXPECT_EQ(SwitchOf(2), 1);
    EXPECT_EQ(SwitchOf(0), 0);
    EXPECT_EQ(SwitchOf(-1), 0);

    struct Case {
        const FamilyLayout* L;
        int16_t inputs;
        uint8_t members;
        uint8_t byte;
    };
    // Standard: bit 0 the input pair, bits 2..4 Left, Right, Sub. 860R: bit ch for ch 0..6 only.
    const std::vector<Case> cases = {
        {&kFamilyStd, 1, 0x04 | 0x10, 21}, {&kFamilyStd, 0, 0x08, 8},    {&kFamilyStd, 1, 0xFF, 29},
        {&kFamilyStd, 0, 0x03, 0},         {&kFamily860R, 1, 0x51, 0x51}, {&kFamily860R, 0, 0xFF, 0x7F},
        // The 860R has no input pair: bit 0 is In1L's alone, whatever the pair flag holds.
        {&kFamily860R, 1, 0x50, 0x50},    {&kFamily860R, 1, 0x00, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.members));
        EXPECT_EQ(ChannelLinkByte(*c.L, c.inputs, c.members), c.byte);
    }
}

class DeviceWideSetterTest : public testing_support::SlotFixture {
protected:
    uint8_t& Dsp(int type, int pos) {
        return type == 3 ? Img860R().Dsp[static_cast<size_t>(pos)] : Img().Dsp[static_cast<size_t>(pos)];
    }
    uint8_t& Data(int type, size_t at) { return type == 3 ? Img860R().Data[at] : Img().Data[at]; }
};

// Their one home is the device data: LED mode at 45, sleep at 17, standby at 16.
TEST_F(DeviceWideSetterTest, LedSleepAndStandbyGoToTheDeviceDataAndTheDevice) {
    for (int type : {1, 3}) {
        SCOPED_TRACE(type);
        Open(type);
        EXPECT_TRUE(SetLedMode(S(), kSlot, 2).Applied());
        EXPECT_EQ(Data(type, 45), 2);
        EXPECT_TRUE(SetLedMode(S(), kSlot, 9).Applied());
        EXPECT_EQ(Data(type, 45), 2);
        EXPECT_TRUE(SetSleepMode(S(), kSlot, 1).Applied());
        EXPECT_EQ(Data(type, 17), 1);
        EXPECT_TRUE(SetStandby(S(), kSlot, 1).Applied());
        EXPECT_EQ(Data(type, 16), 1);
        const std::vector<testing_support::Bytes> expected = {
            Frame(CmdSetLedMode, {0, 0, 0, 0, 0, 0, 0, 2}), Frame(CmdSetLedMode, {0, 0, 0, 0, 0, 0, 0, 2}),
            Frame(CmdSetSleepMode, {0, 0, 0, 0, 0, 0, 0, 1}), Frame(CmdSetStandby, {1})};
        EXPECT_EQ(Sent(), expected);
    }
}

// The device-wide rows on both families: the value held, the frame sent (bytes by hand), the byte
// kept at its place in the device data and read back; a byte from the device outside the options
// reads as the option it counts as and stays as it came.
TEST_F(DeviceWideSetterTest, EachDeviceWideRowSendsTheHeldValueAndKeepsItInItsByte) {
    struct Case {
        const DeviceParam* row;
        int32_t given;
        size_t at;  // device data
        uint8_t kept;
        testing_support::Bytes frame;
        uint8_t odd;  // a byte from the device outside the options
        int16_t oddReads;
    };
    const Case cases[] = {
        {&kLedModeParam, 1, 45, 1, Frame(CmdSetLedMode, {0, 0, 0, 0, 0, 0, 0, 1}), 200, 2},
        {&kLedModeParam, 7, 45, 2, Frame(CmdSetLedMode, {0, 0, 0, 0, 0, 0, 0, 2}), 3, 2},
        {&kSleepModeParam, 1, 17, 1, Frame(CmdSetSleepMode, {0, 0, 0, 0, 0, 0, 0, 1}), 9, 1},
        {&kSleepModeParam, -4, 17, 0, Frame(CmdSetSleepMode, {0, 0, 0, 0, 0, 0, 0, 0}), 0, 0},
        {&kStandbyParam, 1, 16, 1, Frame(CmdSetStandby, {1}), 2, 0},
        {&kStandbyParam, 0, 16, 0, Frame(CmdSetStandby, {0}), 1, 1},
    };
    for (int type : {2, 3}) {
        Open(type);
        const Family fam = FamilyOf(S(), kSlot);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "type " << type << " " << c.row->name << " " << c.given);
            Data(type, c.at) = c.kept == 0 ? 1 : 0;
            ClearSent();
            EXPECT_TRUE(SetDeviceParam(fam, *c.row, c.given).Applied());
            EXPECT_EQ(Sent(), std::vector<testing_support::Bytes>{c.frame});
            EXPECT_EQ(Data(type, c.at), c.kept);
            EXPECT_EQ(DeviceValue(fam, *c.row), c.kept);
            Data(type, c.at) = c.odd;
            EXPECT_EQ(DeviceValue(fam, *c.row), c.oddReads);
            EXPECT_EQ(Data(type, c.at), c.odd);
        }
    }
}

// A setting the device did not take leaves its byte as it was.
TEST_F(DeviceWideSetterTest, AFailedSendKeepsNothingOfADeviceWideRow) {
    for (int type : {0, 3}) {
        SCOPED_TRACE(type);
        Open(type);
        const Family fam = FamilyOf(S(), kSlot);
        const auto before = type == 3 ? Img860R().Data : Img().Data;
        sim_->FallSilentAfter(0, devsim::Failure::DropConnection);
        for (const DeviceParam* row : {&kLedModeParam, &kSleepModeParam, &kStandbyParam}) {
            SCOPED_TRACE(row->name);
            EXPECT_TRUE(SetDeviceParam(fam, *row, 1).Failed());
        }
        EXPECT_EQ(type == 3 ? Img860R().Data : Img().Data, before);
    }
}

TEST_F(DeviceWideSetterTest, ChannelLinksFillTheLinkStateAndTheLinkByte) {
    struct Case {
        int type;
        int16_t inputs;
        uint8_t members;
        uint8_t byte;
        std::vector<int> linked;
    };
    const std::vector<Case> cases = {
        {0, 1, 0x04 | 0x10, 21, {2, 4}},
        {2, 0, 0x08, 8, {3}},
        {3, 1, 0x01 | 0x10 | 0x40, 0x51, {0, 4, 6}},
        {3, 1, 0x10 | 0x40, 0x50, {4, 6}},  // In1L not linked: the pair flag sets no bit on the 860R
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Open(c.type);
        EXPECT_TRUE(SetChannelLinks(S(), kSlot, c.inputs, c.members).Applied());
        EXPECT_EQ(S().Slots[kSlot].InputsLinked, c.inputs);
        const FamilyLayout& L = c.type == 3 ? kFamily860R : kFamilyStd;
        for (int ch = L.linkFirst; ch <= L.linkLast; ++ch) {
            const bool in = std::find(c.linked.begin(), c.linked.end(), ch) != c.linked.end();
            EXPECT_EQ(S().Slots[kSlot].ChanLink[static_cast<size_t>(ch)], in) << ch;
        }
        EXPECT_EQ(Dsp(c.type, L.linkByte), c.byte);
        EXPECT_EQ(Sent(), std::vector<testing_support::Bytes>{Frame(CmdSetChannelLinks, {0, 0, 0, 0, 0, 0, 0, c.byte})});
    }
}

TEST_F(DeviceWideSetterTest, DecodedLinksKeepOnlyTheFamilysBits) {
    Open(0);
    Img().Dsp[LinkByteStd] = 0xFF;
    DecodeChannelLinks(S(), kSlot);
    EXPECT_TRUE(S().Slots[kSlot].InputsLinked);
    for (size_t ch = 2; ch <= 4; ++ch) EXPECT_TRUE(S().Slots[kSlot].ChanLink[ch]);
    EXPECT_EQ(Img().Dsp[LinkByteStd], 29);

    Open(3);
    S().Slots[kSlot].InputsLinked = true;
    Img860R().Dsp[LinkByte860R] = 0xA1;
    DecodeChannelLinks(S(), kSlot);
    EXPECT_FALSE(S().Slots[kSlot].InputsLinked);  // no input pair bit on the 860R
    EXPECT_TRUE(S().Slots[kSlot].ChanLink[0]);
    EXPECT_TRUE(S().Slots[kSlot].ChanLink[5]);
    EXPECT_FALSE(S().Slots[kSlot].ChanLink[4]);
    EXPECT_EQ(Img860R().Dsp[LinkByte860R], 0x21);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(DeviceWideSetterTest, TriggerSettingsAreSentByTheFirstModelAndThe860ROnly) {
    struct Case {
        int type;
        uint8_t lineOut;
        int16_t mirroring;
        bool sends;
    };
    for (const Case& c : std::vector<Case>{{0, 1, 0, true}, {1, 1, 0, false}, {2, 5, 0, false}, {3, 1, 1, true}}) {
        SCOPED_TRACE(c.type);
        Open(c.type);
        S().Slots[kSlot].StbyMirroring = c.mirroring;
        Data(c.type, kTriggerBitsAddr) = 3;
        Data(c.type, kStbyMirrorAddr) = 0;
        EXPECT_TRUE(SetTriggerSettings(S(), kSlot, c.lineOut).Applied());
        EXPECT_EQ(Dsp(c.type, c.type == 3 ? TriggerByte860R : TriggerByteStd), 1);
        if (!c.sends) {
            EXPECT_TRUE(Sent().empty());
            continue;
        }
        const auto mirror = static_cast<uint8_t>(c.mirroring);
        const std::vector<testing_support::Bytes> expected = {Frame(CmdSetTrigger, {0, 0, 0, 0, 0, mirror, 1, 3}),
                                                              Frame(CmdWriteMemByte, {0, 21, 0, 0, 3})};
        EXPECT_EQ(Sent(), expected);
        EXPECT_EQ(Data(c.type, kStbyMirrorAddr), c.type == 3 ? mirror : 0);
    }
}

TEST_F(DeviceWideSetterTest, InputTriggerIsBitTwoOfThe860RsTriggerBits) {
    Open(3);
    Img860R().Data[kTriggerBitsAddr] = 3;
    EXPECT_TRUE(SetInputTrigger(S(), kSlot, 1).Applied());
    EXPECT_TRUE(S().Slots[kSlot].TrigEnable);
    EXPECT_EQ(Img860R().Data[kTriggerBitsAddr], 7);
    EXPECT_TRUE(SetInputTrigger(S(), kSlot, 0).Applied());
    EXPECT_EQ(Img860R().Data[kTriggerBitsAddr], 3);
    const uint8_t lineOut = Img860R().Dsp[TriggerByte860R];
    const uint8_t mirror = Img860R().Data[kStbyMirrorAddr];
    const std::vector<testing_support::Bytes> expected = {
        Frame(CmdSetTrigger, {0, 0, 0, 0, 0, mirror, lineOut, 7}), Frame(CmdWriteMemByte, {0, 21, 0, 0, 7}),
        Frame(CmdSetTrigger, {0, 0, 0, 0, 0, mirror, lineOut, 3}), Frame(CmdWriteMemByte, {0, 21, 0, 0, 3})};
    EXPECT_EQ(Sent(), expected);

    Open(0);
    EXPECT_TRUE(SetInputTrigger(S(), kSlot, 1).Applied());
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace sonvela
