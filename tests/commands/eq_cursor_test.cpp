// The EQ cursor switch serves every device type.
#include <gtest/gtest.h>

#include <memory>

#include "commands/eq_page.h"
#include "shell/state.h"
#include "../shell/channel_numbers.h"

namespace sonvela {
namespace {

TEST(ToggleEqCursor, FlipsTheCursorOfTheGivenChannelOnly) {
    auto s = std::make_unique<Shared>();
    for (int16_t type : {0, 2, 3}) {
        s->Slots[7].DevType = type;
        auto& cursor = s->Slots[7].DevData.EqCursor;
        cursor = {};
        ToggleEqCursor(*s, *SlotId::Of(7), Ch(4));
        EXPECT_EQ(cursor[4], 1) << type;
        ToggleEqCursor(*s, *SlotId::Of(7), Ch(4));
        EXPECT_EQ(cursor[4], 0) << type;
        cursor[4] = 5;  // any other value counts as on
        ToggleEqCursor(*s, *SlotId::Of(7), Ch(4));
        EXPECT_EQ(cursor[4], 0) << type;
        for (size_t ch = 0; ch < cursor.size(); ++ch) {
            if (ch != 4) {
                EXPECT_EQ(cursor[ch], 0) << ch;
            }
        }
    }
}

TEST(ToggleEqCursor, AChannelOrSlotOutOfRangeChangesNothing) {
    auto s = std::make_unique<Shared>();
    EXPECT_FALSE(ChannelId::Of(8));  // a channel number out of range never reaches the switch
    EXPECT_FALSE(ChannelId::Of(-1));
    EXPECT_FALSE(SlotId::Of(40));  // a slot number out of range never reaches the switch
    for (int16_t v : s->Slots[1].DevData.EqCursor) EXPECT_EQ(v, 0);
}

}  // namespace
}  // namespace sonvela
