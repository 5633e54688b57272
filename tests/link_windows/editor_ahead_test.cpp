// One editor per family is built ahead, in idle time after the list's refresh, so that a
// double-click only loads the device's data into one; a closed editor takes that place. What the user and the device see must be
// what a window built on demand gives: the same controls, names and values, the device's own data,
// nothing shown or sent before the double-click, and the same again after a close and a reopen.
// Headless backend (injected clock), simulated devices over loopback TCP.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "device_list_fixture.h"
#include "editor/editor_window.h"
#include "editor/family_editors.h"
#include "editor_description.h"
#include "link/commands.h"
#include "shell/device_types.h"
#include "shell/program_dialogs.h"

namespace sonvela {
namespace {

class EditorAhead : public DeviceListFixture, public testing::WithParamInterface<int> {
protected:
    int Type() const { return GetParam(); }
    // The current program's name in device memory (the editor's caption shows it).
    void NameCurrentProgram(const std::string& name) {
        const size_t at = Type() == 3 ? 528 : 384;
        sims[0]->WithDevice([&](devsim::Device& d) {
            for (size_t i = 0; i < 16; ++i) d.DevMem()[at + i] = static_cast<uint8_t>(i < name.size() ? name[i] : ' ');
        });
    }
    // Closes the open editor as a Yes to the closing question does.
    void CloseEditor() {
        hb.QueueMsgBoxAnswer(ui::MsgResult::Yes);
        ASSERT_TRUE(Editor(0).Unload());
        ASSERT_FALSE(S().Slots[0].LinkState.EditorOpen);
    }
    // What the open editor of slot 0 shows once closed and opened again in a window built on
    // demand: the one to be built ahead after the close is dropped before the idle time that would
    // build it.
    std::vector<std::string> ReopenedOnDemand() {
        CloseEditor();
        if (Type() == 3) {
            app->Editors860().Discard(*SlotId::Of(0));
        } else {
            app->Editors().Discard(*SlotId::Of(0));
        }
        DoubleClick(0);
        EXPECT_TRUE(Editor(0).Visible());
        return test::DescribeControls(Editor(0));
    }
};

TEST_P(EditorAhead, TheSelectedRowsEditorIsBuiltUnseenAndUnsentBeforeAnyDoubleClick) {
    StartFound({Type(), Type()});
    ShowList();
    for (const auto& sim : sims) sim->ClearRequests();
    hb.Advance(5000);  // idle: the build, then nothing of it
    const EditorForm& editor = Editor(0);
    EXPECT_TRUE(editor.BuiltAhead());
    EXPECT_FALSE(editor.Loaded());
    EXPECT_FALSE(editor.Visible());
    EXPECT_FALSE(S().Slots[0].LinkState.EditorOpen);
    // One window of the family: the other device's is not even made.
    EXPECT_EQ(FoundEditorOf(S(), TypeOf(S(), *SlotId::Of(1)).Family, *SlotId::Of(1)), nullptr);
    // No meter read, no hello: whatever the devices got came from link supervision.
    for (const auto& sim : sims) {
        for (int code : Codes(*sim)) EXPECT_EQ(code, CmdPing);
    }
    EXPECT_EQ(OpenEditorCount(S()), 0u);
    EXPECT_TRUE(hb.MessageBoxes().empty());
    // The program ends asking its own question only, nothing of a window that was never opened.
    hb.QueueMsgBoxAnswer(ui::MsgResult::Yes);
    app->Main().Unload();
    EXPECT_FALSE(app->Main().Loaded());
    EXPECT_EQ(hb.MessageBoxes().size(), 1u);
    EXPECT_TRUE(rt->HandlerErrors().empty());
}

// The build goes past a device that is off-line to the first listed one that is on-line.
TEST_P(EditorAhead, AnOfflineDeviceIsPassedOverForTheNextOne) {
    StartFound({Type(), Type(), Type()});
    sims[0]->SetFailure(devsim::Failure::RefuseConnections);
    ShowList();
    ASSERT_TRUE(S().Slots[0].DevOffline);
    hb.Advance(5000);
    EXPECT_FALSE(Editor(0).BuiltAhead());
    EXPECT_TRUE(Editor(1).BuiltAhead());
    EXPECT_EQ(FoundEditorOf(S(), TypeOf(S(), *SlotId::Of(2)).Family, *SlotId::Of(2)), nullptr);
    EXPECT_TRUE(rt->HandlerErrors().empty());
}

TEST_P(EditorAhead, TheFirstOpenShowsTheDevicesDataAsAWindowBuiltOnDemandDoes) {
    StartFound({Type()});
    ShowList();
    ASSERT_TRUE(Editor(0).BuiltAhead());
    // The device changes after the build: the window shows what the open reads.
    NameCurrentProgram("Evening");
    DoubleClick(0);
    ASSERT_TRUE(Editor(0).Loaded());
    ASSERT_TRUE(Editor(0).Visible());
    EXPECT_FALSE(Editor(0).BuiltAhead());
    EXPECT_TRUE(S().Slots[0].LinkState.EditorOpen);
    const std::string caption = Editor(0).Caption();
    EXPECT_EQ(caption.substr(0, 13), "IP:127.0.0.2 ");
    EXPECT_NE(caption.find("Evening"), std::string::npos) << caption;
    const std::vector<std::string> ahead = test::DescribeControls(Editor(0));

    // The same device's window built on demand.
    const std::vector<std::string> onDemand = ReopenedOnDemand();
    ASSERT_EQ(ahead.size(), onDemand.size());
    for (size_t i = 0; i < ahead.size(); ++i) EXPECT_EQ(ahead[i], onDemand[i]);
    EXPECT_TRUE(rt->HandlerErrors().empty());
}

TEST_P(EditorAhead, AClosedEditorIsBuiltAheadAgainAndReopensAsBefore) {
    StartFound({Type()});
    ShowList();
    DoubleClick(0);
    const std::vector<std::string> first = test::DescribeControls(Editor(0));
    CloseEditor();
    EXPECT_FALSE(Editor(0).BuiltAhead()) << "built in idle time, not inside the close";
    sims[0]->ClearRequests();
    hb.Advance(0);
    EXPECT_TRUE(Editor(0).BuiltAhead());
    EXPECT_FALSE(Editor(0).Visible());
    EXPECT_TRUE(Codes(*sims[0]).empty());
    DoubleClick(0);
    ASSERT_TRUE(Editor(0).Visible());
    EXPECT_TRUE(S().Slots[0].LinkState.EditorOpen);
    EXPECT_EQ(S().CurDevice, SlotId::Of(0));
    // Data still valid: the reopen only greets the device.
    EXPECT_EQ(Codes(*sims[0]), (std::vector<int>{CmdHello, CmdHello}));
    const std::vector<std::string> again = test::DescribeControls(Editor(0));
    ASSERT_EQ(first.size(), again.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], again[i]);
    EXPECT_TRUE(rt->HandlerErrors().empty());
}

// A closed editor is its family's window prepared from then on: the one prepared before goes, so
// that however many editors were opened and closed, one window per family stays built.
TEST_P(EditorAhead, AClosedEditorTakesThePlaceOfTheOnePreparedBefore) {
    StartFound({Type(), Type(), Type()});
    ShowList();
    ASSERT_TRUE(Editor(0).BuiltAhead());
    for (const int16_t slot : {int16_t{1}, int16_t{2}}) {
        SCOPED_TRACE(slot);
        DoubleClick(slot);
        ASSERT_TRUE(Editor(slot).Visible());
        hb.QueueMsgBoxAnswer(ui::MsgResult::Yes);
        ASSERT_TRUE(Editor(slot).Unload());
        hb.Advance(0);
        EXPECT_TRUE(Editor(slot).BuiltAhead());
        int built = 0;
        for (const SlotId other : std::span(kAllSlots).first(3)) {
            const EditorForm* f = FoundEditorOf(S(), TypeOf(S(), other).Family, other);
            built += f != nullptr && f->BuiltAhead();
        }
        EXPECT_EQ(built, 1);
        EXPECT_EQ(FoundEditorOf(S(), TypeOf(S(), *SlotId::Of(0)).Family, *SlotId::Of(0)), nullptr);
    }
    EXPECT_TRUE(rt->HandlerErrors().empty());
}

// The build is cut in pieces of at most 8 ms that run one by one in idle time: what is posted
// meanwhile (the program's own work) runs between two pieces, not after the whole window. Each
// control's window costs 1 ms here.
TEST_P(EditorAhead, TheBuildRunsInPiecesOfAtMostEightMilliseconds) {
    StartFound({Type()});
    int piece = 0;
    bool ticking = false;
    std::vector<std::pair<int64_t, int64_t>> pieces;  // first step's start, last step's end
    hb.SetOnCreatePeer([&] {
        // The posted tick runs once the piece under way has returned, before the next one.
        if (!ticking) {
            ticking = true;
            rt->Post([&] {
                ++piece;
                ticking = false;
            });
            pieces.push_back({hb.Now(), hb.Now()});
        }
        hb.Sleep(1);
        pieces.back().second = hb.Now();
    });
    ShowList();
    hb.SetOnCreatePeer({});
    EXPECT_TRUE(Editor(0).BuiltAhead());
    EXPECT_FALSE(Editor(0).Loaded());
    ASSERT_GT(pieces.size(), 10u);
    for (const auto& [from, to] : pieces) EXPECT_LE(to - from, 8) << "a piece from " << from;
    EXPECT_EQ(piece, static_cast<int>(pieces.size()));
    // Opened, it shows what a window built in one go shows.
    DoubleClick(0);
    ASSERT_TRUE(Editor(0).Visible());
    const std::vector<std::string> sliced = test::DescribeControls(Editor(0));
    EXPECT_EQ(sliced, ReopenedOnDemand());
    EXPECT_TRUE(rt->HandlerErrors().empty());
}

// The store and recall dialogs kept from one opening to the next go with their slot's editor.
TEST_P(EditorAhead, NoProgramDialogIsKeptForASlotWhoseEditorIsClosed) {
    StartFound({Type(), Type()});
    ShowList();
    const auto kept = [&] {
        std::vector<std::string> names;
        for (const ui::Form* f : rt->Forms()) {
            if (f->Name() == "FrmStore" || f->Name() == "FrmRead") names.push_back(f->Name());
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    for (const int16_t slot : {int16_t{0}, int16_t{1}}) {
        DoubleClick(slot);
        ASSERT_TRUE(Editor(slot).Visible());
        for (const ProgramDialog which : {ProgramDialog::Store, ProgramDialog::Read}) {
            hb.QueueModal([](ui::Form& f) { f.Unload(); });
            S().Dialogs->Show(which, *SlotId::Of(slot));
        }
    }
    hb.Advance(0);
    EXPECT_EQ(kept(), (std::vector<std::string>{"FrmRead", "FrmRead", "FrmStore", "FrmStore"}));
    hb.QueueMsgBoxAnswer(ui::MsgResult::Yes);
    ASSERT_TRUE(Editor(0).Unload());
    hb.Advance(0);
    EXPECT_EQ(kept(), (std::vector<std::string>{"FrmRead", "FrmStore"}));
    hb.QueueMsgBoxAnswer(ui::MsgResult::Yes);
    ASSERT_TRUE(Editor(1).Unload());
    hb.Advance(0);
    EXPECT_TRUE(kept().empty());
    EXPECT_EQ(hb.PendingModalScripts(), 0u);
    EXPECT_TRUE(rt->HandlerErrors().empty());
}

INSTANTIATE_TEST_SUITE_P(Families, EditorAhead, testing::Values(0, 3),
                         [](const testing::TestParamInfo<int>& i) { return i.param == 3 ? "R860" : "Standard"; });

// With devices of both families listed, one window of each is prepared: the selected row's for
// its family, the first on-line device's for the other; no other device's window is made.
TEST_F(DeviceListFixture, OneEditorPerFamilyIsPreparedWhateverIsListed) {
    struct Case {
        std::vector<int> types;
        std::vector<int16_t> offline;
        std::vector<int16_t> prepared;
    };
    const Case cases[] = {
        {{0, 3, 0, 3, 1, 2}, {}, {0, 1}},
        {{3, 3, 1, 0}, {}, {0, 2}},
        {{0, 0, 0, 0}, {}, {0}},
        {{0, 1, 3, 3}, {0}, {1, 2}},
        {{3, 0, 3}, {0, 2}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.types) + " off-line " + testing::PrintToString(c.offline));
        app.reset();
        rt.reset();
        sims.clear();
        StartFound(c.types);
        for (const int16_t slot : c.offline) sims[static_cast<size_t>(slot)]->SetFailure(devsim::Failure::RefuseConnections);
        ShowList();
        hb.Advance(5000);
        std::vector<int16_t> prepared;
        for (const SlotId slot : std::span(kAllSlots).first(c.types.size())) {
            for (const FamilyLayout* family : kFamilyLayouts) {
                const EditorForm* f = FoundEditorOf(S(), *family, slot);
                if (f == nullptr) continue;
                EXPECT_FALSE(f->Loaded());
                if (f->BuiltAhead()) prepared.push_back(slot.Number());
            }
        }
        EXPECT_EQ(prepared, c.prepared);
        EXPECT_TRUE(rt->HandlerErrors().empty());
    }
}

// The prepared window follows the row the person makes current, by a click or the arrow keys: in
// idle time that row's window becomes its family's prepared one and the one it replaces goes; the
// other family's stays. Rows the keys pass over before the idle time comes are never built; the row
// of an off-line device, or of an open editor, changes nothing.
TEST_F(DeviceListFixture, ThePreparedWindowFollowsTheRowThePersonMakesCurrent) {
    StartFound({0, 0, 3, 0, 3});
    sims[4]->SetFailure(devsim::Failure::RefuseConnections);
    ShowList();
    ASSERT_TRUE(S().Slots[4].DevOffline);
    hb.Advance(5000);
    // The windows made, and those of them built ahead.
    const auto made = [&] {
        std::vector<int16_t> slots;
        for (const SlotId slot : std::span(kAllSlots).first(5)) {
            if (FoundEditorOf(S(), TypeOf(S(), slot).Family, slot) != nullptr) slots.push_back(slot.Number());
        }
        return slots;
    };
    const auto built = [&] {
        std::vector<int16_t> slots;
        for (const SlotId slot : std::span(kAllSlots).first(5)) {
            const EditorForm* f = FoundEditorOf(S(), TypeOf(S(), slot).Family, slot);
            if (f != nullptr && f->BuiltAhead()) slots.push_back(slot.Number());
        }
        return slots;
    };
    ASSERT_EQ(built(), (std::vector<int16_t>{0, 2}));
    ui::Grid& grid = app->DeviceList().DeviceGrid;

    rt->UserSelectCell(grid, 1, 0);
    EXPECT_EQ(made(), (std::vector<int16_t>{0, 2})) << "chosen in idle time, not in the click";
    hb.Advance(0);
    EXPECT_EQ(made(), (std::vector<int16_t>{1, 2}));
    EXPECT_EQ(built(), (std::vector<int16_t>{1, 2}));

    // Down to the 860R's row, whose window is prepared, then on to row 3 before any idle time.
    rt->UserKeyStroke(ui::kKeyDown);
    rt->UserKeyStroke(ui::kKeyDown);
    ASSERT_EQ(grid.Row(), 3);
    hb.Advance(0);
    EXPECT_EQ(built(), (std::vector<int16_t>{2, 3}));
    EXPECT_EQ(made(), (std::vector<int16_t>{2, 3}));

    // Up past rows 2 and 1 to row 0 at once: only row 0's window is made.
    for (int i = 0; i < 3; ++i) rt->UserKeyStroke(ui::kKeyUp);
    ASSERT_EQ(grid.Row(), 0);
    hb.Advance(0);
    EXPECT_EQ(made(), (std::vector<int16_t>{0, 2}));
    EXPECT_EQ(built(), (std::vector<int16_t>{0, 2}));

    // The off-line device's row.
    rt->UserSelectCell(grid, 4, 0);
    hb.Advance(0);
    EXPECT_EQ(built(), (std::vector<int16_t>{0, 2}));

    // Row 3's editor opened by a double-click: its row being current keeps row 0's prepared.
    DoubleClick(3);
    ASSERT_TRUE(Editor(3).Visible());
    hb.Advance(0);
    EXPECT_TRUE(Editor(0).BuiltAhead());
    rt->UserSelectCell(grid, 0, 0);
    rt->UserSelectCell(grid, 3, 0);
    hb.Advance(0);
    EXPECT_TRUE(Editor(0).BuiltAhead());
    EXPECT_TRUE(Editor(3).Visible());
    EXPECT_EQ(made(), (std::vector<int16_t>{0, 2, 3}));
    EXPECT_TRUE(rt->HandlerErrors().empty());
}

}  // namespace
}  // namespace sonvela
