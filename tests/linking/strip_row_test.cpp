// A further strip parameter is its row: a row of data alone (its command code, what its frame
// names, its place and shape in the family's layout) is kept, sent and linked by the bodies every
// strip row shares, against the simulated device. The row here is the test's own: a channel's whole
// EQ switched off as a flag of the EQ bypass byte, which the simulator keeps under its own command.
#include <gtest/gtest.h>

#include <vector>

#include "../commands/model_values.h"
#include "../commands/slot_fixture.h"
#include "commands/family.h"
#include "commands/params.h"
#include "link/commands.h"
#include "linking/links.h"
#include "shell/tables.h"
#include "../shell/channel_numbers.h"

namespace sonvela {
namespace {

using testing_support::Bytes;
using testing_support::Frame;

constexpr ChannelParam kEqOffRow{
    .name = "EqOff", .part = ModelPart::StripParam, .link = ParamLink::ChannelGroup, .copied = true, .outputsOnly = false,
    .scale = nullptr, .held = [](const Family&, ChannelId, ParamValue v) -> ParamValue { return v != 0 ? 1 : 0; },
    .code = CmdSetEqBypass,
    .place = {.shape = ParamShape::ChannelBit, .byte = &FamilyLayout::eqBypassByte}};

class StripRowTest : public testing_support::SlotFixture {
protected:
    void SetUp() override {
        Open(0);
        Img().Dsp[EqBypassByteStd] = 0;
        sim_->WithDevice([](devsim::Device& d) { d.WorkMem()[EqBypassByteStd] = 0; });
    }
    uint8_t DeviceEqBypass() {
        return sim_->WithDevice([](devsim::Device& d) { return d.WorkMem()[EqBypassByteStd]; });
    }
};

// Stored, the value is held and kept in the channel's bit and nothing goes out; set, the device
// takes the flag first and the model then; linked, each member of the output group takes it in a
// frame of its own.
TEST_F(StripRowTest, ARowOfDataAloneIsKeptSentAndLinked) {
    const Family fam = FamilyOf(S(), kSlot);

    StoreParam(fam, kEqOffRow, Ch(1), 7);
    EXPECT_EQ(Img().Dsp[EqBypassByteStd], 0b00010);
    EXPECT_EQ(ValueOf(fam, kEqOffRow, Ch(1)), 1);
    EXPECT_TRUE(Sent().empty());

    EXPECT_TRUE(SetParam(fam, kEqOffRow, Ch(3), 1).Applied());
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Frame(CmdSetEqBypass, {3, 0, 0, 0, 0, 0, 0, 1})}));
    EXPECT_EQ(Img().Dsp[EqBypassByteStd], 0b01010);
    EXPECT_EQ(DeviceEqBypass(), 0b01000);

    for (int16_t ch : {2, 3, 4}) KeepChannelLinked(S(), kSlot, ch, true);
    ClearSent();
    EXPECT_TRUE(LinkParam(S(), kSlot, kEqOffRow, Ch(3)).Applied());
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Frame(CmdSetEqBypass, {2, 0, 0, 0, 0, 0, 0, 1}),
                                          Frame(CmdSetEqBypass, {4, 0, 0, 0, 0, 0, 0, 1})}));
    EXPECT_EQ(Img().Dsp[EqBypassByteStd], 0b11110);
    EXPECT_EQ(DeviceEqBypass(), 0b11100);
}

}  // namespace
}  // namespace sonvela
