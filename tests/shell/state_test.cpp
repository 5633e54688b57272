/*
 * Checks the shell's shared state: the settings record as it lies in its file, the values a fresh
 * Shared starts with, what the startup and load steps then put into it, and the guard that
 * restores a variable at the end of a scope. ApplyStartupState runs before ApplyMainLoadState
 * here, and the default program contents are looked for only after the second step.
 */
#include "shell/state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "shell/factory_images.h"
#include "shell/shared_init.h"

namespace sonvela {
namespace {

TEST(InitCfg, TwentyEightBytesSigned16LittleEndian) {
    InitCfgRec cfg;
    cfg.ComPort = 3;
    cfg.Medium = 1;
    cfg.SingleIp = {192, 168, 1, 254};
    cfg.ScanFrom = {10, 0, 0, 1};
    // In two's complement -2 is 0xFFFE, written low byte first as the 0xFE, 0xFF that end the
    // expected bytes.
    cfg.ScanTo = {10, 0, 0, -2};  // a signed value must survive the file
    const auto bytes = ToBytes(cfg);
    // Two single numbers and three addresses of four numbers each, two bytes per number: 2 * 2 + 3
    // * 8 = 28.
    const std::array<uint8_t, 28> expected = {3,  0, 1, 0, 192, 0, 168, 0, 1, 0, 254, 0, 10, 0,
                                              0,  0, 0, 0, 1,   0, 10,  0, 0, 0, 0,   0, 0xFE, 0xFF};
    EXPECT_EQ(bytes, expected);

    InitCfgRec back;
    EXPECT_EQ(FromBytes(bytes, back), 28u);
    EXPECT_EQ(back.ComPort, 3);
    EXPECT_EQ(back.Medium, 1);
    EXPECT_EQ(back.SingleIp, cfg.SingleIp);
    EXPECT_EQ(back.ScanFrom, cfg.ScanFrom);
    EXPECT_EQ(back.ScanTo, cfg.ScanTo);
    EXPECT_EQ(ToBytes(back), bytes);
}

TEST(InitCfg, MissingOrShortFileReadsAsZeros) {
    InitCfgRec empty;
    EXPECT_EQ(FromBytes({}, empty), 0u);
    EXPECT_EQ(ToBytes(empty), (std::array<uint8_t, 28>{}));

    const std::vector<uint8_t> four = {0x40, 0x00, 0x01, 0x00};
    InitCfgRec partial;  // read over settings already held, as a re-read is
    partial.SingleIp = {192, 168, 1, 254};
    // Four bytes fill ComPort (0x0040 = 64) and Medium. SingleIp lies beyond them and is zeroed,
    // not kept; the image records differ here, as their FromBytes leaves fields past a short input
    // alone.
    EXPECT_EQ(FromBytes(four, partial), 4u);
    EXPECT_EQ(partial.ComPort, 64);
    EXPECT_EQ(partial.Medium, 1);
    EXPECT_EQ(partial.SingleIp, (std::array<int16_t, 4>{}));

    std::vector<uint8_t> longer(40, 0x01);  // only the first 28 bytes count
    InitCfgRec cfg;
    EXPECT_EQ(FromBytes(longer, cfg), 28u);
    // Bytes 26 and 27, both 0x01, make up the last number.
    EXPECT_EQ(cfg.ScanTo[3], 0x0101);
}

TEST(SharedState, StartsAtZeroEmptyFalse) {
    auto s = std::make_unique<Shared>();
    EXPECT_FALSE(s->CurDevice.has_value());  // no editor in front yet
    EXPECT_TRUE(s->LinkIdle);  // no exchange runs
    EXPECT_EQ(s->DpiScale, 0.0);
    EXPECT_TRUE(s->AppFolder.empty());
    EXPECT_TRUE(s->SwVersion.empty());
    EXPECT_EQ(s->UsbLink, nullptr);
    EXPECT_EQ(s->TcpLink, nullptr);
    EXPECT_EQ(s->Windows, nullptr);
    for (std::size_t slot = 0; slot < kSlots; ++slot) {
        EXPECT_FALSE(s->Slots[slot].LinkState.Connected);
        EXPECT_TRUE(s->Slots[slot].DevName.empty());
        EXPECT_TRUE(std::all_of(s->Slots[slot].ParamImageStd.Dsp.begin(), s->Slots[slot].ParamImageStd.Dsp.end(),
                                [](uint8_t b) { return b == 0; }));
    }
    EXPECT_TRUE(std::all_of(s->Slots[32].ProgImageStd[63].Dsp.begin(), s->Slots[32].ProgImageStd[63].Dsp.end(),
                            [](uint8_t b) { return b == 0; }));
}

TEST(SharedState, StartupAndLoadSteps) {
    auto s = std::make_unique<Shared>();
    // A value other than zero is needed first, or the check of the reset below would pass even if
    // nothing was reset.
    s->Slots[5].DevType = 3;
    ApplyStartupState(*s);
    EXPECT_TRUE(std::ranges::all_of(s->Slots, [](int16_t t) { return t == 0; }, &DeviceSlot::DevType));
    EXPECT_EQ(s->SwVersion, "1.3.3");
    EXPECT_EQ(s->DemoDspVersion, "1.1.5-B");
    EXPECT_EQ(s->DemoFwVersion, "1.0.4");

    ApplyMainLoadState(*s);

    const auto& def = DefaultImageStd();
    for (std::size_t slot : {std::size_t{0}, std::size_t{17}, std::size_t{32}}) {
        for (std::size_t p : {std::size_t{0}, std::size_t{15}, std::size_t{63}}) {
            const auto& rec = s->Slots[slot].ProgImageStd[p];
            EXPECT_TRUE(std::equal(def.begin(), def.end(), rec.Dsp.begin())) << slot << "," << p;
            EXPECT_EQ(rec.Dsp[352], 0);
        }
        // Of the entries looked at, 0, 15 and 63 hold the default image; entry 64 exists too but
        // stays zero, as do the 860R programs.
        const auto& unused = s->Slots[slot].ProgImageStd[64].Dsp;
        EXPECT_TRUE(std::all_of(unused.begin(), unused.end(), [](uint8_t b) { return b == 0; })) << slot;
        for (const auto& rec : s->Slots[slot].ProgImage860R)
            EXPECT_TRUE(std::all_of(rec.Dsp.begin(), rec.Dsp.end(), [](uint8_t b) { return b == 0; })) << slot;
    }
}

// The value before the guard comes back however the scope ends, and a nested raise leaves the
// outer one standing.
TEST(FlagGuard, PutsBackThePreviousValueOnEveryWayOut) {
    bool busy = false;
    const auto earlyReturn = [&](bool leave) {
        // The guard is a local, so its destructor runs on either return; the flag is looked at
        // only after the lambda has ended.
        const FlagGuard<bool> g(busy, true);
        if (leave) return 1;
        busy = false;  // what the scope does to the flag is undone too
        return 2;
    };
    EXPECT_EQ(earlyReturn(true), 1);
    EXPECT_FALSE(busy);
    EXPECT_EQ(earlyReturn(false), 2);
    EXPECT_FALSE(busy);

    try {
        const FlagGuard<bool> g(busy, true);
        throw std::runtime_error("boom");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(busy);

    {
        const FlagGuard<bool> outer(busy, true);
        {
            const FlagGuard<bool> inner(busy, true);
        }
        EXPECT_TRUE(busy) << "the inner guard lowered the outer one";
        try {
            // This guard lowers a flag that the outer scope has raised. Unwinding must bring back
            // true, the value it found, and not a fixed false.
            const FlagGuard<bool> inner(busy, false);
            throw std::runtime_error("boom");
        } catch (const std::runtime_error&) {
        }
        EXPECT_TRUE(busy);
    }
    EXPECT_FALSE(busy);

    int16_t kept = 7;
    {
        // The form with one argument takes no new value: it remembers the 7 and writes it back
        // over the -1.
        const FlagGuard<int16_t> keep(kept);
        kept = -1;
    }
    EXPECT_EQ(kept, 7);
}

}  // namespace
}  // namespace sonvela
