// The 860R editor's input-source mixer, output routing cells, digital input and noise generator,
// driven through the runtime's user-input entry points against a simulated 860R.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "../editor/fired_controls.h"
#include "commands/routing.h"
#include "editor/editor_window.h"
#include "editor/routing_view.h"
#include "editor_std/std_editor_window.h"
#include "editor_860r_fixture.h"
#include "shell/factory_images.h"
#include "shell/state.h"
#include "shell/tables.h"
#include "ui/runtime.h"

namespace sonvela {
namespace {

using testing_support::Bytes;

// Plays a person's clicks, drags and typing on the mixer, routing, digital input and noise
// generator controls, then compares three things: the image byte, what the controls show and the
// frames sent. A mixer or routing cell is one byte, 128 for on plus a level code of 0 to 30, which
// is the level in dB plus 30; -10 dB switched on is 148. OpenMixerOn has to come first in a test,
// because it fills the image before the window opens and then clears the frames sent. An edit of
// one cell sends its whole group of four.
constexpr int16_t kTabLeft = 4;
// Sixteen cell bytes start here, four to a row, so cell 6 is row 1, position 2.
constexpr size_t kMixerAt = 608;
constexpr uint8_t kCmdRouting = 8, kCmdInputSource = 28, kCmdNoise = 29, kCmdDigitalInput = 36;

// A frame of four cell bytes (p5..p8) for channel or row p1.
Bytes Frame(uint8_t cmd, uint8_t p1, std::array<uint8_t, 4> p5to8) {
    return testing_support::Frame(cmd, {p1, 0, 0, 0, p5to8[0], p5to8[1], p5to8[2], p5to8[3]});
}

class Mixer860R : public testing_support::Editor860RFixture {
protected:
    // The editor on `tab` with the factory mixer, a generator that is off and whatever `prepare`
    // changes; nothing sent yet.
    void OpenMixerOn(int16_t tab, const std::function<void(Shared&)>& prepare = {}) {
        // The image is filled before the window shows it, so the controls start out in step with
        // it. The test's own changes come last and can override the defaults set here.
        Open(true, [&](Shared& s) {
            auto& data = s.Slot(kSlot).ParamImage860R.Data;
            std::copy(DefaultMixer860R().begin(), DefaultMixer860R().end(), data.begin() + kMixerAt);
            // The generator's switch. While it is on, no mixer line is drawn, so tests that look
            // at the lines need it off.
            data[34] = 0;
            if (prepare) prepare(s);
        });
        ShowTab(tab);
        // Cleared after the tab change, so that Sent() holds just the frames of the edit under
        // test.
        ClearSent();
    }
    // A reference into the live image: read it after an edit to see the new value, and copy it
    // first if the old one is needed.
    uint8_t& Cell(int idx) { return Img().Data[kMixerAt + static_cast<size_t>(idx)]; }
    // CmdSetInputSource with the row of cell idx as the image holds it.
    Bytes MixerRow(int idx) {
        const int r = idx / 4;
        return Frame(kCmdInputSource, static_cast<uint8_t>(r),
                     {Cell(4 * r), Cell(4 * r + 1), Cell(4 * r + 2), Cell(4 * r + 3)});
    }
    // Routing cell i of the Left output in the image.
    uint8_t& LeftCell(int i) { return Img().Dsp[static_cast<size_t>(OutBase860R[0] + i)]; }
    // Built from the image at the moment of the call, so call it after the edit. It shows that
    // frame and image agree; whether the cell itself is right needs its own check.
    Bytes LeftRouting() { return Frame(kCmdRouting, 4, {LeftCell(0), LeftCell(1), LeftCell(2), LeftCell(3)}); }
    const std::vector<ui::MessageBoxRecord>& Boxes() { return hb_.MessageBoxes(); }
};

// ---- Mixer cells ----------------------------------------------------------------------------------

TEST_F(Mixer860R, ASwitchClickTurnsTheSourceOnAndSendsItsRow) {
    OpenMixerOn(kTabLevels);
    ASSERT_EQ(Cell(6), 30);
    rt_.UserClick(F().ImgCheckRoutIn[6]);
    // 128 + 30: the switch adds the on flag and leaves the level code at 30, which is 0 dB.
    EXPECT_EQ(Cell(6), 158);
    EXPECT_EQ(F().ImgCheckRoutIn[6].Picture(), F().ImgRoutOn.Picture());
    EXPECT_TRUE(F().MixerLines[6].Visible());
    // The frame names row 1 (6 / 4) and carries all four of its cells. The first 158 is cell 5,
    // which the factory mixer already has on.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{Frame(kCmdInputSource, 1, {30, 158, 158, 30})}));
}

TEST_F(Mixer860R, ACellSwitchedOffAndOnKeepsItsLevelAndDrawsNoLineWhileTheGeneratorRuns) {
    struct Case {
        const char* name;
        bool generator;
    };
    OpenMixerOn(kTabLevels);
    // Level code 23 (30 - 7), different from the 30 of its neighbours, so a level reset by the
    // switch would show.
    Type(F().TextRoutIn[5], "-7");
    for (const Case& c : {Case{"generator off", false}, Case{"generator on", true}}) {
        SCOPED_TRACE(c.name);
        // Clicks the generator only when its state differs from the case's, and does so before
        // ClearSent, so its own frame is not counted.
        if ((F().CheckNoiseGenEn.Value() == 1) != c.generator) rt_.UserClick(F().CheckNoiseGenEn);
        ClearSent();
        rt_.UserClick(F().ImgCheckRoutIn[5]);
        EXPECT_EQ(Cell(5), 23);
        EXPECT_EQ(F().ImgCheckRoutIn[5].Picture(), F().ImgRoutOff.Picture());
        EXPECT_FALSE(F().MixerLines[5].Visible());
        rt_.UserClick(F().ImgCheckRoutIn[5]);
        EXPECT_EQ(Cell(5), 128 + 23);
        EXPECT_EQ(F().TextRoutIn[5].Text(), "-7");
        EXPECT_EQ(F().ImgCheckRoutIn[5].Picture(), F().ImgRoutOn.Picture());
        // The cell is on again in both cases, but its line stays hidden while the generator runs.
        EXPECT_EQ(F().MixerLines[5].Visible(), !c.generator);
        EXPECT_EQ(Sent(), (std::vector<Bytes>{Frame(kCmdInputSource, 1, {30, 23, 30, 30}),
                                              Frame(kCmdInputSource, 1, {30, 128 + 23, 30, 30})}));
    }
}

// A move is compared with the pointer's last height, not with the press. In the case "up, then
// down from where it was", 90 steps from 10 to 9; 95 is still above the press at 100 but below 90,
// so it steps back to 10.
TEST_F(Mixer860R, EachMoveOfALevelDragIsOneStepWhateverTheDistance) {
    struct Case {
        const char* name;
        const char* level;          // typed before the drag
        std::vector<double> moves;  // pointer heights after a press at 100
        int32_t stepAfter;          // -dB
    };
    const std::vector<Case> cases = {
        {"one twip up", "-10", {99}, 9},
        {"far up in one move", "-10", {-5000}, 9},
        {"far down in one move", "-10", {100000}, 11},
        {"three moves up", "-10", {99, 98, 97}, 7},
        {"up, then down from where it was", "-10", {90, 95}, 10},
        {"sideways only", "-10", {100}, 10},
        {"up at 0 dB", "0", {50, 20}, 0},
        {"down at -30 dB", "-30", {150, 200}, 30},
    };
    OpenMixerOn(kTabLevels);
    ui::TextBox& box = F().TextRoutIn[5];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one box, so each types its own starting level; the frame this sends is
        // then cleared.
        Type(box, c.level);
        ClearSent();
        rt_.UserMouseDown(box, ui::kLeftButton, 0, 100, 100);
        // One frame per step taken, each with the level of that step.
        std::vector<Bytes> expected;
        // The slider holds the level as -dB, 0 to 30, so louder means a smaller step.
        int32_t step = F().SliderRoutIn[5].Value();
        double y0 = 100;
        for (const double y : c.moves) {
            rt_.UserMouseMove(box, ui::kLeftButton, 0, 100, y);
            // Up is one step louder, down one quieter, held within 0 to 30. From 0 another move up
            // stays at 0.
            const int32_t next = std::clamp(y < y0 ? step - 1 : y > y0 ? step + 1 : step, 0, 30);
            y0 = y;
            // No frame is due when the step stays put, as at either end or on a sideways move.
            if (next == step) continue;
            step = next;
            // Step 9 gives 128 + 30 - 9 = 149: the cell is on at -9 dB.
            expected.push_back(Frame(kCmdInputSource, 1, {30, static_cast<uint8_t>(128 + 30 - step), 30, 30}));
        }
        rt_.UserMouseUp(box, ui::kLeftButton, 0, 100, c.moves.back());
        EXPECT_FALSE(F().Drag().Dragging);
        EXPECT_EQ(F().SliderRoutIn[5].Value(), c.stepAfter);
        EXPECT_EQ(box.Text(), std::to_string(-c.stepAfter));
        EXPECT_EQ(Cell(5), 128 + 30 - c.stepAfter);
        EXPECT_EQ(Sent(), expected);
    }
}

TEST_F(Mixer860R, ALevelDragEndsWithTheButtonOrTheCapture) {
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    // The endings look up the window when they run, since it is opened only after this list is
    // built.
    const std::vector<Case> cases = {
        {"mouse-up", [this] { rt_.UserMouseUp(F().TextRoutIn[5], ui::kLeftButton, 0, 100, 100); }},
        {"capture lost", [this] { rt_.UserCancelCapture(); }},
        {"move without the button", [this] { rt_.UserMouseMove(F().TextRoutIn[5], 0, 0, 100, 50); }},
    };
    OpenMixerOn(kTabLevels);
    Type(F().TextRoutIn[5], "-10");
    ClearSent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt_.UserMouseDown(F().TextRoutIn[5], ui::kLeftButton, 0, 100, 100);
        ASSERT_TRUE(F().Drag().Dragging);
        c.end();
        // A lost capture raises nothing: the next move finds the drag lost and ends it.
        rt_.UserMouseMove(F().TextRoutIn[5], ui::kLeftButton, 0, 100, 20);
        EXPECT_FALSE(F().Drag().Dragging);
        // The move to 20 lies above the press and would have stepped the level to 9 had the drag
        // still been alive.
        EXPECT_EQ(F().SliderRoutIn[5].Value(), 10);
        EXPECT_TRUE(Sent().empty());
        // Two of the endings leave the button down, so it is released here and the next case
        // begins with a fresh press.
        rt_.UserMouseUp(F().TextRoutIn[5], ui::kLeftButton, 0, 100, 20);
    }
}

TEST_F(Mixer860R, ClosingTheWindowEndsALevelDrag) {
    OpenMixerOn(kTabLevels);
    rt_.UserMouseDown(F().TextRoutIn[5], ui::kLeftButton, 0, 100, 100);
    ASSERT_TRUE(F().Drag().Dragging);
    rt_.UserCloseForm(F());
    ASSERT_FALSE(F().Loaded());
    // The window object outlives its closing, so its drag state can still be read once it is no
    // longer loaded.
    EXPECT_FALSE(F().Drag().Dragging);
}

// ---- Typed levels: mixer and routing cells alike ---------------------------------------------------

struct TypedLevel {
    const char* typed;
    const char* shown;
    uint8_t code;  // level + 30
};
const std::vector<TypedLevel> kTypedLevels = {
    {"5", "0", 30},       {"-45", "-30", 0},    {"-10", "-10", 20}, {"-10.5", "-11", 19},
    {"-12.5", "-13", 17}, {"-12.4", "-12", 18}, {"-12,4", "-12", 18},
};

TEST_F(Mixer860R, EnterInAMixerCellSnapsTheLevelAndSendsTheRow) {
    OpenMixerOn(kTabLevels);
    for (const TypedLevel& c : kTypedLevels) {
        SCOPED_TRACE(c.typed);
        ClearSent();
        Type(F().TextRoutIn[5], c.typed);
        EXPECT_EQ(F().TextRoutIn[5].Text(), c.shown);
        // The slider runs against the code: -10 dB is code 20 and slider step 10.
        EXPECT_EQ(F().SliderRoutIn[5].Value(), 30 - c.code);
        // One frame is due even when the level ends up where it was: "5" snaps to the 0 dB that
        // the factory cell already has.
        EXPECT_EQ(Sent(), (std::vector<Bytes>{Frame(kCmdInputSource, 1, {30, static_cast<uint8_t>(128 + c.code), 30, 30})}));
    }
}

TEST_F(Mixer860R, EnterInARoutingCellSnapsTheLevelAndSendsTheOutput) {
    // Sets just the on flag of the second cell and keeps its level, so the bytes expected below
    // start from 128.
    OpenMixerOn(kTabLeft, [](Shared& s) { s.Slot(kSlot).ParamImage860R.Dsp[static_cast<size_t>(OutBase860R[0] + 1)] |= 128; });
    ASSERT_EQ(F().CheckRoutOut[1].Value(), 1);
    for (const TypedLevel& c : kTypedLevels) {
        SCOPED_TRACE(c.typed);
        ClearSent();
        Type(F().TextRoutOut[1], c.typed);
        EXPECT_EQ(F().TextRoutOut[1].Text(), c.shown);
        // Unlike the mixer's slider, this spinner holds the level code itself, so a larger value
        // is louder.
        EXPECT_EQ(F().UpDownRoutOut[1].Value(), c.code);
        EXPECT_EQ(LeftCell(1), 128 + c.code);
        const std::vector<Bytes> sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], LeftRouting());
        // LeftRouting() is read from the same image as the frame, so the channel and the cell are
        // also checked against fixed values.
        EXPECT_EQ(sent[0][4], 0x04);
        EXPECT_EQ(sent[0][9], 128 + c.code);  // p6: In1R
    }
}

TEST_F(Mixer860R, TextThatIsNoNumberChangesNoCell) {
    struct Case {
        const char* name;
        int16_t tab;
        ui::TextBox& (*box)(Editor860RWindow&);
    };
    const std::vector<Case> cases = {
        {"mixer", kTabLevels, [](Editor860RWindow& f) -> ui::TextBox& { return f.TextRoutIn[5]; }},
        {"routing", kTabLeft, [](Editor860RWindow& f) -> ui::TextBox& { return f.TextRoutOut[1]; }},
    };
    OpenMixerOn(kTabLevels);
    for (const Case& c : cases) {
        ShowTab(c.tab);
        for (const char* typed : {"-", "x"}) {
            SCOPED_TRACE(std::string(c.name) + " \"" + typed + "\"");
            ClearSent();
            const size_t boxes = Boxes().size();
            // A full copy, so that a change to any byte of either part of the image is noticed,
            // not just one to the edited cell.
            const Image860RRec before = Img();
            Type(c.box(F()), typed);
            ASSERT_GT(Boxes().size(), boxes);
            EXPECT_EQ(Boxes().back().text, "  Incorrect value");
            EXPECT_EQ(Boxes().back().title, "Warning");
            // The rejected text stays in the box with a question mark at its end, and the next
            // case types over it.
            EXPECT_EQ(c.box(F()).Text().back(), '?');
            EXPECT_TRUE(Img().Data == before.Data && Img().Dsp == before.Dsp);
            EXPECT_TRUE(Sent().empty());
        }
    }
}

// A cell switched by a person that the device never took stays as the device has it, in the model
// and on the controls.
TEST_F(Mixer860R, ACellSwitchTheDeviceDidNotTakeLeavesTheCellAsItWas) {
    struct Case {
        const char* name;
        int16_t tab;
        std::function<SendResult()> edit;
        std::function<uint8_t()> cell;
        // True if any of the controls still shows the cell as on, so after a failure they must all
        // have gone back.
        std::function<bool()> shownOn;
    };
    const std::vector<Case> cases = {
        {"mixer cell", kTabLevels, [this] { return ToggleMixerCell(S(), kSlot, 6); }, [this] { return Cell(6); },
         [this] { return F().ImgCheckRoutIn[6].Picture() == F().ImgRoutOn.Picture() || F().MixerLines[6].Visible(); }},
        {"routing cell", kTabLeft,
         [this] {
             // Ticks the box as a person would have before the send; the failed send then has to
             // untick it.
             F().CheckRoutOut[1].SetValue(1);
             return SendOutputRouting(S(), kSlot, 1);
         },
         [this] { return LeftCell(1); }, [this] { return F().CheckRoutOut[1].Value() != 0 || F().LineRoutOut[1].Visible(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened anew for each case, since the one before ends with the connection dropped. The
        // routing cell gets 20, which is -10 dB and off.
        OpenMixerOn(c.tab, [](Shared& s) { s.Slot(kSlot).ParamImage860R.Dsp[static_cast<size_t>(OutBase860R[0] + 1)] = 20; });
        const uint8_t before = c.cell();
        // The cell must start off in image and on screen, otherwise finding it off afterwards
        // would say nothing.
        ASSERT_FALSE(RoutingCellOn(before));
        ASSERT_FALSE(c.shownOn());
        sim_->SetFailure(devsim::Failure::DropConnection);
        EXPECT_TRUE(c.edit().Failed());
        EXPECT_EQ(c.cell(), before);
        EXPECT_FALSE(c.shownOn());
    }
}

// ---- Routing cells --------------------------------------------------------------------------------

TEST_F(Mixer860R, UncheckingARoutingCellKeepsItsLevelAndHidesItsLines) {
    // On at -10 dB. A routing cell has three diagram lines, which are expected to appear and
    // vanish together.
    OpenMixerOn(kTabLeft, [](Shared& s) { s.Slot(kSlot).ParamImage860R.Dsp[static_cast<size_t>(OutBase860R[0] + 1)] = 128 + 20; });
    const auto lines = [&] {
        return std::vector<bool>{F().LineRoutOut[1].Visible(), F().LineRoutDly[1].Visible(), F().LineRoutRout[1].Visible()};
    };
    ASSERT_EQ(lines(), std::vector<bool>(3, true));
    rt_.UserClick(F().CheckRoutOut[1]);
    // 148 - 128: the on flag is gone and the level code is kept, so ticking the box again brings
    // back the same level.
    EXPECT_EQ(LeftCell(1), 20);
    EXPECT_EQ(F().TextRoutOut[1].Text(), "-10");
    EXPECT_EQ(lines(), std::vector<bool>(3, false));
    EXPECT_EQ(Sent(), std::vector<Bytes>{LeftRouting()});
    ClearSent();
    rt_.UserClick(F().CheckRoutOut[1]);
    EXPECT_EQ(LeftCell(1), 128 + 20);
    EXPECT_EQ(lines(), std::vector<bool>(3, true));
    EXPECT_EQ(Sent(), std::vector<Bytes>{LeftRouting()});
}

TEST_F(Mixer860R, ASpinnerArrowStepsOnceAndStopsAtItsEnds) {
    struct Case {
        const char* level;
        int16_t direction;
        int32_t codeAfter;
        size_t frames;
    };
    OpenMixerOn(kTabLeft);
    // From -10 dB, code 20, an arrow gives 21 or 19. At code 30 going up and code 0 going down
    // nothing changes, so no frame is due.
    for (const Case& c : {Case{"-10", +1, 21, 1}, Case{"-10", -1, 19, 1}, Case{"0", +1, 30, 0}, Case{"-30", -1, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.direction);
        Type(F().TextRoutOut[2], c.level);
        ClearSent();
        rt_.UserUpDown(F().UpDownRoutOut[2], c.direction);
        // The on flag is masked off because this test does not set it and looks at the level
        // alone.
        EXPECT_EQ(LeftCell(2) & 127, c.codeAfter);
        EXPECT_EQ(F().TextRoutOut[2].Text(), std::to_string(c.codeAfter - 30));
        EXPECT_EQ(Sent().size(), c.frames);
        if (c.frames == 1) {
            EXPECT_EQ(Sent()[0], LeftRouting());
        }
    }
}

// ---- Digital input --------------------------------------------------------------------------------

TEST_F(Mixer860R, OpticalIsLitAndSent) {
    OpenMixerOn(kTabLevels);
    rt_.UserClick(F().OptionDigMode[1]);
    EXPECT_EQ(Img().Data[38], 1);
    EXPECT_EQ(F().OptionDigMode[1].ForeColor(), kEdOn);
    EXPECT_EQ(F().OptionDigMode[0].ForeColor(), kEdOff);
    // The choice travels in the last byte, with the same value as byte 38 of the image.
    EXPECT_EQ(Sent(), std::vector<Bytes>{Frame(kCmdDigitalInput, 0, {0, 0, 0, 1})});
    ClearSent();
    F().OptionDigMode[0].SetValue(true);  // as code fills the page: nothing acts
    EXPECT_EQ(Img().Data[38], 1);
    EXPECT_TRUE(Sent().empty());
}

// ---- Noise generator ------------------------------------------------------------------------------

TEST_F(Mixer860R, TheGeneratorSwitchSendsItsSettingAndSwapsTheDiagramLines) {
    OpenMixerOn(kTabLevels, [](Shared& s) {
        auto& data = s.Slot(kSlot).ParamImage860R.Data;
        data[32] = 1;   // pink
        data[33] = 40;  // 0 dB
    });
    const auto mixerLines = [&] {
        std::vector<bool> v;
        for (int16_t i = 0; i < 16; ++i) v.push_back(F().MixerLines[i].Visible());
        return v;
    };
    const auto noiseLines = [&] {
        std::vector<bool> v;
        for (int16_t i = 0; i < 4; ++i) v.push_back(F().NoiseGenLines[i].Visible());
        return v;
    };
    // Taken from the image before the generator starts: the lines that must come back once it
    // stops are those of the cells that are on, not all sixteen.
    std::vector<bool> cellsOn;
    for (int i = 0; i < 16; ++i) cellsOn.push_back((Cell(i) & 128) != 0);

    rt_.UserClick(F().CheckNoiseGenEn);
    // The last three bytes are the switch, the kind of noise and the level, held in image bytes
    // 34, 32 and 33.
    EXPECT_EQ(Sent(), std::vector<Bytes>{Frame(kCmdNoise, 0, {0, 1, 1, 40})});
    EXPECT_EQ(F().CheckNoiseGenEn.ForeColor(), kEdOn);
    EXPECT_EQ(F().OptionNoiseLev[1].ForeColor(), kEdOn);
    EXPECT_EQ(F().OptionNoiseLev[0].ForeColor(), kEdOff);
    EXPECT_EQ(noiseLines(), std::vector<bool>(4, true));
    EXPECT_EQ(mixerLines(), std::vector<bool>(16, false));

    ClearSent();
    rt_.UserClick(F().CheckNoiseGenEn);
    EXPECT_EQ(Sent(), std::vector<Bytes>{Frame(kCmdNoise, 0, {0, 0, 1, 40})});
    EXPECT_EQ(F().CheckNoiseGenEn.ForeColor(), kEdOff);
    // The chosen kind is lit only while the generator runs. The choice itself is kept, as the 1 in
    // the frame above shows.
    EXPECT_EQ(F().OptionNoiseLev[1].ForeColor(), kEdOff);
    EXPECT_EQ(noiseLines(), std::vector<bool>(4, false));
    EXPECT_EQ(mixerLines(), cellsOn);

    ClearSent();
    // Choosing a kind with the generator off still stores and sends it, but lights neither option
    // and does not start the generator.
    rt_.UserClick(F().OptionNoiseLev[0]);
    EXPECT_EQ(Sent(), std::vector<Bytes>{Frame(kCmdNoise, 0, {0, 0, 0, 40})});
    EXPECT_EQ(F().OptionNoiseLev[0].ForeColor(), kEdOff);
    EXPECT_EQ(F().OptionNoiseLev[1].ForeColor(), kEdOff);
    EXPECT_EQ(Img().Data[32], 0);
    EXPECT_EQ(Img().Data[34], 0);
}

}  // namespace
}  // namespace sonvela
