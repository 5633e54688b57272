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

// A channel number's link flag; a number no channel has reads as not linked.
bool LinkedNumber(const Family& fam, int n) {
    const std::optional<ChannelId> ch = ChannelId::Of(n);
    return ch && ChannelLinked(fam, *ch);
}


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

// A setting only one family has (here one the 860R alone would have, and one whose byte the standard
// layout does not place) is neither sent nor kept nor read on a family without it.
TEST_F(DeviceWideSetterTest, ASettingTheFamilyLacksSendsAndKeepsNothing) {
    constexpr DataByte kUnplaced{"NoiseOn", &FamilyLayout::noiseOnData, 0};
    const DeviceParam only860R{.name = "LedMode860R", .data = &kLedModeData, .held = kLedModeParam.held,
                               .code = CmdSetLedMode, .inFamily = [](const FamilyLayout& L) { return L.noiseSwitch; }};
    const DeviceParam unplaced{.name = "NoiseOn", .data = &kUnplaced, .held = kSleepModeParam.held, .code = CmdSetSleepMode};
    Open(1);
    const Family fam = FamilyOf(S(), kSlot);
    const auto before = Img().Data;
    for (const DeviceParam* row : {&only860R, &unplaced}) {
        SCOPED_TRACE(row->name);
        EXPECT_FALSE(HasDeviceParam(fam.L, *row));
        EXPECT_EQ(SetDeviceParam(fam, *row, 1).Outcome, ExchangeOutcome::Suppressed);  // as with nothing to send
        StoreDeviceParam(fam, *row, 1);
        EXPECT_EQ(DeviceValue(fam, *row), 0);
    }
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Img().Data, before);
    Open(3);
    EXPECT_TRUE(SetDeviceParam(FamilyOf(S(), kSlot), only860R, 1).Applied());
    EXPECT_EQ(Img860R().Data[45], 1);
}

// The link and trigger rows keep their value in the byte the family places it in (link byte:
// working memory 350 standard, 510 860R; line output 349 / 509; standby mirroring device data 47;
// trigger bits 21). A trigger byte goes out in CmdSetTrigger (p6 mirroring, p7 line output, p8
// trigger bits) with the other two as the model holds them, then the trigger bits to address 21.
TEST_F(DeviceWideSetterTest, TheLinkAndTriggerRowsSendTheirByteAndKeepItInItsPlace) {
    struct Case {
        int type;
        const DeviceParam* row;
        int32_t given;
        bool dsp;  // working memory, else device data
        int at;
        uint8_t kept;
        std::vector<testing_support::Bytes> frames;
    };
    // The model before each case: line output 1, standby mirroring 0, trigger bits 3.
    const std::vector<Case> cases = {
        {0, &kChannelLinksParam, 0xFF, true, 350, 29, {Frame(CmdSetChannelLinks, {0, 0, 0, 0, 0, 0, 0, 29})}},
        {3, &kChannelLinksParam, 0xA1, true, 510, 0x21, {Frame(CmdSetChannelLinks, {0, 0, 0, 0, 0, 0, 0, 0x21})}},
        {0, &kLineOutParam, 0, true, 349, 0,
         {Frame(CmdSetTrigger, {0, 0, 0, 0, 0, 0, 0, 3}), Frame(CmdWriteMemByte, {0, 21, 0, 0, 3})}},
        {3, &kLineOutParam, 0, true, 509, 0,
         {Frame(CmdSetTrigger, {0, 0, 0, 0, 0, 0, 0, 3}), Frame(CmdWriteMemByte, {0, 21, 0, 0, 3})}},
        {3, &kStbyMirrorParam, 5, false, 47, 1,
         {Frame(CmdSetTrigger, {0, 0, 0, 0, 0, 1, 1, 3}), Frame(CmdWriteMemByte, {0, 21, 0, 0, 3})}},
        {0, &kTriggerBitsParam, 6, false, 21, 6,
         {Frame(CmdSetTrigger, {0, 0, 0, 0, 0, 0, 1, 6}), Frame(CmdWriteMemByte, {0, 21, 0, 0, 6})}},
        {3, &kTriggerBitsParam, 7, false, 21, 7,
         {Frame(CmdSetTrigger, {0, 0, 0, 0, 0, 0, 1, 7}), Frame(CmdWriteMemByte, {0, 21, 0, 0, 7})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " " << c.row->name);
        Open(c.type);
        Dsp(c.type, c.type == 3 ? 509 : 349) = 1;
        Data(c.type, 47) = 0;
        Data(c.type, 21) = 3;
        ClearSent();
        const Family fam = FamilyOf(S(), kSlot);
        EXPECT_TRUE(SetDeviceParam(fam, *c.row, c.given).Applied());
        EXPECT_EQ(Sent(), c.frames);
        EXPECT_EQ(c.dsp ? Dsp(c.type, c.at) : Data(c.type, static_cast<size_t>(c.at)), c.kept);
        EXPECT_EQ(DeviceValue(fam, *c.row), c.kept);
    }
}

TEST_F(DeviceWideSetterTest, ChannelLinksAreBitsOfTheLinkByte) {
    struct Case {
        int type;
        int16_t inputs;
        uint8_t members;
        uint8_t byte;
        bool inputsLinked;
        std::vector<int> linked;
    };
    const std::vector<Case> cases = {
        {0, 1, 0x04 | 0x10, 21, true, {2, 4}},
        {2, 0, 0x08, 8, false, {3}},
        {3, 1, 0x01 | 0x10 | 0x40, 0x51, false, {0, 4, 6}},
        {3, 1, 0x10 | 0x40, 0x50, false, {4, 6}},  // In1L not linked: the pair box sets no bit on the 860R
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Open(c.type);
        EXPECT_TRUE(SetChannelLinks(S(), kSlot, c.inputs, c.members).Applied());
        const Family fam = FamilyOf(S(), kSlot);
        EXPECT_EQ(InputsLinked(fam), c.inputsLinked);
        for (int16_t ch = -1; ch <= 7; ++ch) {
            const bool in = std::find(c.linked.begin(), c.linked.end(), ch) != c.linked.end();
            EXPECT_EQ(LinkedNumber(fam, ch), in) << ch;
        }
        EXPECT_EQ(Dsp(c.type, c.type == 3 ? 510 : 350), c.byte);
        EXPECT_EQ(Sent(), std::vector<testing_support::Bytes>{Frame(CmdSetChannelLinks, {0, 0, 0, 0, 0, 0, 0, c.byte})});
    }
}

// A link byte from the device with bits the family has no channel for: the flags read only the
// family's bits, the byte stays as it came until it is kept, which keeps only those bits.
TEST_F(DeviceWideSetterTest, ALinkByteIsReadAndKeptWithTheFamilysBitsOnly) {
    Open(0);
    Img().Dsp[350] = 0xE2;  // bits 1, 5, 6, 7: none of the standard models' links
    const Family fam = FamilyOf(S(), kSlot);
    EXPECT_FALSE(InputsLinked(fam));
    for (int16_t ch = 0; ch <= 7; ++ch) EXPECT_FALSE(LinkedNumber(fam, ch)) << ch;
    Img().Dsp[350] = 0xFF;
    EXPECT_TRUE(InputsLinked(fam));
    EXPECT_FALSE(LinkedNumber(fam, 1));
    EXPECT_EQ(DeviceValue(fam, kChannelLinksParam), 29);
    EXPECT_EQ(Img().Dsp[350], 0xFF);
    StoreDeviceParam(fam, kChannelLinksParam, 0xFF);
    EXPECT_EQ(Img().Dsp[350], 29);

    Open(3);
    Img860R().Dsp[510] = 0xA1;
    const Family fam860R = FamilyOf(S(), kSlot);
    EXPECT_FALSE(InputsLinked(fam860R));  // no input pair bit on the 860R
    EXPECT_TRUE(LinkedNumber(fam860R, 0));
    EXPECT_TRUE(LinkedNumber(fam860R, 5));
    EXPECT_FALSE(LinkedNumber(fam860R, 4));
    EXPECT_FALSE(LinkedNumber(fam860R, 7));
    StoreDeviceParam(fam860R, kChannelLinksParam, 0xA1);
    EXPECT_EQ(Img860R().Dsp[510], 0x21);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(DeviceWideSetterTest, TriggerSettingsAreSentByTheFirstModelAndThe860ROnly) {
    struct Case {
        int type;
        uint8_t lineOut;
        uint8_t mirroring;  // the model's standby mirroring
        bool sends;
    };
    for (const Case& c : std::vector<Case>{{0, 1, 0, true}, {1, 1, 0, false}, {2, 5, 0, false}, {3, 1, 1, true}}) {
        SCOPED_TRACE(c.type);
        Open(c.type);
        Data(c.type, 21) = 3;
        Data(c.type, 47) = c.mirroring;
        EXPECT_TRUE(SetTriggerSettings(S(), kSlot, c.lineOut).Applied());
        EXPECT_EQ(Dsp(c.type, c.type == 3 ? TriggerByte860R : TriggerByteStd), 1);
        EXPECT_EQ(Data(c.type, 47), c.mirroring);
        if (!c.sends) {
            EXPECT_TRUE(Sent().empty());
            continue;
        }
        const std::vector<testing_support::Bytes> expected = {Frame(CmdSetTrigger, {0, 0, 0, 0, 0, c.mirroring, 1, 3}),
                                                              Frame(CmdWriteMemByte, {0, 21, 0, 0, 3})};
        EXPECT_EQ(Sent(), expected);
    }
}

// The 860R's standby mirroring boxes send the mirroring with the line output in one frame.
TEST_F(DeviceWideSetterTest, The860RsStandbyMirroringGoesOutWithTheLineOutput) {
    Open(3);
    Img860R().Dsp[509] = 0;
    Img860R().Data[21] = 3;
    Img860R().Data[47] = 0;
    EXPECT_TRUE(SetTriggerSettings(S(), kSlot, 1, 1).Applied());
    EXPECT_EQ(Img860R().Dsp[509], 1);
    EXPECT_EQ(Img860R().Data[47], 1);
    EXPECT_EQ(DeviceValue(FamilyOf(S(), kSlot), kStbyMirrorParam), 1);
    const std::vector<testing_support::Bytes> expected = {Frame(CmdSetTrigger, {0, 0, 0, 0, 0, 1, 1, 3}),
                                                          Frame(CmdWriteMemByte, {0, 21, 0, 0, 3})};
    EXPECT_EQ(Sent(), expected);
}

TEST_F(DeviceWideSetterTest, InputTriggerIsBitTwoOfThe860RsTriggerBits) {
    Open(3);
    Img860R().Data[21] = 3;
    EXPECT_TRUE(SetInputTrigger(S(), kSlot, 1).Applied());
    EXPECT_TRUE(InputTriggerOn(FamilyOf(S(), kSlot)));
    EXPECT_EQ(Img860R().Data[21], 7);
    EXPECT_TRUE(SetInputTrigger(S(), kSlot, 0).Applied());
    EXPECT_FALSE(InputTriggerOn(FamilyOf(S(), kSlot)));
    EXPECT_EQ(Img860R().Data[21], 3);
    const uint8_t lineOut = Img860R().Dsp[TriggerByte860R];
    const uint8_t mirror = Img860R().Data[47];
    const std::vector<testing_support::Bytes> expected = {
        Frame(CmdSetTrigger, {0, 0, 0, 0, 0, mirror, lineOut, 7}), Frame(CmdWriteMemByte, {0, 21, 0, 0, 7}),
        Frame(CmdSetTrigger, {0, 0, 0, 0, 0, mirror, lineOut, 3}), Frame(CmdWriteMemByte, {0, 21, 0, 0, 3})};
    EXPECT_EQ(Sent(), expected);

    Open(0);
    Img().Data[21] = 4;
    EXPECT_TRUE(SetInputTrigger(S(), kSlot, 0).Applied());
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(InputTriggerOn(FamilyOf(S(), kSlot)));  // the standard models have no input trigger
    EXPECT_EQ(Img().Data[21], 4);
}

// Links, line output, standby mirroring and the input trigger the device did not take leave the
// image as it was: nothing is stored before the send.
TEST_F(DeviceWideSetterTest, AFailedSendKeepsNothingOfTheLinksOrTheTrigger) {
    for (int type : {0, 3}) {
        SCOPED_TRACE(type);
        Open(type);
        const auto image = [&] {
            const auto bytes = [](const auto& a) { return std::vector<uint8_t>(a.begin(), a.end()); };
            return type == 3 ? std::pair(bytes(Img860R().Dsp), bytes(Img860R().Data)) : std::pair(bytes(Img().Dsp), bytes(Img().Data));
        };
        const auto before = image();
        sim_->FallSilentAfter(0, devsim::Failure::DropConnection);
        EXPECT_TRUE(SetChannelLinks(S(), kSlot, 1, 0x7F).Failed());
        EXPECT_TRUE(SetTriggerSettings(S(), kSlot, 1, 1).Failed());
        EXPECT_TRUE(SetTriggerLines(S(), kSlot, 7, 1).Failed());
        EXPECT_EQ(SetInputTrigger(S(), kSlot, true).Failed(), type == 3);  // none on the standard models
        EXPECT_TRUE(image() == before);
    }
}

}  // namespace
}  // namespace sonvela
