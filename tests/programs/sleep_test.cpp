// The sleep-mode dialog, opened directly (the editors keep its button hidden).
#include <gtest/gtest.h>

#include "link/commands.h"
#include "programs/dialogs.h"
#include "programs/frm_sleep_edit.h"
#include "programs_fixture.h"

namespace sonvela {
namespace {

using testing_support::Cmd;

class SleepTest : public testing_support::ProgramsFixture {
protected:
    // Runs the script while the dialog is open and then closes it, so a script must leave the form
    // loaded. With an empty script just the opening is exercised.
    void Edit(std::function<void(FrmSleepEdit&)> script) {
        Run<FrmSleepEdit>(ShowFrmSleepEdit, [script](FrmSleepEdit& f) {
            script(f);
            f.Rt().UserCloseForm(f);
        });
    }
};

TEST_F(SleepTest, OpeningSendsEveryGroupWithTheSlotsBytes) {
    Open(0);
    Edit([](FrmSleepEdit& f) {
        for (int16_t g = 0; g < 5; ++g) {
            // The sliders run against the bytes: a slider shows its maximum minus the byte. The
            // maximum is 127 for the first of each group of three and 255 for the other two, so
            // bytes of 0 put them at 127, 255 and 255.
            EXPECT_EQ(f.SleepSliders[static_cast<int16_t>(3 * g)].Value(), 127);
            EXPECT_EQ(f.SleepSliders[static_cast<int16_t>(3 * g + 1)].Value(), 255);
            EXPECT_EQ(f.SleepSliders[static_cast<int16_t>(3 * g + 2)].Value(), 255);
            EXPECT_EQ(f.ByteTexts[static_cast<int16_t>(3 * g)].Text(), "0");
        }
        EXPECT_EQ(f.GroupFrames[0].Caption(), "Time:0 ms");
        EXPECT_EQ(f.GroupFrames[1].Caption(), "Attack Time");
    });
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 5u);
    for (uint8_t g = 0; g < 5; ++g) EXPECT_EQ(sent[g], Cmd(CmdSetSleepGroup, {g}));
}

TEST_F(SleepTest, MovingASliderSendsItsGroup) {
    const struct {
        const char* what;
        std::array<uint8_t, 15> loaded;
        // All moves of a row stay within one group, because the checks below take the group from
        // the first move: slider 4 gives 4 / 3 = 1. Its byte becomes 255 - 55 = 200, shown in
        // hexadecimal as C8.
        std::vector<std::pair<int16_t, int32_t>> moves;  // slider, value
        std::array<uint8_t, 3> group;                    // bytes of the moved group
        std::array<const char*, 3> hex;
        // The time follows group 0 with its three bytes taken as one number, high byte first.
        // Bytes 1, 0, 0 are 65536 and show 614,07; bytes 127, 255, 255 are 8388607, about 128
        // times as much, and show 78601.24. The last row also checks the decimal comma.
        const char* time;                                // GroupFrames(0) afterwards
        int comma;
    } cases[] = {
        {"Slider1(4) to 55", {}, {{4, 55}}, {0, 200, 0}, {"0", "C8", "0"}, "Time:0 ms", 0},
        {"group 0 at 127, 255, 255", {5, 6, 7}, {{0, 127}, {1, 255}, {2, 255}}, {0, 0, 0}, {"0", "0", "0"}, "Time:0 ms", 0},
        {"group 0 at 0, 0, 0", {}, {{0, 0}, {1, 0}, {2, 0}}, {127, 255, 255}, {"7F", "FF", "FF"}, "Time:78601.24 ms", 0},
        {"group 0 at 126, 255, 255", {}, {{0, 126}}, {1, 0, 0}, {"1", "0", "0"}, "Time:614,07 ms", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(0);
        S().Slots[kSlot].SleepCfg = c.loaded;
        S().DecimalIsComma = c.comma;
        Edit([&](FrmSleepEdit& f) {
            // Drops the requests of the opening, so that what remains is one request for each
            // move.
            Sim().ClearRequests();
            for (const auto& [slider, value] : c.moves) f.Rt().UserSliderSet(f.SleepSliders[slider], value);
            const auto g = static_cast<uint8_t>(c.moves.front().first / 3);
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(S().Slots[kSlot].SleepCfg[3u * g + k], c.group[static_cast<std::size_t>(k)]);
                EXPECT_EQ(f.ByteTexts[static_cast<int16_t>(3 * g + k)].Text(), c.hex[static_cast<std::size_t>(k)]);
            }
            EXPECT_EQ(f.GroupFrames[0].Caption(), c.time);
            ASSERT_EQ(Sent().size(), c.moves.size());
            // A move sends all three bytes of its group and not only the changed one, so the last
            // request carries the group's final state.
            EXPECT_EQ(Sent().back(), Cmd(CmdSetSleepGroup, {g, 0, 0, 0, 0, c.group[0], c.group[1], c.group[2]}));
        });
    }
}

TEST_F(SleepTest, TwoSlotsEachSendTheirOwnValues) {
    Open(0);
    constexpr int16_t kOther = 9;
    OpenSlot(kOther, 0, testing_support::Medium::Tcp);
    for (uint8_t i = 0; i < 15; ++i) {
        S().Slots[kSlot].SleepCfg[i] = i;
        S().Slots[kOther].SleepCfg[i] = static_cast<uint8_t>(100 + i);
    }
    Sim(1).ClearRequests();
    for (int16_t slot : {kSlot, kOther}) {
        // Selects the slot for which the next dialog is opened.
        dialogSlot_ = slot;
        Edit([](FrmSleepEdit&) {});
    }
    for (std::size_t sim = 0; sim < 2; ++sim) {
        // The two slots hold values 100 apart, so a byte sent to the wrong device would be
        // noticed. Group 4 of the second slot, for example, carries 112, 113 and 114.
        const uint8_t first = sim == 0 ? 0 : 100;
        const auto sent = Sent(sim);
        ASSERT_EQ(sent.size(), 5u);
        for (uint8_t g = 0; g < 5; ++g) {
            const auto b = static_cast<uint8_t>(first + 3 * g);
            EXPECT_EQ(sent[g], Cmd(CmdSetSleepGroup, {g, 0, 0, 0, 0, b, static_cast<uint8_t>(b + 1), static_cast<uint8_t>(b + 2)}));
        }
    }
}

// A move the device does not take springs back, while the editor stays open: the group's bytes,
// its slider and its text show what the device holds.
TEST_F(SleepTest, AMoveTheDeviceDidNotTakeSpringsBack) {
    const struct {
        const char* what;
        // Run after the slot is opened and its bytes are set, so that the loss meets a slot that
        // was in order.
        std::function<void()> lose;  // before the dialog opens
        std::size_t sent;            // requests that reached the simulator
    } cases[] = {
        // As link supervision leaves a slot it lost: the editor open.
        {"slot not connected", [this] { S().Slots[kSlot].LinkState.Connected = false; }, 0},
        {"silent after the opening, off-line handling disarmed",
         [this] {
             S().OfflineOnError = false;
             // Five answers let the opening send its five groups. The sixth request is the move,
             // which reaches the simulator but gets no reply.
             Sim().FallSilentAfter(5, devsim::Failure::DropConnection);
         },
         6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(0);
        S().Slots[kSlot].SleepCfg = {1, 2, 3, 10, 20, 30};
        c.lose();
        Edit([&](FrmSleepEdit& f) {
            EXPECT_EQ(f.SleepSliders[4].Value(), 235);
            f.Rt().UserSliderSet(f.SleepSliders[4], 55);
            // Byte 20 puts the slider at 255 - 20 = 235 and its text at hexadecimal 14. After the
            // refused move to 55 the slider, the text and the stored bytes must agree on that
            // again.
            EXPECT_EQ(f.SleepSliders[4].Value(), 235);
            EXPECT_EQ(f.ByteTexts[4].Text(), "14");
            EXPECT_EQ((std::array<uint8_t, 3>{S().Slots[kSlot].SleepCfg[3], S().Slots[kSlot].SleepCfg[4], S().Slots[kSlot].SleepCfg[5]}),
                      (std::array<uint8_t, 3>{10, 20, 30}));
            EXPECT_TRUE(f.Loaded());
        });
        EXPECT_EQ(Sent().size(), c.sent);
        EXPECT_TRUE(EditorLoaded());
        EXPECT_TRUE(hb_.MessageBoxes().empty());
    }
}

TEST_F(SleepTest, ALostDeviceEndsTheDialog) {
    Open(0);
    // Not even the first group is answered. The opening has to stop after that one request instead
    // of trying the other four.
    Sim().FallSilentAfter(0, devsim::Failure::DropConnection);
    // Called directly and not through Edit, whose script and closing click need a form that is
    // still open.
    ShowFrmSleepEdit(rt_, S(), SlotId::Of(kSlot).value());  // closes itself during its opening
    EXPECT_EQ(Sent().size(), 1u);
    // OfflineOnError is not cleared here, unlike in the test before, and the lost device closes
    // the editor along with the dialog.
    EXPECT_FALSE(EditorLoaded());
    EXPECT_TRUE(hb_.Errors().empty());
}

}  // namespace
}  // namespace sonvela
