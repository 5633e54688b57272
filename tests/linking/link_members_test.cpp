// The member search of both families: which channels follow an edited channel, in what order.
#include "linking/link_members.h"

#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <type_traits>
#include <vector>

#include "shell/state.h"
#include "../shell/channel_numbers.h"

namespace sonvela {
namespace {

// The link byte is written as the device holds it (working memory 350 on the standard models: bit
// 0 the input pair, bits 2, 3, 4 Left, Right, Sub; 510 on the 860R: bit ch for ch 0..6), stray
// bits included.
struct MembersCase {
    const char* name;
    int16_t type;
    uint8_t linkByte;
    int16_t edited;
    LinkKind kind;
    std::vector<int16_t> members;
};
void PrintTo(const MembersCase& c, std::ostream* os) { *os << c.name; }

class LinkMembersTest : public testing::TestWithParam<MembersCase> {};

constexpr SlotId kSlot = *SlotId::Of(7);

TEST_P(LinkMembersTest, FindsTheOtherMembersInAscendingOrder) {
    const MembersCase& c = GetParam();
    auto s = std::make_unique<Shared>();
    s->Slot(kSlot).DevType = c.type;
    s->Slot(kSlot).ParamImageStd.Dsp[350] = c.type == 3 ? 0 : c.linkByte;
    s->Slot(kSlot).ParamImage860R.Dsp[510] = c.type == 3 ? c.linkByte : 0;
    // Another slot's links never count.
    s->Slots[8].ParamImageStd.Dsp[350] = 0xFF;
    s->Slots[8].ParamImage860R.Dsp[510] = 0xFF;

    // A number that names no channel has no members.
    std::vector<int16_t> members;
    if (const std::optional<ChannelId> edited = ChannelId::Of(c.edited)) {
        for (const ChannelId k : FindLinkMembers(*s, kSlot, *edited, c.kind)) members.push_back(k.Number());
    }
    EXPECT_EQ(members, c.members);
}

const std::vector<int16_t> kNone;

INSTANTIATE_TEST_SUITE_P(
    Groups, LinkMembersTest,
    testing::Values(
        // Standard inputs: the pair's bit 0 alone decides; bit 1 is no channel's.
        MembersCase{"InputsLinkedInL", 0, 0x01, 0, LinkKind::Any, {1}},
        MembersCase{"InputsLinkedInR", 1, 0x01, 1, LinkKind::Any, {0}},
        MembersCase{"InputsNotLinkedDespiteBitOne", 0, 0x02, 0, LinkKind::Any, kNone},
        MembersCase{"InputsLinkedNeverReachOutputs", 0, 0x1D, 0, LinkKind::Any, {1}},
        // Standard outputs.
        MembersCase{"LeftAndSubLeftReachesSub", 0, 0x14, 2, LinkKind::Any, {4}},
        MembersCase{"LeftAndSubRightReachesNobody", 0, 0x14, 3, LinkKind::Any, kNone},
        MembersCase{"AllOutputsRightReachesLeftThenSub", 0, 0x1D, 3, LinkKind::Any, {2, 4}},
        MembersCase{"AllOutputsSubReachesLeftThenRight", 1, 0x1F, 4, LinkKind::Any, {2, 3}},
        MembersCase{"StandardChannelFiveIsOutside", 0, 0xFD, 5, LinkKind::Any, kNone},
        MembersCase{"NegativeChannel", 0, 0x1D, -1, LinkKind::Any, kNone},
        // Kinds.
        MembersCase{"InputLinkOnAnOutput", 0, 0x1D, 2, LinkKind::Inputs, kNone},
        MembersCase{"OutputLinkOnAnInput", 0, 0x1D, 0, LinkKind::Outputs, kNone},
        MembersCase{"OutputLinkOnAnOutput", 0, 0x1D, 4, LinkKind::Outputs, {2, 3}},
        // 860R: four inputs and three outputs, a bit each; no input pair.
        MembersCase{"R860In1LReachesIn2ROnly", 3, 0x39, 0, LinkKind::Any, {3}},
        MembersCase{"R860RightReachesLeftOnly", 3, 0x39, 5, LinkKind::Any, {4}},
        MembersCase{"R860SubReachesNothing", 3, 0x39, 6, LinkKind::Any, kNone},
        MembersCase{"R860In1LAloneReachesNobody", 3, 0x01, 0, LinkKind::Any, kNone},
        MembersCase{"R860AllInputs", 3, 0x0F, 2, LinkKind::Inputs, {0, 1, 3}},
        MembersCase{"R860ChannelSevenIsOutside", 3, 0xFF, 7, LinkKind::Any, kNone}),
    [](const testing::TestParamInfo<MembersCase>& info) { return std::string(info.param.name); });

// The search names its slot by a SlotId: a bare number, one outside the slots included, does not
// compile as one.
static_assert(!std::is_invocable_v<decltype(&FindLinkMembers), const Shared&, int, int16_t, LinkKind>);
static_assert(!std::is_invocable_v<decltype(&OutputGroupOf), const Shared&, int>);

// The one walk of every link: each member in the search's order, each finished before the next;
// the first failed send ends it and is what the link returns, else the last member's result. It
// runs on the slot's model alone: no editor is asked for.
TEST(EachLinkMember, VisitsTheMembersInOrderAndEndsAtTheFirstFailedSend) {
    struct Case {
        const char* name;
        uint8_t linkByte;  // standard models: bits 2, 3, 4 Left, Right, Sub
        std::vector<ExchangeOutcome> answers;  // what each visited member's send gives
        std::vector<int16_t> visited;
        ExchangeOutcome result;
    };
    const Case cases[] = {
        {"EveryMemberTakesIt", 0x1C, {ExchangeOutcome::Answered, ExchangeOutcome::Answered}, {3, 4}, ExchangeOutcome::Answered},
        {"TheLastMembersResult", 0x1C, {ExchangeOutcome::Answered, ExchangeOutcome::Suppressed}, {3, 4}, ExchangeOutcome::Suppressed},
        {"TheFirstFailureEndsIt", 0x1C, {ExchangeOutcome::NoReply, ExchangeOutcome::Answered}, {3}, ExchangeOutcome::NoReply},
        {"ARefusedMemberEndsIt", 0x1C, {ExchangeOutcome::Answered, ExchangeOutcome::Refused}, {3, 4}, ExchangeOutcome::Refused},
        {"NoMembersSendNothing", 0x04, {}, {}, ExchangeOutcome::Suppressed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = std::make_unique<Shared>();
        s->Slot(kSlot).ParamImageStd.Dsp[350] = c.linkByte;
        std::vector<int16_t> visited;
        const SendResult r = EachLinkMember(*s, kSlot, Ch(2), LinkKind::Outputs, [&](ChannelId k) {
            const ExchangeOutcome answer = c.answers.at(visited.size());
            visited.push_back(k.Number());
            return SendResult{answer, {}};
        });
        EXPECT_EQ(visited, c.visited);
        EXPECT_EQ(r.Outcome, c.result);
    }
}

TEST(LinkMembersSlot, TheOutputGroupStartsAtTheFamilysFirstOutput) {
    auto s = std::make_unique<Shared>();
    const SlotId slot = *SlotId::Of(2);
    s->Slot(slot).DevType = 1;
    EXPECT_EQ(OutputGroupOf(*s, slot).First, 2);
    s->Slot(slot).DevType = 3;
    EXPECT_EQ(OutputGroupOf(*s, slot).First, 4);
    EXPECT_EQ(OutputGroupOf(*s, slot).Last, 6);
}

}  // namespace
}  // namespace sonvela
