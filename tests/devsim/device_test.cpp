// The simulated device's protocol state machine, driven frame by frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "devsim.h"
#include "shell/factory_images.h"
#include "test_frames.h"

namespace sonvela::devsim {
namespace {

using test::Block;
using test::Cmd;
using Bytes = std::vector<uint8_t>;

// Exercises the simulated device by handing it single request frames and checking the reply bytes
// and the two memories behind them. Each test creates its own Device, so nothing carries over
// between tests, while within a test the order of requests matters. Most set commands are covered
// by one table of cases run through a parameterised test; programs, copies, blocks and meters have
// tests of their own. The last tests feed raw byte streams to FrameSplitter without a device. A
// wrong length in ExpectReplyHeader ends only that helper, and the calling test goes on.
void ExpectReplyHeader(const Bytes& r, std::size_t len, uint8_t code) {
    ASSERT_EQ(r.size(), len);
    EXPECT_EQ(r[0], len + 128);
    EXPECT_EQ(r[1], 0x1F);
    EXPECT_EQ(r[3], code);
}

TEST(DeviceProbe, AnswersTheProbeOfItsOwnFamilyOnly) {
    for (int type = 0; type <= 3; ++type) {
        for (uint8_t probe : {uint8_t{0x77}, uint8_t{0x7F}}) {
            SCOPED_TRACE("type " + std::to_string(type) + " probe " + std::to_string(probe));
            Device d(type);
            const Bytes r = d.Handle(Cmd(probe, {}, /*id=*/0));
            // Types 0 and 3 answer 0x77, types 1 and 2 answer 0x7F. Comparing the two conditions
            // covers both families: type 1 with probe 0x7F gives false == false, so the probe is
            // its own.
            const bool own = (type == 0 || type == 3) == (probe == 0x77);
            if (!own) {
                EXPECT_TRUE(r.empty());
                continue;
            }
            ExpectReplyHeader(r, 13, probe);
            EXPECT_EQ(r[8], type);
            EXPECT_EQ(r[11], 0x1F);
            EXPECT_EQ(r[12], 0xF7);
        }
    }
}

TEST(DeviceHello, ReportsTypeAndRecordsLinkKind) {
    Device d(3);
    // Before the first hello there is no link kind, which reads as -1.
    EXPECT_EQ(d.LastHelloLinkKind(), -1);
    Bytes r = d.Handle(Cmd(0, {0, 0, 0, 0, 0, 0, 0, 1}));
    ExpectReplyHeader(r, 13, 0);
    EXPECT_EQ(r[8], 3);
    EXPECT_EQ(d.LastHelloLinkKind(), 1);

    d.SetReportedType(9);  // a device answering with a type the program does not know
    EXPECT_EQ(d.Handle(Cmd(0, {}))[8], 9);
    // The reported type changes only what the replies say. The device still behaves as type 3 and
    // so still answers this probe.
    EXPECT_EQ(d.Handle(Cmd(0x77, {}))[8], 9);
}

TEST(DeviceStart, HoldsFactoryImageAndEmptyPrograms) {
    struct Case { int type; std::size_t work; std::size_t dev; std::size_t lastStatus; };
    // The last status is the first program's status address plus the slots after it: 863 = 512 +
    // 352 - 1 for the standard family, and 1279 = 768 + 512 - 1 for type 3.
    for (const Case& c : {Case{0, 352, 512 + 352 * 64, 863 + 352 * 63}, Case{1, 352, 512 + 352 * 56, 863 + 352 * 55},
                          Case{2, 352, 512 + 352 * 16, 863 + 352 * 15}, Case{3, 512, 768 + 512 * 56, 1279 + 512 * 55}}) {
        SCOPED_TRACE(c.type);
        Device d(c.type);
        ASSERT_EQ(d.WorkMem().size(), c.work);
        ASSERT_EQ(d.DevMem().size(), c.dev);
        if (c.type == 3)
            EXPECT_TRUE(std::equal(d.WorkMem().begin(), d.WorkMem().end(), DefaultImage860R().begin()));
        else
            EXPECT_TRUE(std::equal(d.WorkMem().begin(), d.WorkMem().end(), DefaultImageStd().begin()));
        EXPECT_EQ(d.DevMem()[c.lastStatus], 255);
        const Bytes states = d.Handle(Cmd(31, {0}));
        // Bytes 4 to 11 hold the states of programs 0 to 7.
        for (int k = 4; k < 12; ++k) EXPECT_EQ(states[static_cast<std::size_t>(k)], 255);
    }
    Device r(3);
    EXPECT_TRUE(std::equal(DefaultMixer860R().begin(), DefaultMixer860R().end(), r.DevMem().begin() + 608));
    // The name fills its field of 16 characters, so the padding is part of the expected text.
    EXPECT_EQ(r.Name(), "TQ4-860         ");
    EXPECT_THROW(Device(4), std::invalid_argument);
}

// Each set command must leave its bytes where the program mirrors them in its image.
struct SetCase {
    // Also becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    int type;
    uint8_t code;
    // The eight parameters as they stand in the frame; p[0] is the channel for channel commands.
    std::array<uint8_t, 8> p;
    bool devMem;  // else working memory
    std::size_t addr;
    // Compared from addr onwards. It may be longer than what the command writes, to show that the
    // bytes in between keep their factory values.
    Bytes expected;
};

// Lets GoogleTest name the case in its output instead of dumping the raw bytes of the struct.
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

class DeviceSet : public ::testing::TestWithParam<SetCase> {};

TEST_P(DeviceSet, LandsAtTheImagePosition) {
    const SetCase& c = GetParam();
    Device d(c.type);
    const Bytes r = d.Handle(Cmd(c.code, c.p));
    ExpectReplyHeader(r, 13, c.code);
    EXPECT_EQ(r[12], 0xF7);
    const auto& mem = c.devMem ? d.DevMem() : d.WorkMem();
    // Has to stop the test, because the iterators below would otherwise run past the end of the
    // memory.
    ASSERT_LE(c.addr + c.expected.size(), mem.size());
    EXPECT_EQ(Bytes(mem.begin() + static_cast<std::ptrdiff_t>(c.addr),
                    mem.begin() + static_cast<std::ptrdiff_t>(c.addr + c.expected.size())),
              c.expected);
}

// Bit cases start from the factory masks: clearing channel 0 turns 31 into 30, and clearing
// channel 1 turns it into 29. Row 10 sets bit 10 of a two-byte mask, hence 04 00. InputSourceStd
// expects eight bytes from 341, of which the command writes the first two and the last.
// NoiseGenerator860R expects type, level and switch in address order, which differs from their
// order in the frame.
INSTANTIATE_TEST_SUITE_P(
    Commands, DeviceSet,
    ::testing::Values(
        SetCase{"GainLeftStd", 0, 1, {2, 0, 0, 0, 0, 0, 0, 100}, false, 161, {100}},
        SetCase{"GainLeft860R", 3, 1, {4, 0, 0, 0, 0, 0, 0, 99}, false, 324, {99}},
        SetCase{"DelayInR", 1, 2, {1, 0, 0, 0, 0, 1, 2, 3}, false, 85, {1, 2, 3}},
        SetCase{"XoverRightHighPass", 0, 4, {3, 0, 0, 0, 0, 0, 80, 3}, false, 216, {0, 80, 3}},
        SetCase{"XoverLeftLowPass860R", 3, 4, {4, 1, 0, 0, 0, 0x4E, 0x20, 2}, false, 334, {0x4E, 0x20, 2}},
        SetCase{"EqBandInRRow2", 0, 5, {1, 2, 0, 3, 0x03, 0xE8, 20, 40}, false, 104, {3, 0x03, 0xE8, 20, 40}},
        SetCase{"EqBandBypassMaskRow10", 0, 5, {1, 10, 1, 0, 0, 40, 9, 30}, false, 154, {0x04, 0x00}},
        SetCase{"EqBandLeft860RRow0", 3, 5, {4, 0, 0, 1, 0, 125, 9, 31}, false, 337, {1, 0, 125, 9, 31}},
        SetCase{"EqBypassOffInL", 2, 6, {0, 0, 0, 0, 0, 0, 0, 0}, false, 347, {30}},
        SetCase{"CompressorInR", 0, 7, {1, 0, 11, 12, 13, 14, 15, 16}, false, 88, {11, 12, 13, 14, 15, 16}},
        SetCase{"DynBypassBitCleared", 0, 7, {1, 0, 11, 12, 13, 14, 15, 16}, false, 346, {29}},
        SetCase{"LimiterRight860R", 3, 7, {5, 1, 0, 0, 0, 7, 8, 9}, false, 376, {7, 8, 9}},
        SetCase{"RoutingSubStd", 1, 8, {4, 0, 0, 0, 0, 0, 0, 1}, false, 256, {1}},
        SetCase{"RoutingCellsSub860R", 3, 8, {6, 0, 0, 0, 158, 30, 152, 30}, false, 416, {158, 30, 152, 30}},
        SetCase{"MuteRight", 0, 9, {3, 0, 0, 0, 0, 0, 0, 1}, false, 344, {8}},
        SetCase{"PolaritySub860R", 3, 3, {6, 0, 0, 0, 0, 0, 0, 1}, false, 505, {64}},
        SetCase{"SpeakerDrive", 0, 25, {0, 0, 0, 0, 0, 0, 0, 20}, false, 343, {20}},
        SetCase{"NoiseGateInR", 0, 26, {1, 0, 0, 0, 0, 3, 4, 5}, false, 80, {0, 3, 4, 5}},
        SetCase{"InputSourceStd", 0, 28, {0, 0, 0, 0, 0, 1, 2, 1}, false, 341, {1, 2, 21, 0, 0, 31, 31, 1}},
        SetCase{"MixerRow1", 3, 28, {1, 0, 0, 0, 30, 158, 30, 30}, true, 612, {30, 158, 30, 30}},
        SetCase{"NoiseGenerator860R", 3, 29, {0, 0, 0, 0, 0, 1, 1, 20}, true, 32, {1, 20, 1}},
        SetCase{"DigitalInput860R", 3, 36, {0, 0, 0, 0, 0, 0, 0, 1}, true, 38, {1}},
        SetCase{"WriteMemByteTrigger", 0, 17, {0, 21, 0, 0, 5, 0, 0, 0}, true, 21, {5}},
        SetCase{"WriteImage4Std", 0, 40, {0x01, 0x5C, 0, 0, 1, 2, 3, 7}, false, 348, {1, 2, 3, 7}},
        SetCase{"Standby", 0, 44, {1, 0, 0, 0, 0, 0, 0, 0}, true, 16, {1}},
        SetCase{"TriggerMirroring", 0, 46, {0, 0, 0, 0, 0, 1, 0, 5}, true, 21, {5}},
        SetCase{"TriggerLineOut860R", 3, 46, {0, 0, 0, 0, 0, 1, 1, 5}, false, 509, {1}},
        SetCase{"SleepMode", 1, 50, {0, 0, 0, 0, 0, 0, 0, 1}, true, 17, {1}},
        SetCase{"SleepGroup1", 0, 52, {1, 0, 0, 0, 0, 127, 200, 255}, true, 483, {127, 200, 255}},
        SetCase{"LedMode", 0, 53, {0, 0, 0, 0, 0, 0, 0, 1}, true, 45, {1}},
        SetCase{"ChannelLinks860R", 3, 54, {0, 0, 0, 0, 0, 0, 0, 21}, false, 510, {21}},
        SetCase{"IpAddress", 3, 120, {10, 0, 0, 7, 0, 0, 0, 0}, true, 40, {10, 0, 0, 7}}),
    [](const ::testing::TestParamInfo<SetCase>& info) { return std::string(info.param.name); });

TEST(DeviceSet, ChannelBitsFollowEachChange) {
    Device d(3);
    d.Handle(Cmd(9, {6, 0, 0, 0, 0, 0, 0, 1}));
    d.Handle(Cmd(9, {0, 0, 0, 0, 0, 0, 0, 1}));
    // Bits 6 and 0 together give 0x41. Clearing bit 6 afterwards must leave the other channel
    // muted.
    EXPECT_EQ(d.WorkMem()[504], 0x41);
    d.Handle(Cmd(9, {6, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(d.WorkMem()[504], 0x01);
}

TEST(DeviceSet, OutOfRangeParametersChangeNothingButAreAcknowledged) {
    for (int type : {0, 3}) {
        Device d(type);
        // These are copies, so they keep the state from before the requests.
        const Bytes before = d.WorkMem();
        const Bytes devBefore = d.DevMem();
        // Each frame breaks one limit: channel 200, band row 12, a crossover on an input, a third
        // crossover side, a noise gate on an output, sleep group 5, two addresses past the end of
        // memory, and a copy to channel 9. Channel 4 is an output in both types, since type 3 has
        // four inputs.
        for (const auto& f : {Cmd(1, {200, 0, 0, 0, 0, 0, 0, 5}), Cmd(5, {0, 12, 1, 0, 0, 0, 0, 0}),
                              Cmd(4, {0, 0, 0, 0, 0, 0, 0, 1}), Cmd(4, {4, 2, 0, 0, 0, 0, 0, 1}),
                              Cmd(26, {4, 0, 0, 0, 1, 1, 1, 1}), Cmd(52, {5, 0, 0, 0, 0, 1, 1, 1}),
                              Cmd(40, {0xFF, 0xFE, 0, 0, 1, 2, 3, 4}), Cmd(17, {0xFF, 0xFF, 0, 0, 9, 0, 0, 0}),
                              Cmd(55, {1, 0, 0, 0, 0, 0, 0, 9})}) {
            EXPECT_EQ(d.Handle(f).size(), 13u);
        }
        EXPECT_EQ(d.WorkMem(), before);
        EXPECT_EQ(d.DevMem(), devBefore);
    }
}

TEST(DeviceCopyChannel, CopiesEverythingButRouting) {
    Device d(0);
    // A reference to the live memory, so the checks below see what the requests have changed.
    auto& w = d.WorkMem();
    d.Handle(Cmd(1, {2, 0, 0, 0, 0, 0, 0, 90}));                // Left gain
    d.Handle(Cmd(4, {2, 1, 0, 0, 0, 0x1F, 0x40, 4}));           // Left low-pass
    d.Handle(Cmd(5, {2, 4, 1, 2, 0x1F, 0x40, 12, 50}));         // Left band 4, bypassed
    d.Handle(Cmd(9, {2, 0, 0, 0, 0, 0, 0, 1}));                 // Left muted
    // Two bits per output, Left lowest: Left is 0, Right 1 and Sub 1. Left and Sub differ, so the
    // copy has a visible effect.
    d.Handle(Cmd(25, {0, 0, 0, 0, 0, 0, 0, 0b010100}));         // Left drive 0, Sub 1
    const Bytes r = d.Handle(Cmd(55, {1, 0, 0, 0, 0, 0, 2, 4}));  // Left -> Sub
    ASSERT_EQ(r.size(), 13u);
    EXPECT_EQ(w[257], 90);
    // Sub's low-pass block, which must now hold the three bytes sent for Left.
    EXPECT_EQ(Bytes(w.begin() + 267, w.begin() + 270), Bytes({0x1F, 0x40, 4}));
    EXPECT_EQ(Bytes(w.begin() + 290, w.begin() + 295), Bytes({2, 0x1F, 0x40, 12, 50}));
    EXPECT_EQ(w[295], 0);
    EXPECT_EQ(w[296], 0x10);  // band 4 bypassed
    // Sub is channel 4, so its mute is bit 4 of the shared byte.
    EXPECT_EQ(w[344] & 0x10, 0x10);
    EXPECT_EQ(w[343], 0b000100);  // Sub's drive field now Left's
    EXPECT_EQ(w[256], 2);         // routing stays Input L+R

    Device r860(3);
    r860.Handle(Cmd(26, {0, 0, 0, 0, 0, 9, 8, 7}));
    // The first parameter, 0, selects the inputs; source 0 and destination 3 are channels on that
    // side.
    r860.Handle(Cmd(55, {0, 0, 0, 0, 0, 0, 0, 3}));  // In1L -> In2R
    EXPECT_EQ(Bytes(r860.WorkMem().begin() + 240, r860.WorkMem().begin() + 244), Bytes({0, 9, 8, 7}));
}

TEST(DeviceBlocks, WriteThenReadBothAddressSpaces) {
    Bytes data(32);
    // Rising values show a shifted or swapped byte, which a constant fill would hide.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(0xA0 + i);
    for (int type : {0, 3}) {
        Device d(type);
        // 0x0140 is 320, so on type 0 the 32 bytes end exactly at the last address, 351.
        ExpectReplyHeader(d.Handle(Block(92, 0x0140, data)), 13, 92);
        ExpectReplyHeader(d.Handle(Block(94, 0x1000, data)), 13, 94);

        const Bytes img = d.Handle(Cmd(93, {0x01, 0x40, 32}));
        // 32 data bytes plus four leading bytes and the end mark.
        ExpectReplyHeader(img, 37, 93);
        EXPECT_EQ(Bytes(img.begin() + 4, img.begin() + 36), data);
        EXPECT_EQ(img[36], 0xF7);

        // Reads twice as much as was written; the first half must be the data.
        const Bytes mem = d.Handle(Cmd(95, {0x10, 0x00, 64}));
        ExpectReplyHeader(mem, 69, 95);
        EXPECT_EQ(Bytes(mem.begin() + 4, mem.begin() + 36), data);
    }
}

TEST(DeviceBlocks, ReadsPastTheEndGiveZerosOfTheExpectedLength) {
    Device d(0);
    const Bytes img = d.Handle(Cmd(93, {0x01, 0x40, 64}));  // 320..383, working memory ends at 351
    ASSERT_EQ(img.size(), 69u);
    // Address 320 is the start of the program name in the factory image.
    EXPECT_EQ(img[4], 'D');
    // Byte 40 of the block is address 360, past the end, so it reads as zero.
    EXPECT_EQ(img[4 + 40], 0);
    const Bytes mem = d.Handle(Cmd(95, {0xFF, 0xF0, 32}));
    ASSERT_EQ(mem.size(), 37u);
    EXPECT_EQ(mem[4], 0);
    EXPECT_EQ(d.Handle(Block(92, 0x0150, Bytes(32, 7))).size(), 13u);  // 336..367, cut at 351
    // The block's first 16 bytes fit, and the last of them lands here.
    EXPECT_EQ(d.WorkMem()[351], 7);
}

TEST(DevicePrograms, StoreThenRecall) {
    Device d(2);
    auto& w = d.WorkMem();
    const Bytes name = {'L', 'i', 'v', 'e', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    d.Handle(Block(92, 320, name));
    // 0x015C is 348, so the four bytes fill 348 to 351 and the final 3 lands in the image's last
    // byte.
    d.Handle(Cmd(40, {0x01, 0x5C, 0, 0, 0, 0, 0, 3}));
    d.Handle(Cmd(1, {0, 0, 0, 0, 0, 0, 0, 111}));
    ExpectReplyHeader(d.Handle(Cmd(42, {3})), 13, 42);

    // Program 3 starts at 1568, and its parts lie at the same offsets as in the working image.
    const std::size_t base = 512 + 352 * 3;
    EXPECT_EQ(d.DevMem()[863 + 352 * 3], 3);
    // 832 is 512 + 320, the name's place within the first stored program.
    EXPECT_EQ(Bytes(d.DevMem().begin() + 832 + 352 * 3, d.DevMem().begin() + 848 + 352 * 3), name);
    EXPECT_EQ(d.DevMem()[base + 4], 111);
    // Storing also refreshes the running program's name at its fixed address.
    EXPECT_EQ(Bytes(d.DevMem().begin() + 384, d.DevMem().begin() + 400), name);

    const Bytes states = d.Handle(Cmd(31, {0}));
    EXPECT_EQ(Bytes(states.begin() + 4, states.begin() + 12), Bytes({255, 255, 255, 3, 255, 255, 255, 255}));
    const Bytes beyond = d.Handle(Cmd(31, {8}));  // programs 8..15, the last of a type 2
    EXPECT_EQ(beyond.size(), 13u);

    // Changes the gain after storing, so that finding 111 again proves the recall brought it back.
    d.Handle(Cmd(1, {0, 0, 0, 0, 0, 0, 0, 5}));
    const Bytes r = d.Handle(Cmd(27, {3}));
    ExpectReplyHeader(r, 13, 27);
    EXPECT_NE(r[4], 0xFF);
    EXPECT_EQ(w[4], 111);
}

TEST(DevicePrograms, RecallOfEmptyOrMissingProgramReportsFF) {
    Device d(2);
    const Bytes before = d.WorkMem();
    // 4 and 15 exist but are empty; 16 and 255 are past the last program of this type. All four
    // must give the same answer.
    for (uint8_t p : {uint8_t{4}, uint8_t{15}, uint8_t{16}, uint8_t{255}}) {
        const Bytes r = d.Handle(Cmd(27, {p}));
        ASSERT_EQ(r.size(), 13u);
        EXPECT_EQ(r[4], 0xFF) << int(p);
    }
    EXPECT_EQ(d.WorkMem(), before);
    d.Handle(Cmd(42, {16}));  // no such program: acknowledged, nothing stored
    EXPECT_EQ(d.Handle(Cmd(27, {16}))[4], 0xFF);
}

TEST(DevicePrograms, LastProgramOf860RSitsAtTheEndOfMemory) {
    Device d(3);
    d.Handle(Cmd(42, {55}));
    // 1279 + 512 * 55 is 29439, the last byte of a device memory of 29440.
    EXPECT_EQ(d.DevMem()[1279 + 512 * 55], 55);
    // The query starts at 48, so program 55 is the eighth state, in byte 11.
    EXPECT_EQ(d.Handle(Cmd(31, {48}))[4 + 7], 55);
}

TEST(DeviceMeters, ReplyLengthsAndBitPositions) {
    Device std0(1);
    std0.Meters().level[2][4] = 77;  // Sub at meter point 2
    std0.Meters().status = 0x01;
    std0.Meters().gainReduction[4] = 0x1234;
    std0.SetStandby(true);
    std0.SetSleeping(true);
    const Bytes a = std0.Handle(Cmd(57, {}));
    ExpectReplyHeader(a, 33, 57);
    // Levels start at byte 4 with five per meter point: 4 + 5 * 2 + 4 = 18.
    EXPECT_EQ(a[18], 77);
    // 0x01 from the channel's status, 0x20 for standby and 0x40 for sleep.
    EXPECT_EQ(a[19], 0x61);
    // Gain reduction starts at byte 22 with two bytes per channel, so channel 4 is at 22 + 2 * 4 =
    // 30, high byte first.
    EXPECT_EQ(a[30], 0x12);
    EXPECT_EQ(a[31], 0x34);
    EXPECT_EQ(a[22], 0x7F);  // no gain reduction
    EXPECT_EQ(a[32], 0xF7);

    Device r(3);
    r.Meters().level[2][6] = 66;
    r.Meters().limiter = 0x01;
    r.Meters().gainReduction[6] = 0x0102;
    // Here standby is set by a request, where the first device used the setter; both must show in
    // the meters.
    r.Handle(Cmd(44, {1}));
    const Bytes b = r.Handle(Cmd(57, {}));
    ExpectReplyHeader(b, 42, 57);
    // Seven levels per meter point: 4 + 7 * 2 + 6 = 24.
    EXPECT_EQ(b[24], 66);
    EXPECT_EQ(b[25], 0x00);
    // The limiter bit of channel 0 together with the standby flag, 0x80.
    EXPECT_EQ(b[26], 0x81);
    EXPECT_EQ(b[40], 0x01);
    // The last channel's low byte is the final byte of this reply.
    EXPECT_EQ(b[41], 0x02);
    r.SetSleeping(true);
    // Sleep shows in byte 25, apart from standby in byte 26.
    EXPECT_EQ(r.Handle(Cmd(57, {}))[25], 0x80);
}

TEST(DeviceMeters, CycleTakesTheSetsInTurnAndEmptyGivesBackTheReadings) {
    Device d(0);
    MeterValues a, b;
    a.level[0][0] = 10;
    b.level[0][0] = 20;
    b.gainReduction[1] = 0x4000;
    d.SetMeterCycle({a, b});
    EXPECT_EQ(d.Handle(Cmd(57, {}))[4], 10);
    EXPECT_EQ(d.Handle(Cmd(57, {}))[4], 20);
    // The third request starts over with the first set.
    EXPECT_EQ(d.Handle(Cmd(57, {}))[4], 10);
    d.Handle(Cmd(1, {0, 0, 0, 0, 0, 0, 0, 100}));  // other requests do not turn it
    const Bytes r = d.Handle(Cmd(57, {}));
    EXPECT_EQ(r[4], 20);
    // Channel 1's high byte, at 22 + 2 * 1 = 24.
    EXPECT_EQ(r[24], 0x40);
    // With no cycle left, readings set by hand are no longer overwritten at the next request.
    d.SetMeterCycle({});
    d.Meters().level[0][0] = 30;
    EXPECT_EQ(d.Handle(Cmd(57, {}))[4], 30);
}

TEST(DeviceReplies, VersionsAckAndSilence) {
    Device d(0);
    d.SetVersions({1, 1, 4}, {2, 0, 1});
    const Bytes v = d.Handle(Cmd(34, {}));
    ExpectReplyHeader(v, 13, 34);
    EXPECT_EQ(Bytes(v.begin() + 4, v.begin() + 10), Bytes({1, 1, 4, 2, 0, 1}));

    // The frame is well formed, so the silence comes from the code itself.
    EXPECT_TRUE(d.Handle(Cmd(143, {})).empty());
    // None of these codes has a case of its own, yet each must be acknowledged with its code.
    for (uint8_t code : {uint8_t{15}, uint8_t{18}, uint8_t{49}, uint8_t{58}, uint8_t{200}}) {
        const Bytes r = d.Handle(Cmd(code, {}));
        ExpectReplyHeader(r, 13, code);
        EXPECT_EQ(r[12], 0xF7);
    }
}

TEST(DeviceReplies, MalformedFramesGetNoReply) {
    Device d(0);
    Bytes badHeader = Cmd(58, {});
    badHeader[1] = 0x1E;
    Bytes badEnd = Cmd(58, {});
    badEnd[12] = 0xF6;
    Bytes badLength = Cmd(58, {});
    // 0x8C claims 12 bytes while the frame has 13.
    badLength[0] = 0x8C;
    Bytes longCmd = Cmd(58, {});
    // The length byte is corrected to match, so the frame fails only because a command must have
    // 13 bytes.
    longCmd.insert(longCmd.begin() + 5, 0);
    longCmd[0] = 14 + 128;
    Bytes badBlock = Block(92, 0x0140, Bytes(16, 1));
    // The count says 15 while 16 data bytes follow.
    badBlock[6] = 15;
    const Bytes before = d.WorkMem();
    for (const Bytes& f : {badHeader, badEnd, badLength, longCmd, badBlock, Bytes{}, Bytes{0x8D, 0x1F}}) {
        EXPECT_TRUE(d.Handle(f).empty());
    }
    EXPECT_EQ(d.WorkMem(), before);
}

TEST(FrameSplitter, FindsFramesInAFragmentedStreamWithGarbage) {
    const Bytes ping = Cmd(58, {});
    const Bytes gain = Cmd(1, {2, 0, 0, 0, 0, 0, 0, 120});
    // A block whose data contain a whole command frame must come out as one block.
    Bytes inner = Cmd(9, {1, 0, 0, 0, 0, 0, 0, 1});
    // Fills the 13 bytes of the command up to a 16-byte block.
    inner.resize(16, 0);
    const Bytes block = Block(92, 0x0140, inner);

    // Both 0x8D bytes look like the start of a 13-byte frame. The first is refused at its second
    // byte, which is not the header; the other gets as far as a block code.
    Bytes stream = {0x00, 0x7F, 0x8D, 0x00, 0xF7, 0x8D, 0x1F, 0x00, 0x5C};  // junk and a wrong-length start
    stream.insert(stream.end(), ping.begin(), ping.end());
    // Correct in length and header, so it is refused only once the thirteenth byte is in.
    stream.insert(stream.end(), {0x8D, 0x1F, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0x00});  // no terminator
    stream.insert(stream.end(), block.begin(), block.end());
    stream.insert(stream.end(), gain.begin(), gain.end());

    FrameSplitter s;
    std::vector<Bytes> out;
    for (uint8_t b : stream) {  // byte by byte: the worst fragmentation
        s.Feed(std::span<const uint8_t>(&b, 1));
        while (auto f = s.Next()) out.push_back(*f);
    }
    // Three frames and not four: the command inside the block's data must not come out by itself.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], ping);
    EXPECT_EQ(out[1], block);
    EXPECT_EQ(out[2], gain);
    EXPECT_FALSE(s.HasPartial());
}

TEST(FrameSplitter, StalePartialFrameIsGivenUp) {
    FrameSplitter s;
    const Bytes ping = Cmd(58, {});
    // 0xFF claims 127 bytes and the count 0x77, or 119, plus 8 confirms it. The false start passes
    // each early check and makes the splitter wait, with the real frame stuck behind it.
    Bytes stream = {0xFF, 0x1F, 0x00, 0x5C, 0x01, 0x40, 0x77};  // claims a 127-byte block
    stream.insert(stream.end(), ping.begin(), ping.end());
    s.Feed(stream);
    EXPECT_FALSE(s.Next().has_value());
    EXPECT_TRUE(s.HasPartial());
    std::optional<Bytes> f;
    // After the first drop, the remaining junk bytes are too small to be a length, so Next
    // discards them itself and finds the frame. The limit only keeps a failing test from looping
    // forever.
    for (int i = 0; i < 10 && !f; ++i) {
        s.DropStale();
        f = s.Next();
    }
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(*f, ping);
}

}  // namespace
}  // namespace sonvela::devsim
