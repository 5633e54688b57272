// Two editors open from the device list; the device of the one behind falls silent and link
// supervision finds it: that editor stays open but takes no edits until the device list reconnects
// the device. Headless backend, simulated devices over loopback TCP.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "device_list_fixture.h"
#include "editor/editor_form.h"
#include "editor/editor_window.h"
#include "editor_std/editors_std.h"
#include "editor_std/std_editor_window.h"
#include "editor_860r/editor_860r_window.h"
#include "editor_860r/editors_860r.h"
#include "link/commands.h"
#include "silent_clock.h"

namespace sonvela {
namespace {

using devsim::Failure;

const std::string kSilentText =
    "The system will be close the communication with the device. \r\n"
    "To reconnect with device, please select device from the Device List window.";
// Slot 1 holds a type 0 or a type 3 device; both rows name the model " TQ4-860 ".
const std::string kBehindOffLineRow = "IP:127.0.0.3 -  TQ4-860  - Off-line";

struct Family {
    const char* name;
    int behind;  // the type whose device falls silent, in slot 1
    int front;   // the type of the editor in front, in slot 0
};
const Family kFamilies[] = {{"standard", 0, 3}, {"860R", 3, 0}};

class OfflineEditor : public DeviceListFixture {
protected:
    static constexpr int16_t kFront = 0;
    static constexpr int16_t kBehind = 1;

    // The user opens the editor of slot 1, then that of slot 0, which is then in front.
    void OpenBoth(const Family& f, const std::function<void(devsim::Device&)>& prepareBehind = {}) {
        StartFound({f.front, f.behind});
        boxesBefore_ = hb.MessageBoxes().size();
        OpenBehindThenFront(prepareBehind);
        ASSERT_EQ(OpenEditorCount(S()), 2u);
    }

    // The behind device falls silent; supervision runs until it has told the user.
    void SilenceBehind() {
        sims[kBehind]->SetFailure(Failure::Silent);
        const size_t boxes = hb.MessageBoxes().size();
        const devsim::SilentClock clock(S().Wait, sims);
        for (int tick = 0; tick < 8 && hb.MessageBoxes().size() == boxes; ++tick) hb.Advance(1000);
    }

    // The behind device's working memory (its whole image on the device side).
    std::vector<uint8_t> DeviceImage() {
        return sims[kBehind]->WithDevice([](devsim::Device& d) { return d.WorkMem(); });
    }

    // The slot's image in the program: program memory, device data and window state.
    std::vector<uint8_t> ProgramImage(int16_t slot) {
        std::vector<uint8_t> out;
        const auto add = [&out](const auto& rec) {
            out.insert(out.end(), rec.Dsp.begin(), rec.Dsp.end());
            out.insert(out.end(), rec.Data.begin(), rec.Data.end());
            out.insert(out.end(), rec.UiState.begin(), rec.UiState.end());
        };
        if (S().Slots[slot].DevType == 3)
            add(S().Slots[slot].ParamImage860R);
        else
            add(S().Slots[slot].ParamImageStd);
        return out;
    }

    // The user's touches on channel 0 of the level page: a fader dragged down, "-3" typed in the
    // gain box and Enter, a click on the output link box 4.
    void Touch(EditorForm& e) {
        const EditorControls& c = e.Ctl();
        rt->UserMouseDown(c.GainSl[0], ui::kLeftButton, 0, 150, 150);
        rt->UserMouseMove(c.GainSl[0], ui::kLeftButton, 0, 150, 600);
        rt->UserMouseUp(c.GainSl[0], ui::kLeftButton, 0, 150, 600);
        TypeGain(c, "-3");
        rt->UserClick(c.CheckLinkOut[4]);
    }
    void TypeGain(const EditorControls& c, const std::string& text) {
        rt->UserSelectAll(c.GainText[0]);
        rt->UserType(c.GainText[0], text);
        rt->UserKeyStroke(ui::kKeyReturn, 0, ui::kKeyReturn);
    }

    // The requests of command `code` the slot's device received.
    std::vector<std::vector<uint8_t>> RequestsOf(int16_t slot, uint8_t code) {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& r : sims[static_cast<size_t>(slot)]->Requests())
            if (r.size() > 3 && r[3] == code) out.push_back(r);
        return out;
    }

    // The gain frames of channel 0 the device received.
    std::vector<std::vector<uint8_t>> GainFrames(int16_t slot) {
        std::vector<std::vector<uint8_t>> out = RequestsOf(slot, CmdSetGain);
        out.erase(std::remove_if(out.begin(), out.end(), [](const auto& r) { return r.size() <= 4 || r[4] != 0; }),
                  out.end());
        return out;
    }

    // A fresh program for family `f`: both editors open, channel 0 of the device behind at 0 dB.
    void FreshRound(const Family& f) {
        app.reset();
        rt.reset();
        hb.ClearErrors();
        OpenBoth(f, [](devsim::Device& d) { d.WorkMem()[4] = 120; });
    }

    // The user makes the editor behind current and types -3 into channel 0's gain box: that one
    // frame reaches the device (-3 dB: step 25 - 2 x (-3) = 31, byte 145 - 31 = 114).
    void ExpectTypedGainSent(EditorForm& behind) {
        rt->UserActivateForm(behind);
        sims[kBehind]->ClearRequests();
        TypeGain(behind.Ctl(), "-3");
        const std::vector<std::vector<uint8_t>> sent = GainFrames(kBehind);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], (std::vector<uint8_t>{0x8D, 0x1F, 0x00, 0x01, 0x00, 0, 0, 0, 0, 0, 0, 114, 0xF7}));
        EXPECT_EQ(behind.Ctl().GainText[0].Text(), "-3");
    }

    // The behind device drops its connection (a peer the program notices at once, so no reply's
    // time-out is waited); supervision runs until it has told the user.
    void DropBehind() {
        sims[kBehind]->SetFailure(Failure::DropConnection);
        const size_t boxes = hb.MessageBoxes().size();
        for (int tick = 0; tick < 8 && hb.MessageBoxes().size() == boxes; ++tick) hb.Advance(1000);
    }

    // The behind device restarted with other settings: channel 0 at +5 dB (byte 130) and another
    // current program name.
    void RestartBehindChanged(const Family& f) {
        sims[kBehind]->SetFailure(Failure::None);
        sims[kBehind]->WithDevice([&f](devsim::Device& d) {
            d.WorkMem()[4] = 130;
            const size_t current = f.behind == 3 ? 528 : 384;
            const std::string name = "Restarted       ";
            std::copy(name.begin(), name.end(), d.DevMem().begin() + static_cast<std::ptrdiff_t>(current));
        });
    }

    // The boxes titled "Communication problem" since `from`.
    size_t ProblemBoxes(size_t from) {
        size_t n = 0;
        const auto& all = hb.MessageBoxes();
        for (size_t i = from; i < all.size(); ++i) n += all[i].title == "Communication problem" ? 1 : 0;
        return n;
    }

    // Since this program started (the backend keeps the boxes of earlier rounds).
    size_t SilentBoxes() {
        size_t n = 0;
        const auto& all = hb.MessageBoxes();
        for (size_t i = boxesBefore_; i < all.size(); ++i) n += all[i].text == kSilentText ? 1 : 0;
        return n;
    }

private:
    size_t boxesBefore_ = 0;
};

TEST_F(OfflineEditor, TheEditorBehindTakesNoEditsUntilTheDeviceListReconnectsIt) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        app.reset();
        rt.reset();
        hb.ClearErrors();
        // 0 dB (byte 120) on the device, so that a typed -3 would show; channel 0's gain is byte 4
        // of either family's image.
        OpenBoth(f, [](devsim::Device& d) { d.WorkMem()[4] = 120; });
        Shared& s = S();
        EditorForm& behind = Editor(kBehind);
        EditorForm& front = Editor(kFront);
        const EditorControls& c = behind.Ctl();
        ASSERT_EQ(c.GainText[0].Text(), "0");

        SilenceBehind();
        ASSERT_EQ(SilentBoxes(), 1u);
        const auto& box = hb.MessageBoxes().back();
        EXPECT_EQ(box.title, "Communication problem");
        EXPECT_EQ(box.icon, ui::MsgIcon::Exclamation);
        EXPECT_EQ(Row(kBehind), kBehindOffLineRow);
        EXPECT_TRUE(s.Slots[kBehind].DevOffline);
        EXPECT_EQ(Row(kFront), "IP:127.0.0.2 - TQ4-860 - On-line");
        // Open, and nothing in it that edits or sends takes input; its tabs still show the pages.
        EXPECT_TRUE(behind.Loaded());
        EXPECT_TRUE(s.Slots[kBehind].LinkState.EditorOpen);
        for (const ui::Control* edit : std::vector<const ui::Control*>{
                 &c.GainSl[0], &c.GainText[0], &c.GainSliders[0], &c.CheckLinkOut[4], &c.ImageStandBy,
                 &c.ImageBtn[0], &c.GraphPicture[0]})
            EXPECT_FALSE(edit->EffectivelyEnabled()) << edit->Name() << "(" << edit->Index() << ")";
        EXPECT_TRUE(c.LblNameTab[0].EffectivelyEnabled());
        // The editor in front is untouched.
        EXPECT_TRUE(front.Ctl().GainText[0].EffectivelyEnabled());
        EXPECT_TRUE(front.Ctl().GainSl[0].EffectivelyEnabled());

        // The user tries it anyway, with the editor made current.
        rt->UserActivateForm(behind);
        ASSERT_EQ(s.CurDevice, SlotId::Of(kBehind));
        sims[kBehind]->ClearRequests();
        const std::vector<uint8_t> image = ProgramImage(kBehind);
        const int32_t fader = c.GainSliders[0].Value();
        const int16_t link = c.CheckLinkOut[4].Value();
        Touch(behind);
        EXPECT_EQ(ProgramImage(kBehind), image);
        EXPECT_EQ(c.GainSliders[0].Value(), fader);
        EXPECT_EQ(c.GainText[0].Text(), "0");
        EXPECT_EQ(c.CheckLinkOut[4].Value(), link);

        // The device answers again: the editor stays off-line, supervision and the meters leave it alone.
        sims[kBehind]->SetFailure(Failure::None);
        hb.Advance(4000);
        EXPECT_TRUE(sims[kBehind]->Requests().empty());
        EXPECT_FALSE(c.GainText[0].EffectivelyEnabled());
        EXPECT_EQ(Row(kBehind), kBehindOffLineRow);
        EXPECT_EQ(SilentBoxes(), 1u);

        // A double-click on its row, Yes: the device is connected again and the editor is live.
        const size_t boxes = hb.MessageBoxes().size();
        hb.QueueMsgBoxAnswer(ui::MsgResult::Yes);
        DoubleClick(kBehind);
        ASSERT_GE(hb.MessageBoxes().size(), boxes + 1);
        EXPECT_EQ(hb.MessageBoxes()[boxes].title, "Connect device");
        EXPECT_TRUE(s.Slots[kBehind].LinkState.Connected);
        EXPECT_FALSE(s.Slots[kBehind].DevOffline);
        EXPECT_EQ(Row(kBehind), "IP:127.0.0.3 - TQ4-860 - On-line");
        for (const ui::Control* edit : std::vector<const ui::Control*>{
                 &c.GainSl[0], &c.GainText[0], &c.CheckLinkOut[4], &c.ImageStandBy, &c.ImageBtn[0], &c.GraphPicture[0]})
            EXPECT_TRUE(edit->EffectivelyEnabled()) << edit->Name() << "(" << edit->Index() << ")";

        rt->UserActivateForm(behind);
        sims[kBehind]->ClearRequests();
        TypeGain(c, "-3");
        // -3 dB: step 25 - 2 x (-3) = 31, byte 145 - 31 = 114.
        const std::vector<std::vector<uint8_t>> sent = GainFrames(kBehind);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], (std::vector<uint8_t>{0x8D, 0x1F, 0x00, 0x01, 0x00, 0, 0, 0, 0, 0, 0, 114, 0xF7}));
        EXPECT_EQ(c.GainText[0].Text(), "-3");
        // The meter poll of the current editor runs again.
        sims[kBehind]->ClearRequests();
        hb.Advance(2500);
        bool metered = false;
        for (const auto& r : sims[kBehind]->Requests()) metered = metered || (r.size() > 3 && r[3] == CmdReadMeters);
        EXPECT_TRUE(metered);
        EXPECT_TRUE(rt->HandlerErrors().empty());
        sims.clear();
    }
}

// The device behind comes back with other settings. A double-click on its row asks first; lost
// again while it is read, the editor stays open and off-line, showing what it showed, and the user is
// told once. Read whole, the device is read as a first opening reads it, the open editor shows what
// it read and only then takes edits.
// While the user is told that the device behind fell silent, the editor in front reads its meters
// every 80 ms; supervision, whose tick raised the box, pings no one until the box is closed.
TEST_F(OfflineEditor, TheEditorInFrontReadsItsMetersWhileTheSilentDeviceIsReported) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        FreshRound(f);
        hb.Advance(3000);  // the front editor's poll has begun
        ASSERT_FALSE(RequestsOf(kFront, CmdReadMeters).empty());
        size_t meters = 0, pings = 0, behindAsked = 0;
        hb.QueueMsgBoxAnswer(ui::MsgResult::OK, [&] {
            for (auto& sim : sims) sim->ClearRequests();
            hb.Advance(1000);
            meters = RequestsOf(kFront, CmdReadMeters).size();
            pings = RequestsOf(kFront, CmdPing).size() + RequestsOf(kBehind, CmdPing).size();
            behindAsked = sims[kBehind]->Requests().size();
        });
        SilenceBehind();
        ASSERT_EQ(SilentBoxes(), 1u);
        EXPECT_GE(meters, 12u);  // 1000 ms at one request per 80 ms
        EXPECT_LE(meters, 13u);
        EXPECT_EQ(pings, 0u);
        EXPECT_EQ(behindAsked, 0u);
        // Closed, the box lets supervision go on with the device that answers.
        sims[kFront]->ClearRequests();
        hb.Advance(2000);
        EXPECT_FALSE(RequestsOf(kFront, CmdPing).empty());
        EXPECT_EQ(SilentBoxes(), 1u);
    }
}

TEST_F(OfflineEditor, AReconnectedEditorShowsTheDeviceOrStaysOffLine) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        FreshRound(f);
        Shared& s = S();
        EditorForm& behind = Editor(kBehind);
        const EditorControls& c = behind.Ctl();
        ASSERT_EQ(c.GainText[0].Text(), "0");
        DropBehind();
        ASSERT_EQ(SilentBoxes(), 1u);
        ASSERT_FALSE(c.GainText[0].EffectivelyEnabled());
        RestartBehindChanged(f);

        // Lost at the fourth block of its working memory.
        sims[kBehind]->FallSilentAfter(3, Failure::DropConnection, CmdReadImageBlock);
        const std::vector<uint8_t> image = ProgramImage(kBehind);
        const size_t boxes = hb.MessageBoxes().size();
        hb.QueueMsgBoxAnswer(ui::MsgResult::Yes);
        DoubleClick(kBehind);
        ASSERT_GE(hb.MessageBoxes().size(), boxes + 1);
        EXPECT_EQ(hb.MessageBoxes()[boxes].text, "Do you want to connect this device, are you sure ? ");
        EXPECT_EQ(hb.MessageBoxes()[boxes].title, "Connect device");
        EXPECT_EQ(ProblemBoxes(boxes), 1u);
        EXPECT_EQ(SilentBoxes(), 2u);
        EXPECT_TRUE(behind.Loaded());
        EXPECT_TRUE(s.Slots[kBehind].LinkState.EditorOpen);
        EXPECT_EQ(OpenEditorCount(s), 2u);
        EXPECT_TRUE(s.Slots[kBehind].DevOffline);
        EXPECT_FALSE(s.Slots[kBehind].DevDataValid);
        EXPECT_FALSE(s.Slots[kBehind].LinkState.Connected);
        EXPECT_EQ(Row(kBehind), kBehindOffLineRow);
        // The three blocks that came are not in the image: it is byte for byte what it was, so a page
        // the user turns to in the editor shows no mix of the device before and after.
        EXPECT_EQ(ProgramImage(kBehind), image);
        EXPECT_EQ(c.GainText[0].Text(), "0");
        EXPECT_FALSE(c.GainText[0].EffectivelyEnabled());
        EXPECT_FALSE(c.FrameBtnIcon.EffectivelyEnabled());
        // Nothing reaches the device from it, and supervision leaves it alone.
        sims[kBehind]->FallSilentAfter(std::nullopt);
        sims[kBehind]->ClearRequests();
        hb.Advance(4000);
        EXPECT_TRUE(sims[kBehind]->Requests().empty());
        EXPECT_EQ(ProblemBoxes(boxes), 1u);

        const size_t asked = hb.MessageBoxes().size();
        hb.QueueMsgBoxAnswer(ui::MsgResult::Yes);
        DoubleClick(kBehind);
        // The question, and nothing else: no "The window is already open".
        ASSERT_EQ(hb.MessageBoxes().size(), asked + 1);
        EXPECT_EQ(hb.MessageBoxes()[asked].title, "Connect device");
        // The probe, the name, the whole working memory from address 0, the device data, then the
        // two hellos, as for a first opening.
        const std::vector<int> codes = Codes(*sims[kBehind]);
        const int probe = 0x77;  // the probe of types 0 and 3
        const int blocks = f.behind == 3 ? 16 : 11;
        ASSERT_GT(codes.size(), static_cast<size_t>(blocks + 4));
        EXPECT_EQ(codes[0], probe);
        EXPECT_EQ(codes[1], CmdReadMemBlock);
        for (int b = 0; b < blocks; ++b) EXPECT_EQ(codes[static_cast<size_t>(2 + b)], CmdReadImageBlock) << b;
        EXPECT_EQ(sims[kBehind]->Requests()[2][5], 0);  // the first block at address 0
        EXPECT_EQ(codes[static_cast<size_t>(2 + blocks)], CmdReadVersions);
        EXPECT_EQ(codes[codes.size() - 2], CmdHello);
        EXPECT_EQ(codes[codes.size() - 1], CmdHello);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), CmdHello), 2);

        // The open editor shows the device's values and takes edits again.
        EXPECT_TRUE(behind.Loaded());
        EXPECT_EQ(OpenEditorCount(s), 2u);
        EXPECT_TRUE(s.Slots[kBehind].DevDataValid);
        EXPECT_EQ(c.GainText[0].Text(), "5");
        EXPECT_NE(behind.Caption().find("program loaded: Restarted"), std::string::npos) << behind.Caption();
        EXPECT_EQ(Row(kBehind), "IP:127.0.0.3 - TQ4-860 - On-line");
        EXPECT_TRUE(c.GainText[0].EffectivelyEnabled());
        EXPECT_TRUE(c.FrameBtnIcon.EffectivelyEnabled());
        // The editor in front is still the current one.
        EXPECT_EQ(s.CurDevice, SlotId::Of(kFront));
        ExpectTypedGainSent(behind);
        EXPECT_EQ(SilentBoxes(), 2u);
        EXPECT_TRUE(rt->HandlerErrors().empty());
        sims.clear();
    }
}

// An editor open on-line keeps its answer to a double-click: "The window is already open", nothing read.
TEST_F(OfflineEditor, AnEditorOpenOnLineIsAlreadyOpen) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        FreshRound(f);
        sims[kBehind]->ClearRequests();
        const size_t boxes = hb.MessageBoxes().size();
        DoubleClick(kBehind);
        ASSERT_EQ(hb.MessageBoxes().size(), boxes + 1);
        EXPECT_EQ(hb.MessageBoxes()[boxes].text, "The window is already open");
        EXPECT_EQ(hb.MessageBoxes()[boxes].title, "Edit window");
        EXPECT_TRUE(sims[kBehind]->Requests().empty());
        sims.clear();
    }
}

// A locked device's editor has controls disabled by the lock; off-line and back, they stay so, and
// every other control is as it was.
TEST_F(OfflineEditor, ControlsDisabledForOtherReasonsStayDisabledAfterReconnection) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        app.reset();
        rt.reset();
        hb.ClearErrors();
        OpenBoth(f, [](devsim::Device& d) { d.DevMem()[23] = 1; });  // locked
        EditorForm& behind = Editor(kBehind);
        ASSERT_FALSE(behind.Ctl().ImageStandBy.Enabled());
        std::vector<bool> enabled;
        for (const ui::Control* c : behind.Controls()) enabled.push_back(c->EffectivelyEnabled());

        SilenceBehind();
        ASSERT_EQ(SilentBoxes(), 1u);
        EXPECT_FALSE(behind.Ctl().FrameBtnIcon.EffectivelyEnabled());
        sims[kBehind]->SetFailure(Failure::None);
        hb.QueueMsgBoxAnswer(ui::MsgResult::Yes);
        DoubleClick(kBehind);
        ASSERT_FALSE(S().Slots[kBehind].DevOffline);

        std::vector<bool> after;
        for (const ui::Control* c : behind.Controls()) after.push_back(c->EffectivelyEnabled());
        EXPECT_EQ(after, enabled);
        EXPECT_FALSE(behind.Ctl().ImageStandBy.Enabled());
        sims.clear();
    }
}

// The lock caption of an editor (LblBtn(4), kept out of sight in the window's holder area).
const ui::Label& LockCaption(const EditorForm& e) {
    for (const ui::Control* c : e.Controls())
        if (c->Name() == "LblBtn" && c->Index() == 4) return static_cast<const ui::Label&>(*c);
    throw std::logic_error("no LblBtn(4)");
}

// A device that went off-line unlocked and comes back locked (locked at its own panel meanwhile):
// the reconnected editor shows the lock as an editor opened on it would: "Locked" in red, the lock
// byte of its image set, its pages and the buttons the lock holds disabled.
TEST_F(OfflineEditor, AnEditorWhoseDeviceComesBackLockedShowsTheLock) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        app.reset();
        rt.reset();
        hb.ClearErrors();
        OpenBoth(f);
        EditorForm& behind = Editor(kBehind);
        const EditorControls& c = behind.Ctl();
        ASSERT_EQ(LockCaption(behind).Caption(), "Lock");
        ASSERT_TRUE(c.FramePage[0].Enabled());

        SilenceBehind();
        ASSERT_EQ(SilentBoxes(), 1u);
        sims[kBehind]->SetFailure(Failure::None);
        sims[kBehind]->WithDevice([](devsim::Device& d) { d.DevMem()[23] = 1; });  // locked
        hb.QueueMsgBoxAnswer(ui::MsgResult::Yes);
        DoubleClick(kBehind);
        ASSERT_FALSE(S().Slots[kBehind].DevOffline);
        ASSERT_TRUE(behind.Loaded());

        EXPECT_EQ(LockCaption(behind).Caption(), "Locked");
        EXPECT_EQ(LockCaption(behind).ForeColor(), 0xFFu);
        const uint8_t lockByte =
            f.behind == 3 ? S().Slots[kBehind].ParamImage860R.Data[23] : S().Slots[kBehind].ParamImageStd.Data[23];
        EXPECT_EQ(lockByte, 1);
        for (int16_t p = 0; p < 3; ++p) EXPECT_FALSE(c.FramePage[p].Enabled()) << "page " << p;
        for (int16_t b : {0, 1, 2, 3, 5, 6, 7, 8, 9, 10}) EXPECT_FALSE(c.ImageBtn[b].Enabled()) << "button " << b;
        EXPECT_FALSE(c.ImageStandBy.Enabled());
        EXPECT_TRUE(rt->HandlerErrors().empty());
        sims.clear();
    }
}

// Closed while off-line, the editor asks nothing; opened again after the reconnection it is live.
TEST_F(OfflineEditor, ClosedOffLineItAsksNothingAndReopensLive) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        app.reset();
        rt.reset();
        hb.ClearErrors();
        OpenBoth(f);
        EditorForm& behind = Editor(kBehind);
        SilenceBehind();
        ASSERT_EQ(SilentBoxes(), 1u);
        const size_t boxes = hb.MessageBoxes().size();
        rt->UserCloseForm(behind);
        EXPECT_FALSE(behind.Loaded());
        EXPECT_EQ(hb.MessageBoxes().size(), boxes);
        EXPECT_FALSE(S().Slots[kBehind].LinkState.EditorOpen);

        sims[kBehind]->SetFailure(Failure::None);
        hb.QueueMsgBoxAnswer(ui::MsgResult::Yes);
        DoubleClick(kBehind);
        ASSERT_TRUE(behind.Loaded());
        EXPECT_TRUE(behind.Ctl().GainText[0].EffectivelyEnabled());
        EXPECT_TRUE(behind.Ctl().FrameBtnIcon.EffectivelyEnabled());

        // Behind again and silent again: off-line again.
        rt->UserActivateForm(Editor(kFront));
        SilenceBehind();
        ASSERT_EQ(SilentBoxes(), 2u);
        EXPECT_TRUE(behind.Loaded());
        EXPECT_FALSE(behind.Ctl().GainText[0].EffectivelyEnabled());
        sims.clear();
    }
}

}  // namespace
}  // namespace sonvela
