// The copy-and-send links on a slot with no window, against the simulated device: each member is
// sent before it is stored, so a member whose device does not take the change keeps its values.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "../commands/model_values.h"
#include "../commands/slot_fixture.h"
#include "commands/eq_band.h"
#include "commands/family.h"
#include "commands/params_dynamics.h"
#include "linking/links.h"
#include "shell/tables.h"
#include "silent_clock.h"
#include "../shell/channel_numbers.h"

namespace sonvela {
namespace {

using testing_support::Bytes;
using testing_support::Frame;

constexpr uint8_t kSetEqBand = 5, kSetDynamics = 7;

class LinksCopyTest : public testing_support::SlotFixture {
protected:
    // Image bytes at .. at + n - 1 and then the given DevData values.
    std::vector<double> Part(size_t at, size_t n, std::initializer_list<double> dev) {
        std::vector<double> v(Img().Dsp.begin() + static_cast<long>(at), Img().Dsp.begin() + static_cast<long>(at + n));
        v.insert(v.end(), dev);
        return v;
    }
    // Bit `bit` of image byte `at`.
    double Bit(size_t at, int16_t bit) { return (Img().Dsp[at] >> bit) & 1; }
};

struct LinkCase {
    const char* name;
    std::function<void()> edit;                       // the edited channel as its sender left it
    std::function<SendResult()> link;                 // the link of the edited channel
    int16_t from;                                     // the edited channel
    std::vector<int16_t> members;                     // in the order they are sent
    std::function<std::vector<double>(int16_t)> part; // a member's image bytes and DevData values
    std::vector<double> edited;                       // what a member holds once it took the link
    std::vector<double> lastBefore;                   // the last member's own values before
    std::vector<Bytes> frames;
};

// A link that goes through leaves every member equal to the edited channel, with one frame per
// member; a device that does not answer the last member's frame ends the link with that member as
// it was and the members before it as they took it.
TEST_F(LinksCopyTest, AMemberIsStoredOnlyWhenItsDeviceTookIt) {
    const std::vector<LinkCase> cases = {
        {"eq band of Right",
         [&] {
             for (int16_t ch : {2, 3, 4}) KeepChannelLinked(S(), kSlot, ch, true);
             KeepBand(S(), kSlot, kBandTypeParam, 36, 1);  // Sub's band 2: a high shelf of its own
             ASSERT_TRUE(SetEqBand(S(), kSlot, Ch(4), 2, {250, 10, 20}).Applied());
             KeepBand(S(), kSlot, kBandTypeParam, 31, 2);  // Right's band 2 made a low shelf, then set
             ASSERT_TRUE(SetEqBand(S(), kSlot, Ch(3), 2, {1000, 40, 50}).Applied());
         },
         [&] { return LinkEqBand(S(), kSlot, BandRef{Ch(3), 2}); },  // Right's band 2
         3,
         {2, 4},
         [&](int16_t ch) {
             // Band 2 of Left, Right and Sub: slot-wide bands 26, 31 and 36.
             const auto b = static_cast<size_t>(ch == 2 ? 26 : ch == 3 ? 31 : 36);
             const double off = Bit(static_cast<size_t>(BandBypassOfsStd[static_cast<size_t>(ch)]) + 1, 2);
             const auto unit = [&](const BandParam& p) { return BandUnit(S(), kSlot, p, static_cast<int16_t>(b)); };
             return Part(static_cast<size_t>(EqBandOfsStd[b]), 5,
                         {off, unit(kBandTypeParam), unit(kBandFreqParam), unit(kBandGainParam), unit(kBandQParam),
                          unit(kBandBypassParam)});
         },
         // Low shelf, 1000 Hz (0x03E8), Q index 40 (Q 2.1), gain byte 50 (+10 dB), on.
         {2, 0x03, 0xE8, 40, 50, 0, 2, 1000, 10, 2.1, 0},
         {1, 0x00, 0xFA, 10, 20, 0, 1, 250, -5, 0.6, 0},
         {Frame(kSetEqBand, {2, 2, 0, 2, 0x03, 0xE8, 40, 50}), Frame(kSetEqBand, {4, 2, 0, 2, 0x03, 0xE8, 40, 50})}},
        {"limiter of Left",
         [&] {
             for (int16_t ch : {2, 3, 4}) KeepChannelLinked(S(), kSlot, ch, true);
             // Switch first, then threshold, release, attack.
             const Family fam = FamilyOf(S(), kSlot);
             ASSERT_TRUE(SetParamBlock(fam, kLimiterBlock, Ch(4), {0, 50, 5, 3}).Applied());
             ASSERT_TRUE(SetParamBlock(fam, kLimiterBlock, Ch(2), {1, 100, 20, 10}).Applied());
         },
         [&] { return LinkLimiter(S(), kSlot, Ch(2)); },
         2,
         {3, 4},
         [&](int16_t ch) {
             return Part(static_cast<size_t>(LimOfsStd[static_cast<size_t>(ch)]), 3,
                         {Bit(DynBypassByteStd, ch)});
         },
         {100, 20, 10, 1},
         {50, 5, 3, 0},
         {Frame(kSetDynamics, {3, 1, 0, 0, 0, 100, 20, 10}), Frame(kSetDynamics, {4, 1, 0, 0, 0, 100, 20, 10})}},
        {"compressor of InL",
         [&] {
             KeepInputsLinked(S(), kSlot, true);
             // Switch first, then the six values.
             const Family fam = FamilyOf(S(), kSlot);
             ASSERT_TRUE(SetParamBlock(fam, kCompressorBlock, Ch(1), {0, 30, 1, 20, 5, 6, 2}).Applied());
             ASSERT_TRUE(SetParamBlock(fam, kCompressorBlock, Ch(0), {1, 90, 2, 55, 10, 12, 4}).Applied());
         },
         [&] { return LinkCompressor(S(), kSlot, Ch(0)); },
         0,
         {1},
         [&](int16_t ch) {
             return Part(static_cast<size_t>(CmpOfsStd[static_cast<size_t>(ch)]), 6,
                         {Bit(DynBypassByteStd, ch)});
         },
         {90, 2, 55, 10, 12, 4, 1},
         {30, 1, 20, 5, 6, 2, 0},
         {Frame(kSetDynamics, {1, 1, 90, 2, 55, 10, 12, 4})}},
    };
    for (const LinkCase& c : cases) {
        for (const bool lost : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (lost ? ", last member lost" : ""));
            Open(0);
            c.edit();
            ClearSent();
            const int16_t last = c.members.back();
            EXPECT_EQ(c.part(last), c.lastBefore);
            const devsim::SilentClock clock(S().Wait, {sim_.get()});  // the time-out passes without its real seconds
            if (lost) sim_->FallSilentAfter(c.members.size() - 1);

            const SendResult r = c.link();

            if (lost)
                EXPECT_EQ(r.Outcome, ExchangeOutcome::NoReply);
            else
                EXPECT_TRUE(r.Applied());
            EXPECT_EQ(Sent(), c.frames);
            EXPECT_EQ(c.part(c.from), c.edited);
            for (int16_t k : c.members) {
                SCOPED_TRACE(k);
                EXPECT_EQ(c.part(k), lost && k == last ? c.lastBefore : c.edited);
            }
        }
    }
}

}  // namespace
}  // namespace sonvela
