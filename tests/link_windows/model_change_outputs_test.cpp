// An output's speaker drive changed below the editor (a linked output, a channel copy) and the
// device-wide settings of a refresh reach the editor of their own slot only: a second open editor
// keeps what it showed and its device gets no request. Headless backend, simulated devices over
// loopback TCP, both editors opened from the device list.
#include <array>
#include <cstdint>
#include <ostream>
#include <string>

#include "../editor/fired_controls.h"
#include "../commands/model_values.h"
#include "commands/channel_copy.h"
#include "device_list_fixture.h"
#include "editor/apply_image_view.h"
#include "editor/editor_family.h"
#include "editor/output_senders_view.h"
#include "editor/param_views.h"
#include "linking/links.h"
#include "shell/editor_constants.h"
#include "../shell/channel_numbers.h"
#include "../editor/found_editor.h"

namespace sonvela {
namespace {

struct Kind {
    const char* name;
    int type;
    int16_t firstOutput;  // outputs firstOutput .. firstOutput + 2: Left, Right, Sub
};
const Kind kKinds[] = {{"standard", 0, 2}, {"860R", 3, 4}};

void PrintTo(const Kind& k, std::ostream* os) { *os << k.name; }

// ComboVoltage's items.
constexpr int32_t k100V = 0;  // "16 Ohm - 100V"
constexpr int32_t k70V = 1;   // "4-8 Ohm - 70V"

class ModelChangeOutputsTest : public DeviceListFixture, public testing::WithParamInterface<Kind> {
protected:
    static constexpr int16_t kFront = 0;
    static constexpr int16_t kBehind = 1;

    // Two devices of the family, both editors open; the user works in the front one.
    void OpenBoth() {
        StartFound({GetParam().type, GetParam().type});
        OpenBehindThenFront();
        // All three outputs on 100 V as the user picks them in the front editor.
        PickDrives({k100V, k100V, k100V});
        ASSERT_TRUE(SendStripParam(S(), *SlotId::Of(kFront), kSpeakerDriveParam, Ch(Output(0))).Applied());
        behindBefore_ = Drives(kBehind);
        for (auto& sim : sims) sim->ClearRequests();
    }

    // The front editor's drive combos set as the user leaves them, by code: its handlers do not run.
    void PickDrives(const std::array<int32_t, 3>& items) {
        for (int16_t o = 0; o < 3; ++o) Editor(kFront).Ctl().ComboVoltage[o].SetListIndex(items[static_cast<size_t>(o)]);
    }

    std::array<int32_t, 3> Drives(int16_t slot) {
        const auto& combos = Editor(slot).Ctl().ComboVoltage;
        return {combos[0].ListIndex(), combos[1].ListIndex(), combos[2].ListIndex()};
    }

    int16_t Output(int16_t o) const { return static_cast<int16_t>(GetParam().firstOutput + o); }

    void ExpectBehindUntouched() {
        EXPECT_EQ(Drives(kBehind), behindBefore_);
        EXPECT_TRUE(sims[kBehind]->Requests().empty());
    }

    std::array<int32_t, 3> behindBefore_{};
};

TEST_P(ModelChangeOutputsTest, ALinkedOutputsDriveReachesItsOwnEditorOnly) {
    OpenBoth();
    KeepChannelLinked(S(), *SlotId::Of(kFront), Output(0), true);
    KeepChannelLinked(S(), *SlotId::Of(kFront), Output(1), true);
    PickDrives({k70V, k100V, k100V});
    ASSERT_TRUE(SendStripParam(S(), *SlotId::Of(kFront), kSpeakerDriveParam, Ch(Output(0))).Applied());

    ASSERT_TRUE(LinkSpeakerDrive(S(), *SlotId::Of(kFront), 0).Applied());

    // Right follows Left; Sub, outside the link, keeps its own.
    EXPECT_EQ(Drives(kFront), (std::array<int32_t, 3>{k70V, k70V, k100V}));
    ExpectBehindUntouched();
}

TEST_P(ModelChangeOutputsTest, AChannelCopysDriveReachesItsOwnEditorOnly) {
    OpenBoth();
    PickDrives({k100V, k100V, k70V});
    ASSERT_TRUE(SendStripParam(S(), *SlotId::Of(kFront), kSpeakerDriveParam, Ch(Output(0))).Applied());

    ASSERT_TRUE(CopyOutputChannel(S(), *SlotId::Of(kFront), Ch(Output(2)), Ch(Output(0)), test::PageTab(S(), *SlotId::Of(kFront))).Applied());

    EXPECT_EQ(Drives(kFront), (std::array<int32_t, 3>{k70V, k100V, k70V}));
    ExpectBehindUntouched();
}

TEST_P(ModelChangeOutputsTest, ARefreshShowsTheDeviceWideSettingsOnItsOwnEditorOnly) {
    OpenBoth();
    const EditorControls& behind = Editor(kBehind).Ctl();
    // Both devices came up with another LED mode and without sleep mode.
    ASSERT_FALSE(behind.OptionMeterMode[0].Value());
    ASSERT_EQ(behind.CheckSleepMode.Value(), 0);
    KeepValue(S(), *SlotId::Of(kFront), kLedModeParam, 0);  // "L/R only Inputs"
    KeepValue(S(), *SlotId::Of(kFront), kSleepModeParam, 1);
    const FamilyLayout& L = GetParam().type == 3 ? kFamily860R : kFamilyStd;
    const auto at = static_cast<size_t>(L.voltageByte);
    uint8_t& drive = GetParam().type == 3 ? S().Slots[kFront].ParamImage860R.Dsp.at(at) : S().Slots[kFront].ParamImageStd.Dsp.at(at);
    drive = 16 + 4;  // Right and Sub on 70 V

    ApplyImageToEditor(test::EditorFamilyOf(S(), *SlotId::Of(kFront)));

    const EditorControls& front = Editor(kFront).Ctl();
    EXPECT_TRUE(front.OptionMeterMode[0].Value());
    EXPECT_EQ(front.OptionMeterMode[0].ForeColor(), kEdOn);
    EXPECT_EQ(front.CheckSleepMode.Value(), 1);
    EXPECT_EQ(Drives(kFront), (std::array<int32_t, 3>{k100V, k70V, k70V}));
    ExpectBehindUntouched();
    EXPECT_FALSE(behind.OptionMeterMode[0].Value());
    EXPECT_EQ(behind.CheckSleepMode.Value(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ModelChangeOutputsTest, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<Kind>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace sonvela
