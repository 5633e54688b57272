// A device falls silent with its editor open behind another; a device of the other family (a
// standard model for an 860R, or the other way round) answers at its address; the user
// double-clicks its row and answers Yes. No window of the old family takes edits over the new
// device: the old editor closes, with a message saying why, and the editor of the new family opens
// with what the device holds, read as the type the hellos name. Nothing of the old family stays
// kept for the slot: its window, open, closed or built ahead, is gone from its registry. Headless
// backend, simulated devices over loopback TCP.
#include <algorithm>
#include <cstddef>
#include <cstdint>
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

const std::string kOtherModelText = "This device is now a different model, its edit window was closed";

struct Swap {
    const char* name;
    int before;  // the type of the device behind while its editor was open
    int after;   // the type of the device that answers at its address afterwards
};
const Swap kSwaps[] = {{"standard to 860R", 0, 3}, {"860R to standard", 3, 0}};

class ModelSwap : public DeviceListFixture {
protected:
    static constexpr int16_t kFront = 0;
    static constexpr int16_t kBehind = 1;

    // A fresh program: the user has opened the editor of slot 1, then that of slot 0 (in front); the
    // device of slot 1 then falls silent and link supervision takes it off-line.
    void OpenBothThenSilenceBehind(const Swap& w) {
        app.reset();
        rt.reset();
        hb.ClearErrors();
        StartFound({w.after, w.before});
        OpenBehindThenFront();
        old_ = &Editor(kBehind);
        sims[kBehind]->SetFailure(Failure::Silent);
        const size_t boxes = hb.MessageBoxes().size();
        {
            const devsim::SilentClock clock(S().Wait, sims);
            for (int tick = 0; tick < 8 && hb.MessageBoxes().size() == boxes; ++tick) hb.Advance(1000);
        }
        ASSERT_TRUE(S().Slots[kBehind].DevOffline);
        ASSERT_TRUE(old_->Loaded());
        ASSERT_FALSE(old_->Ctl().GainText[0].EffectivelyEnabled());
    }

    // A device of type `type` answers at slot 1's address, holding channel 0 at +5 dB (byte 130),
    // the name "Swapped unit" and "New program" as its current program.
    void SwapBehindFor(int type) {
        sims[kBehind]->WithDevice([type](devsim::Device& d) {
            d = devsim::Device(type);
            d.WorkMem()[4] = 130;
            d.SetName("Swapped unit");
            const size_t current = type == 3 ? 528 : 384;
            const std::string name = "New program     ";
            std::copy(name.begin(), name.end(), d.DevMem().begin() + static_cast<std::ptrdiff_t>(current));
        });
        sims[kBehind]->SetFailure(Failure::None);
        sims[kBehind]->ClearRequests();
    }

    // The user double-clicks slot 1's row and answers Yes to "Do you want to connect this device".
    void ReconnectBehind() {
        boxesBefore_ = hb.MessageBoxes().size();
        hb.QueueMsgBoxAnswer(ui::MsgResult::Yes);
        DoubleClick(kBehind);
    }

    // The texts of the boxes shown since ReconnectBehind.
    std::vector<std::string> BoxesSince() const {
        std::vector<std::string> out;
        for (size_t i = boxesBefore_; i < hb.MessageBoxes().size(); ++i) out.push_back(hb.MessageBoxes()[i].text);
        return out;
    }

    // The loaded editor windows of slot 1 that take edits: their gain box is enabled.
    std::vector<EditorForm*> EnabledEditorsBehind() {
        std::vector<EditorForm*> out;
        EditorForm* windows[] = {app->Editors().Find(*SlotId::Of(kBehind)), app->Editors860().Find(*SlotId::Of(kBehind))};
        for (EditorForm* f : windows) {
            if (f != nullptr && f->Loaded() && f->Ctl().GainText[0].EffectivelyEnabled()) out.push_back(f);
        }
        return out;
    }

    // What the user sees in the open editor of slot 1 is what the swapped device holds, and it takes
    // edits: -3 typed into channel 0's gain box sends one gain frame of byte 114 (step 25 - 2 x (-3)
    // = 31, byte 145 - 31), and the meter poll runs without an error.
    void ExpectNewEditorLive(const Swap& w) {
        const Shared& s = S();
        ASSERT_EQ(s.Slots[kBehind].DevType, w.after);
        const std::vector<EditorForm*> live = EnabledEditorsBehind();
        ASSERT_EQ(live.size(), 1u);
        EditorForm& e = *live[0];
        EXPECT_EQ(&e, &Editor(kBehind));  // the window of the new device's family
        EXPECT_TRUE(e.Visible());
        EXPECT_EQ(e.Ctl().GainText[0].Text(), "5");
        EXPECT_EQ(e.Caption(), "IP:127.0.0.3  TQ4-860  - program loaded: New program     ");
        EXPECT_EQ(Row(kBehind), "IP:127.0.0.3 - Swapped unit - On-line");
        EXPECT_TRUE(s.Slots[kBehind].LinkState.EditorOpen);
        EXPECT_TRUE(s.Slots[kBehind].DevDataValid);
        EXPECT_EQ(OpenEditorCount(s), 2u);  // two open: the front one and this one
        EXPECT_EQ(s.CurDevice, SlotId::Of(kBehind));

        // The last working-memory read, after the first hello, is of the new family's length.
        const std::vector<int> codes = Codes(*sims[kBehind]);
        const auto firstHello = std::find(codes.begin(), codes.end(), CmdHello);
        EXPECT_EQ(std::count(firstHello, codes.end(), CmdReadImageBlock), w.after == 3 ? 16 : 11);
        EXPECT_EQ(codes[codes.size() - 2], CmdHello);
        EXPECT_EQ(codes.back(), CmdHello);

        sims[kBehind]->ClearRequests();
        rt->UserSelectAll(e.Ctl().GainText[0]);
        rt->UserType(e.Ctl().GainText[0], "-3");
        rt->UserKeyStroke(ui::kKeyReturn, 0, ui::kKeyReturn);
        std::vector<std::vector<uint8_t>> gains;
        for (const auto& r : sims[kBehind]->Requests())
            if (r.size() > 4 && r[3] == CmdSetGain && r[4] == 0) gains.push_back(r);
        ASSERT_EQ(gains.size(), 1u);
        EXPECT_EQ(gains[0], (std::vector<uint8_t>{0x8D, 0x1F, 0x00, 0x01, 0x00, 0, 0, 0, 0, 0, 0, 114, 0xF7}));
        EXPECT_EQ(e.Ctl().GainText[0].Text(), "-3");

        sims[kBehind]->ClearRequests();
        hb.Advance(2500);
        const std::vector<int> polled = Codes(*sims[kBehind]);
        EXPECT_GT(std::count(polled.begin(), polled.end(), CmdReadMeters), 0);
        EXPECT_TRUE(rt->HandlerErrors().empty());
    }

    // The slot's window of the family of device type `type` that its registry holds, if any (a
    // window built ahead counts: it is kept).
    EditorForm* KeptWindow(int type, int16_t slot) {
        const SlotId at = *SlotId::Of(slot);
        if (type == 3) return app->Editors860().Find(at);
        return app->Editors().Find(at);
    }

    EditorForm* old_ = nullptr;  // valid until the swap is found
    size_t boxesBefore_ = 0;
};

TEST_F(ModelSwap, TheOldEditorClosesWithAMessageAndTheNewFamilysEditorShowsTheDevice) {
    for (const Swap& w : kSwaps) {
        SCOPED_TRACE(w.name);
        OpenBothThenSilenceBehind(w);
        SwapBehindFor(w.after);

        ReconnectBehind();

        // The question, then why the old editor went; nothing else (no "already open").
        ASSERT_EQ(BoxesSince(), (std::vector<std::string>{"Do you want to connect this device, are you sure ? ",
                                                           kOtherModelText}));
        const auto& told = hb.MessageBoxes().back();
        EXPECT_EQ(told.title, "Edit window");
        EXPECT_EQ(told.icon, ui::MsgIcon::Exclamation);
        EXPECT_EQ(KeptWindow(w.before, kBehind), nullptr) << "the old family's window is kept";
        EXPECT_TRUE(Editor(kFront).Loaded());
        ExpectNewEditorLive(w);
        sims.clear();
    }
}

TEST_F(ModelSwap, WithTheOldEditorClosedTheNewFamilysEditorOpensWithTheDevicesValues) {
    for (const Swap& w : kSwaps) {
        SCOPED_TRACE(w.name);
        OpenBothThenSilenceBehind(w);
        rt->UserCloseForm(*old_);  // off-line: no question
        ASSERT_FALSE(old_->Loaded());
        ASSERT_EQ(OpenEditorCount(S()), 1u);
        SwapBehindFor(w.after);

        ReconnectBehind();

        EXPECT_EQ(BoxesSince(), (std::vector<std::string>{"Do you want to connect this device, are you sure ? "}));
        // Closed, it was built ahead again for its next opening; the device is not of its family now.
        EXPECT_EQ(KeptWindow(w.before, kBehind), nullptr) << "the old family's window is kept";
        ExpectNewEditorLive(w);
        sims.clear();
    }
}

// The device that answers behind is a new one with the name it came with, its model's: the row
// shows it on-line under that name. Only the old family's window of that slot goes, told once; the
// editor in front, of the family the device behind now has, stays open and takes edits, and no
// later event closes anything.
TEST_F(ModelSwap, AdoptingTheNewTypeClosesOnlyTheSlotsOldEditor) {
    for (const Swap& w : kSwaps) {
        SCOPED_TRACE(w.name);
        OpenBothThenSilenceBehind(w);
        S().Slots[kBehind].DevName = "Old unit";
        EditorForm& front = Editor(kFront);
        sims[kBehind]->WithDevice([&w](devsim::Device& d) { d = devsim::Device(w.after); });
        sims[kBehind]->SetFailure(Failure::None);

        ReconnectBehind();

        EXPECT_EQ(BoxesSince(), (std::vector<std::string>{"Do you want to connect this device, are you sure ? ",
                                                           kOtherModelText}));
        EXPECT_EQ(S().Slots[kBehind].DevType, w.after);
        EXPECT_EQ(KeptWindow(w.before, kBehind), nullptr) << "the old family's window is kept";
        EXPECT_EQ(Row(kBehind), "IP:127.0.0.3 - TQ4-860 - On-line");
        EXPECT_TRUE(Editor(kBehind).Loaded());
        EXPECT_TRUE(front.Loaded());
        EXPECT_TRUE(front.Ctl().GainText[0].EffectivelyEnabled());
        EXPECT_TRUE(S().Slots[kFront].LinkState.EditorOpen);

        hb.Advance(3000);
        EXPECT_EQ(BoxesSince().size(), 2u) << "a later event closed something";
        EXPECT_TRUE(front.Loaded());
        EXPECT_TRUE(Editor(kBehind).Loaded());
        EXPECT_EQ(OpenEditorCount(S()), 2u);
        EXPECT_TRUE(rt->HandlerErrors().empty());
        sims.clear();
    }
}

// A window the device list built ahead for the selected device, never opened, goes too once the device
// is found to be of the other family; and after the device has come back as it was, the window of
// the family it had in between goes in turn. Each time the slot keeps the one window of its device.
TEST_F(ModelSwap, AWindowBuiltAheadForTheOldFamilyGoesAndEachReturnLeavesOneWindow) {
    for (const Swap& w : kSwaps) {
        SCOPED_TRACE(w.name);
        app.reset();
        rt.reset();
        hb.ClearErrors();
        StartFound({w.before, w.before});
        // The row selected when the refresh ends is the one whose window is built ahead.
        app->DeviceList().Show();
        app->DeviceList().DeviceGrid.SetRow(kBehind);
        hb.Advance(kDeviceListRefreshMs);
        hb.Advance(100);  // idle time: the selected device's window is built ahead
        ASSERT_NE(KeptWindow(w.before, kBehind), nullptr);
        ASSERT_TRUE(KeptWindow(w.before, kBehind)->BuiltAhead());
        ASSERT_FALSE(KeptWindow(w.before, kBehind)->Loaded());

        SwapBehindFor(w.after);
        DoubleClick(kBehind);
        ASSERT_EQ(S().Slots[kBehind].DevType, w.after);
        ASSERT_TRUE(Editor(kBehind).Loaded());
        EXPECT_EQ(KeptWindow(w.before, kBehind), nullptr) << "the old family's window is kept";

        // Back as it was: closed (off-line, no question), found again and opened.
        sims[kBehind]->SetFailure(Failure::Silent);
        {
            const devsim::SilentClock clock(S().Wait, sims);
            for (int tick = 0; tick < 8 && !S().Slots[kBehind].DevOffline; ++tick) hb.Advance(1000);
        }
        ASSERT_TRUE(S().Slots[kBehind].DevOffline);
        if (Editor(kBehind).Loaded()) rt->UserCloseForm(Editor(kBehind));
        SwapBehindFor(w.before);
        ReconnectBehind();
        hb.Advance(100);
        ASSERT_EQ(S().Slots[kBehind].DevType, w.before);
        ASSERT_TRUE(Editor(kBehind).Loaded());
        EXPECT_EQ(KeptWindow(w.after, kBehind), nullptr) << "the window of the family in between is kept";
        // Only the selected row's window was built ahead: the other slot's was never made.
        EXPECT_EQ(KeptWindow(w.before, kFront), nullptr);
        EXPECT_TRUE(rt->HandlerErrors().empty());
        sims.clear();
    }
}

// The defence behind the above: were a window of one family still to take an edit over a device of
// the other (here the slot's type changed under an open 860R editor without being adopted), the
// edit reaches no device: nothing is sent, now or later.
TEST_F(ModelSwap, AnEditOnAWindowOfTheOtherFamilyIsRefused) {
    StartFound({3});
    ShowList();
    DoubleClick(0);
    EditorForm& e = Editor(0);
    ASSERT_TRUE(e.Loaded());
    ui::TextBox& in2L = e.Ctl().GainText[2];
    ASSERT_NE(in2L.Text(), "-20");
    const size_t boxes = hb.MessageBoxes().size();
    S().Slots[0].DevType = 0;
    sims[0]->ClearRequests();

    // The user selects the box's text and types over it and presses Return.
    rt->UserSelectAll(in2L);
    rt->UserType(in2L, "-20");
    rt->UserKeyStroke(ui::kKeyReturn, 0, ui::kKeyReturn);

    EXPECT_TRUE(sims[0]->Requests().empty());
    EXPECT_EQ(hb.MessageBoxes().size(), boxes);
    EXPECT_TRUE(rt->HandlerErrors().empty());
}

}  // namespace
}  // namespace sonvela
