// The member search of both families: which channels follow an edited channel, in what order.
#include "linking/link_members.h"

#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <vector>

#include "shell/state.h"

namespace sonvela {
namespace {

struct MembersCase {
    const char* name;
    int16_t type;
    bool inputsLinked;
    std::vector<int16_t> ticked;  // channels whose ChanLink is true
    int16_t edited;
    LinkKind kind;
    std::vector<int16_t> members;
};
void PrintTo(const MembersCase& c, std::ostream* os) { *os << c.name; }

class LinkMembersTest : public testing::TestWithParam<MembersCase> {};

TEST_P(LinkMembersTest, FindsTheOtherMembersInAscendingOrder) {
    const MembersCase& c = GetParam();
    auto s = std::make_unique<Shared>();
    s->Slots[7].DevType = c.type;
    s->Slots[7].InputsLinked = c.inputsLinked;
    for (int16_t ch : c.ticked) s->Slots[7].ChanLink[static_cast<size_t>(ch)] = true;
    // Another slot's flags never count.
    s->Slots[8].InputsLinked = true;
    s->Slots[8].ChanLink.fill(true);

    const LinkMembers found = FindLinkMembers(*s, 7, c.edited, c.kind);
    EXPECT_EQ(std::vector<int16_t>(found.begin(), found.end()), c.members);
}

const std::vector<int16_t> kNone;

INSTANTIATE_TEST_SUITE_P(
    Groups, LinkMembersTest,
    testing::Values(
        // Standard inputs: InputsLinked alone decides, whatever ChanLink of 0 and 1 hold.
        MembersCase{"InputsLinkedInL", 0, 1, {}, 0, LinkKind::Any, {1}},
        MembersCase{"InputsLinkedInR", 1, 1, {}, 1, LinkKind::Any, {0}},
        MembersCase{"InputsNotLinkedDespiteChanLink", 0, 0, {0, 1}, 0, LinkKind::Any, kNone},
        MembersCase{"InputsLinkedNeverReachOutputs", 0, 1, {2, 3, 4}, 0, LinkKind::Any, {1}},
        // Standard outputs.
        MembersCase{"LeftAndSubLeftReachesSub", 0, 0, {2, 4}, 2, LinkKind::Any, {4}},
        MembersCase{"LeftAndSubRightReachesNobody", 0, 0, {2, 4}, 3, LinkKind::Any, kNone},
        MembersCase{"AllOutputsRightReachesLeftThenSub", 0, 1, {2, 3, 4}, 3, LinkKind::Any, {2, 4}},
        MembersCase{"AllOutputsSubReachesLeftThenRight", 1, 0, {0, 1, 2, 3, 4}, 4, LinkKind::Any, {2, 3}},
        MembersCase{"StandardChannelFiveIsOutside", 0, 1, {2, 3, 4, 5}, 5, LinkKind::Any, kNone},
        MembersCase{"NegativeChannel", 0, 1, {2, 3, 4}, -1, LinkKind::Any, kNone},
        // Kinds.
        MembersCase{"InputLinkOnAnOutput", 0, 1, {2, 3, 4}, 2, LinkKind::Inputs, kNone},
        MembersCase{"OutputLinkOnAnInput", 0, 1, {2, 3, 4}, 0, LinkKind::Outputs, kNone},
        MembersCase{"OutputLinkOnAnOutput", 0, 1, {2, 3, 4}, 4, LinkKind::Outputs, {2, 3}},
        // 860R: four inputs and three outputs, ChanLink alone; InputsLinked plays no part.
        MembersCase{"R860In1LReachesIn2ROnly", 3, 0, {0, 3, 4, 5}, 0, LinkKind::Any, {3}},
        MembersCase{"R860RightReachesLeftOnly", 3, 0, {0, 3, 4, 5}, 5, LinkKind::Any, {4}},
        MembersCase{"R860SubReachesNothing", 3, 0, {0, 3, 4, 5}, 6, LinkKind::Any, kNone},
        MembersCase{"R860InputsLinkedIgnored", 3, 1, {}, 0, LinkKind::Any, kNone},
        MembersCase{"R860AllInputs", 3, 0, {0, 1, 2, 3}, 2, LinkKind::Inputs, {0, 1, 3}},
        MembersCase{"R860ChannelSevenIsOutside", 3, 0, {0, 1, 2, 3, 4, 5, 6}, 7, LinkKind::Any, kNone}),
    [](const testing::TestParamInfo<MembersCase>& info) { return std::string(info.param.name); });

TEST(LinkMembersSlot, ASlotOutsideTheDevicesHasNoMembers) {
    auto s = std::make_unique<Shared>();
    EXPECT_TRUE(FindLinkMembers(*s, 33, 0).empty());
    EXPECT_TRUE(FindLinkMembers(*s, -1, 2).empty());
}

TEST(LinkMembersSlot, TheOutputGroupStartsAtTheFamilysFirstOutput) {
    auto s = std::make_unique<Shared>();
    s->Slots[2].DevType = 1;
    EXPECT_EQ(OutputGroupOf(*s, 2).First, 2);
    s->Slots[2].DevType = 3;
    EXPECT_EQ(OutputGroupOf(*s, 2).First, 4);
    EXPECT_EQ(OutputGroupOf(*s, 2).Last, 6);
}

}  // namespace
}  // namespace sonvela
