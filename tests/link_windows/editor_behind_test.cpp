// Two editors open from the device list; a routine run for the editor behind (a gain send, an
// editor refresh) reaches that editor and its device only, whichever editor is in front. Headless
// backend, simulated devices over loopback TCP.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "../editor/fired_controls.h"
#include "commands/gain.h"
#include "device_list_fixture.h"
#include "editor/apply_image_view.h"
#include "editor/param_views.h"
#include "link/commands.h"
#include "../shell/channel_numbers.h"
#include "../editor/found_editor.h"

namespace sonvela {
namespace {

struct Pair {
    const char* name;
    int front;   // the type of slot 0, opened last
    int behind;  // the type of slot 1, opened first
};
const Pair kPairs[] = {{"standard", 0, 1}, {"860R", 3, 3}, {"standardBehind860R", 3, 2}, {"860RBehindStandard", 0, 3}};

void PrintTo(const Pair& p, std::ostream* os) { *os << p.name; }

constexpr size_t kGainByte0 = 4;  // channel 0's gain in the image, both families

class EditorBehind : public DeviceListFixture, public testing::WithParamInterface<Pair> {
protected:
    static constexpr int16_t kFront = 0;
    static constexpr int16_t kBehind = 1;

    // The user opens the editor of slot 1, then that of slot 0, which is then in front.
    void OpenBoth() {
        StartFound({GetParam().front, GetParam().behind});
        OpenBehindThenFront();
        for (auto& sim : sims) sim->ClearRequests();
    }

    uint8_t& GainByte(int16_t slot) {
        return S().Slots[slot].DevType == 3 ? S().Slots[slot].ParamImage860R.Dsp[kGainByte0] : S().Slots[slot].ParamImageStd.Dsp[kGainByte0];
    }

    std::vector<std::vector<uint8_t>> Sent(int16_t slot) { return sims[static_cast<size_t>(slot)]->Requests(); }

    // What the editor shows of channel 0's gain.
    struct Shown {
        int32_t slider;
        std::string text;
        bool operator==(const Shown&) const = default;
    };
    Shown GainShown(int16_t slot) {
        const EditorControls& c = Editor(slot).Ctl();
        return {c.GainSliders[0].Value(), c.GainText[0].Text()};
    }
};

TEST_P(EditorBehind, AGainSendForItChangesItsWindowAndDeviceOnly) {
    OpenBoth();
    const Shown frontBefore = GainShown(kFront);
    const uint8_t frontByte = GainByte(kFront);
    Editor(kBehind).Ctl().GainSliders[0].SetValue(45);
    EXPECT_TRUE(SendStripParam(S(), *SlotId::Of(kBehind), kGainParam, Ch(0)).Applied());

    // Slider value 45: byte 145 - 45 = 100, shown as 100 / 2 - 60 dB.
    EXPECT_EQ(GainShown(kBehind), (Shown{45, "-10"}));
    EXPECT_EQ(GainByte(kBehind), 100);
    const auto sent = Sent(kBehind);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 13u);
    EXPECT_EQ(sent[0][3], CmdSetGain);
    EXPECT_EQ(sent[0][4], 0);
    EXPECT_EQ(sent[0][11], 100);

    EXPECT_EQ(GainShown(kFront), frontBefore);
    EXPECT_EQ(GainByte(kFront), frontByte);
    EXPECT_TRUE(Sent(kFront).empty());
    EXPECT_EQ(S().CurDevice, SlotId::Of(kFront));
}

TEST_P(EditorBehind, ARefreshForItShowsItsImageInItsWindowOnly) {
    OpenBoth();
    const Shown frontBefore = GainShown(kFront);
    GainByte(kBehind) = 120;
    ApplyImageToEditor(test::EditorFamilyOf(S(), *SlotId::Of(kBehind)));
    // Byte 120: slider 145 - 120, text 120 / 2 - 60 dB.
    EXPECT_EQ(GainShown(kBehind), (Shown{25, "0"}));
    EXPECT_EQ(GainShown(kFront), frontBefore);
    EXPECT_TRUE(Sent(kBehind).empty());
    EXPECT_TRUE(Sent(kFront).empty());
    EXPECT_EQ(S().CurDevice, SlotId::Of(kFront));
}

INSTANTIATE_TEST_SUITE_P(Pairs, EditorBehind, testing::ValuesIn(kPairs),
                         [](const testing::TestParamInfo<Pair>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace sonvela
