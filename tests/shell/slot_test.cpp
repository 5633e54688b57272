// The device slot and channel that are valid by construction, and the editor caption built from a slot.
#include "shell/slot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "shell/device_types.h"
#include "shell/editor_caption.h"
#include "shell/state.h"

namespace sonvela {
namespace {

// Numbers a slot can be asked for: a device list row, a connection index or a
// value gone wrong. Only 0..32 name a slot; none is taken for slot 0 or 32.
TEST(SlotId, OnlyTheNumbers0To32NameASlot) {
    struct Case {
        int64_t n;
        bool slot;
    };
    const Case cases[] = {{0, true},     {1, true},      {16, true},     {32, true},
                          {33, false},   {-1, false},    {255, false},   {-255, false},
                          {32767, false}, {-32768, false}, {65536, false}, {std::numeric_limits<int64_t>::min(), false},
                          {std::numeric_limits<int64_t>::max(), false}};
    for (const Case& c : cases) {
        const std::optional<SlotId> id = SlotId::Of(c.n);
        EXPECT_EQ(id.has_value(), c.slot) << c.n;
        if (!id) continue;
        EXPECT_EQ(id->Number(), c.n);
        EXPECT_EQ(id->Index(), static_cast<std::size_t>(c.n));
    }
}

TEST(SlotId, SharedLooksUpTheSlotItNamesAndNoOther) {
    auto s = std::make_unique<Shared>();
    for (int16_t n : {0, 7, 32}) {
        const SlotId id = SlotId::Of(n).value();
        EXPECT_EQ(&s->Slot(id), &s->Slots[static_cast<std::size_t>(n)]) << n;
        s->Slot(id).DevName = "slot " + std::to_string(n);
    }
    EXPECT_EQ(s->Slots[0].DevName, "slot 0");
    EXPECT_EQ(s->Slots[7].DevName, "slot 7");
    EXPECT_EQ(s->Slots[32].DevName, "slot 32");
    EXPECT_TRUE(s->Slots[1].DevName.empty());
    EXPECT_TRUE(s->Slots[31].DevName.empty());
    EXPECT_TRUE(SlotId::Of(3) == SlotId::Of(3));
    EXPECT_TRUE(SlotId::Of(3) != SlotId::Of(4));
}

// A walk over every device (supervision, release, clearing the slots) goes through kAllSlots: each
// of the 33 slots once, 0 first and 32 last, so none is left connected or missed.
TEST(SlotId, AllSlotsNamesEverySlotOnceInOrder) {
    ASSERT_EQ(kAllSlots.size(), 33u);
    for (std::size_t i = 0; i < kAllSlots.size(); ++i) EXPECT_EQ(kAllSlots[i].Number(), static_cast<int16_t>(i));
}

// A channel number read from a file, a page or a device: only 0..6 name a channel; a standard
// model has the first five (two inputs, three outputs), the 860R all seven.
TEST(ChannelId, OnlyTheNumbers0To6NameAChannelAndEachFamilyHasItsOwn) {
    for (int64_t n : {-32768, -1, 7, 8, 255, 32767}) EXPECT_FALSE(ChannelId::Of(n).has_value()) << n;
    for (int64_t n = 0; n <= 6; ++n) {
        const std::optional<ChannelId> id = ChannelId::Of(n);
        ASSERT_TRUE(id.has_value()) << n;
        EXPECT_EQ(id->Number(), n);
        EXPECT_EQ(id->Index(), static_cast<std::size_t>(n));
        EXPECT_EQ(kAllChannels[static_cast<std::size_t>(n)], *id);
    }
    struct Case {
        const FamilyLayout* layout;
        std::size_t channels;
    };
    for (const Case& c : {Case{&kFamilyStd, 5}, Case{&kFamily860R, 7}}) {
        const auto channels = ChannelsOf(*c.layout);
        ASSERT_EQ(channels.size(), c.channels);
        for (std::size_t i = 0; i < channels.size(); ++i) EXPECT_EQ(channels[i].Number(), static_cast<int16_t>(i));
    }
}

// The caption of an editor: the medium, the model name with a blank on each side (so two blanks
// stand on each side of it) and what was loaded, a program or a preset file.
TEST(EditorCaption, MediumModelAndWhatWasLoaded) {
    struct Case {
        int16_t type;
        int16_t linkMode;
        const char* address;
        std::string_view loaded;
        const char* name;
        const char* caption;
    };
    const Case cases[] = {
        {0, 0, "", kProgramLoaded, "Factory Preset", "USB  TQ4-860  - program loaded: Factory Preset"},
        {1, 0, "", kProgramLoaded, "Hall A", "USB  TQ4-240  - program loaded: Hall A"},
        {2, 0, "", kFileLoaded, "b.254", "USB  TQ2-5400  - file loaded: b.254"},
        {3, 0, "", kFileLoaded, "r.86r", "USB  TQ4-860  - file loaded: r.86r"},
        {3, 1, "127.0.0.2", kProgramLoaded, "Stage", "IP:127.0.0.2  TQ4-860  - program loaded: Stage"},
        {0, 1, "127.0.0.3", kFileLoaded, "a.860", "IP:127.0.0.3  TQ4-860  - file loaded: a.860"},
        {2, 1, "127.0.0.4", kProgramLoaded, "", "IP:127.0.0.4  TQ2-5400  - program loaded: "},
    };
    auto s = std::make_unique<Shared>();
    for (const Case& c : cases) {
        s->Session.LinkMode = c.linkMode;
        s->Slots[5].DevType = c.type;
        s->Slots[5].LinkState.IpAddress = c.address;
        s->Slots[0].LinkState.IpAddress = "127.0.0.9";  // another slot's address is never taken
        EXPECT_EQ(EditorCaption(*s, SlotId::Of(5).value(), c.loaded, c.name), c.caption) << c.caption;
    }
}

}  // namespace
}  // namespace sonvela
