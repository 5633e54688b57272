/*
 * Checks the request builders together with the framing they feed. A builder fills eight parameter
 * bytes or, for block writes, also a data vector, and FrameOf turns the request into the bytes to
 * send. Input that is too long is refused at two different points: the value builders throw while
 * building, whereas a block builder accepts the data and FrameOf then returns an empty frame. Code
 * that sends blocks therefore has to look at the frame and cannot rely on an exception.
 */
#include "link/requests.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace sonvela {
namespace {

using Bytes = std::vector<uint8_t>;

// p1..p8 of each builder as the command table places them; every byte not named is 0.
TEST(Requests, EachBuilderPutsItsValuesWhereTheCommandTableSays) {
    // Five bytes fit behind three leading parameters and six behind two; the gate's four go to
    // p5..p8 and leave p2..p4 at 0.
    const std::array<uint8_t, 5> band{4, 0x03, 0xE8, 9, 31};
    const std::array<uint8_t, 6> comp{1, 2, 3, 4, 5, 6};
    const std::array<uint8_t, 4> gate{7, 8, 9, 10};
    struct Case {
        const char* name;
        Request r;
        uint8_t code;
        CommandParams p;
    };
    // Addresses are split high byte first into p1 and p2: 863 is 3 * 256 + 95, so 0x03, 0x5F.
    // Written memory bytes start at p5, while a block read has its count in p3. Compressor and
    // limiter share code 7.
    const Case cases[] = {
        {"hello", req::Hello(), 0, {}},
        {"hello over TCP/IP", req::Hello(1), 0, {0, 0, 0, 0, 0, 0, 0, 1}},
        {"probe of types 0 and 3", req::Probe(0x77), 0x77, {}},
        {"gain", req::ChannelValue(CmdSetGain, 2, std::array<uint8_t, 1>{120}), 1, {2, 0, 0, 0, 0, 0, 0, 120}},
        {"delay", req::ChannelValue(CmdSetDelay, 1, std::array<uint8_t, 3>{0x03, 0x52, 7}), 2, {1, 0, 0, 0, 0, 0x03, 0x52, 7}},
        {"polarity", req::ChannelValue(CmdSetPolarity, 3, std::array<uint8_t, 1>{1}), 3, {3, 0, 0, 0, 0, 0, 0, 1}},
        {"crossover", req::SetXover(5, 1, {0x2E, 0xE0, 4}), 4, {5, 1, 0, 0, 0, 0x2E, 0xE0, 4}},
        {"eq band", req::SetEqBand(0, 3, 1, band), 5, {0, 3, 1, 4, 0x03, 0xE8, 9, 31}},
        {"eq bypass", req::SetEqBypass(4, 1), 6, {4, 0, 0, 0, 0, 0, 0, 1}},
        {"compressor", req::SetDynamics(1, 1, comp), 7, {1, 1, 1, 2, 3, 4, 5, 6}},
        {"limiter", req::SetLimiter(6, 0, {11, 12, 13}), 7, {6, 0, 0, 0, 0, 11, 12, 13}},
        {"routing 860R", req::SetOutputRouting(2, {1, 0, 1, 1}), 8, {2, 0, 0, 0, 1, 0, 1, 1}},
        {"mute", req::ChannelValue(CmdSetMute, 7, std::array<uint8_t, 1>{1}), 9, {7, 0, 0, 0, 0, 0, 0, 1}},
        {"bye", req::Bye(), 15, {}},
        {"mem byte 21", req::WriteMemByte(21, 5), 17, {0, 21, 0, 0, 5, 0, 0, 0}},
        {"mem byte 863", req::WriteMemByte(863, 255), 17, {0x03, 0x5F, 0, 0, 255, 0, 0, 0}},
        {"speaker drive", req::DeviceValue(CmdSetSpeakerDrive, std::array<uint8_t, 1>{2}), 25, {0, 0, 0, 0, 0, 0, 0, 2}},
        {"noise gate", req::SetNoiseGate(3, gate), 26, {3, 0, 0, 0, 7, 8, 9, 10}},
        {"recall", req::RecallProgram(12), 27, {12, 0, 0, 0, 0, 0, 0, 0}},
        {"input source std", req::SetInputSource(0, {0, 1, 2, 3}), 28, {0, 0, 0, 0, 0, 1, 2, 3}},
        {"noise generator", req::SetNoiseGenerator({1, 2, 3}), 29, {0, 0, 0, 0, 0, 1, 2, 3}},
        {"program states", req::ReadProgramStates(16), 31, {16, 0, 0, 0, 0, 0, 0, 0}},
        {"versions", req::ReadVersions(), 34, {}},
        {"digital input", req::SetDigitalInput(1), 36, {0, 0, 0, 0, 0, 0, 0, 1}},
        {"image 4 at 508", req::WriteImage4(508, {1, 2, 3, 4}), 40, {0x01, 0xFC, 0, 0, 1, 2, 3, 4}},
        {"store", req::StoreProgram(3), 42, {3, 0, 0, 0, 0, 0, 0, 0}},
        {"standby", req::ChannelValue(CmdSetStandby, 1, {}), 44, {1, 0, 0, 0, 0, 0, 0, 0}},
        {"trigger", req::SetTrigger(1, 2, 5), 46, {0, 0, 0, 0, 0, 1, 2, 5}},
        {"apply image", req::ApplyImage(), 49, {}},
        {"sleep mode", req::DeviceValue(CmdSetSleepMode, std::array<uint8_t, 1>{1}), 50, {0, 0, 0, 0, 0, 0, 0, 1}},
        {"sleep group", req::SetSleepGroup(4, {9, 8, 7}), 52, {4, 0, 0, 0, 0, 9, 8, 7}},
        {"led mode", req::DeviceValue(CmdSetLedMode, std::array<uint8_t, 1>{2}), 53, {0, 0, 0, 0, 0, 0, 0, 2}},
        {"channel links", req::DeviceValue(CmdSetChannelLinks, std::array<uint8_t, 1>{3}), 54, {0, 0, 0, 0, 0, 0, 0, 3}},
        {"copy outputs 1 to 3", req::CopyChannel(true, 1, 3), 55, {1, 0, 0, 0, 0, 0, 1, 3}},
        {"meters", req::ReadMeters(), 57, {}},
        {"ping", req::Ping(), 58, {}},
        {"image read 32 at 320", req::ReadImageBlock(320, 32), 93, {0x01, 0x40, 32, 0, 0, 0, 0, 0}},
        {"mem read 16 at 480", req::ReadMemBlock(480, 16), 95, {0x01, 0xE0, 16, 0, 0, 0, 0, 0}},
        {"ip address", req::SetIpAddress({10, 1, 2, 3}), 120, {10, 1, 2, 3, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.r.Code, c.code);
        EXPECT_EQ(c.r.P, c.p);
        EXPECT_TRUE(c.r.Data.empty());
        const Bytes frame = FrameOf(c.r);
        // Stops the test before frame[3] is read from an empty frame. 13 is 4 leading bytes,
        // p1..p8 and the end byte.
        ASSERT_EQ(frame.size(), 13u);
        EXPECT_EQ(frame[3], c.code);
    }
}

// A value's bytes end at p8 after the channel in p1, or fill the frame of a device value; bytes that
// would overrun p1 or the frame make no request.
TEST(Requests, AValueTooLongForItsFrameIsRefused) {
    const std::array<uint8_t, 7> seven{1, 2, 3, 4, 5, 6, 7};
    const std::array<uint8_t, 8> eight{9, 1, 2, 3, 4, 5, 6, 7};
    const std::array<uint8_t, 9> nine{};
    // Seven bytes just fill p2..p8.
    EXPECT_EQ(req::ChannelValue(CmdSetGain, 4, seven).P, (CommandParams{4, 1, 2, 3, 4, 5, 6, 7}));
    // Ending at p8, eight bytes would reach back into p1 and replace channel 4 with 9, so the
    // command would go to another channel.
    EXPECT_THROW(req::ChannelValue(CmdSetGain, 4, eight), std::length_error);
    // With no channel in p1, the same eight bytes fit.
    EXPECT_EQ(req::DeviceValue(CmdSetSpeakerDrive, eight).P, (CommandParams{9, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_THROW(req::DeviceValue(CmdSetSpeakerDrive, nine), std::length_error);
}

// A block write carries its data after the length byte; a block beyond 65 bytes makes no frame.
TEST(Requests, BlockWritesCarryTheirBytesAndRefuseTooLongBlocks) {
    const Bytes name{'S', 't', 'a', 'g', 'e'};
    const Request r = req::WriteImageBlock(464, name);
    // Five characters and 8 bytes of framing make 13, so this frame starts with the same 0x8D as
    // one without data; the code in byte 3 tells them apart.
    EXPECT_EQ(FrameOf(r), (Bytes{5 + 8 + 128, 0x1F, 0, 92, 0x01, 0xD0, 5, 'S', 't', 'a', 'g', 'e', 0xF7}));
    const Request m = req::WriteMemBlock(832, Bytes(16, 0x20));
    EXPECT_EQ(FrameOf(m).size(), 24u);
    EXPECT_EQ(FrameOf(m)[3], 94);
    EXPECT_EQ(FrameOf(m)[4], 0x03);
    EXPECT_EQ(FrameOf(m)[5], 0x40);
    // The largest block: 65 + 8 = 73 bytes.
    EXPECT_EQ(FrameOf(req::WriteMemBlock(0, Bytes(65, 1))).size(), 73u);
    EXPECT_TRUE(FrameOf(req::WriteMemBlock(0, Bytes(66, 1))).empty());
    // 300 does not fit the single length byte. Narrowed first it would become 44 and pass, so the
    // limit has to be tested on the full size.
    EXPECT_TRUE(FrameOf(req::WriteImageBlock(0, Bytes(300, 1))).empty());
}

}  // namespace
}  // namespace sonvela
