// The editors of the listed devices are built ahead, in idle time after the list's refresh, so that
// a double-click only loads the device's data into one. What the user and the device see must be
// what a window built on demand gives: the same controls, names and values, the device's own data,
// nothing shown or sent before the double-click, and the same again after a close and a reopen.
// Headless backend (injected clock), simulated devices over loopback TCP.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "device_list_fixture.h"
#include "editor_description.h"
#include "link/commands.h"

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
};

TEST_P(EditorAhead, TheListedDeviceHasItsEditorBuiltUnseenAndUnsentBeforeAnyDoubleClick) {
    StartFound({Type(), Type()});
    ShowList();
    for (const auto& sim : sims) sim->ClearRequests();
    hb.Advance(5000);  // idle: the builds, then nothing of them
    for (int16_t slot : {0, 1}) {
        SCOPED_TRACE(slot);
        const EditorForm& editor = Editor(slot);
        EXPECT_TRUE(editor.BuiltAhead());
        EXPECT_FALSE(editor.Loaded());
        EXPECT_FALSE(editor.Visible());
        EXPECT_FALSE(S().Slots[static_cast<size_t>(slot)].LinkState.EditorOpen);
        // No meter read, no hello: whatever the devices got came from link supervision.
        for (int code : Codes(*sims[static_cast<size_t>(slot)])) EXPECT_EQ(code, CmdPing);
    }
    EXPECT_EQ(S().OpenEditors, -1);
    EXPECT_TRUE(hb.MessageBoxes().empty());
    // The program ends asking its own question only, nothing of a window that was never opened.
    hb.QueueMsgBoxAnswer(ui::MsgResult::Yes);
    app->Main().Unload();
    EXPECT_FALSE(app->Main().Loaded());
    EXPECT_EQ(hb.MessageBoxes().size(), 1u);
    EXPECT_TRUE(rt->HandlerErrors().empty());
}

// The builds go on past a device that is off-line, up to the last listed one, and build nothing for it.
TEST_P(EditorAhead, AnOfflineDeviceIsPassedOverAndTheOnesAfterItAreBuilt) {
    StartFound({Type(), Type(), Type()});
    sims[1]->SetFailure(devsim::Failure::RefuseConnections);
    ShowList();
    ASSERT_TRUE(S().Slots[1].DevOffline);
    hb.Advance(5000);
    EXPECT_TRUE(Editor(0).BuiltAhead());
    EXPECT_FALSE(Editor(1).BuiltAhead());
    EXPECT_TRUE(Editor(2).BuiltAhead());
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

    // The same device's window built on demand: the one built ahead again after the close is
    // dropped before the idle time that would build it.
    CloseEditor();
    if (Type() == 3) {
        app->Editors860().Discard(*SlotId::Of(0));
    } else {
        app->Editors().Discard(*SlotId::Of(0));
    }
    DoubleClick(0);
    ASSERT_TRUE(Editor(0).Visible());
    const std::vector<std::string> onDemand = test::DescribeControls(Editor(0));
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
    EXPECT_EQ(S().CurDevice, 0);
    // Data still valid: the reopen only greets the device.
    EXPECT_EQ(Codes(*sims[0]), (std::vector<int>{CmdHello, CmdHello}));
    const std::vector<std::string> again = test::DescribeControls(Editor(0));
    ASSERT_EQ(first.size(), again.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], again[i]);
    EXPECT_TRUE(rt->HandlerErrors().empty());
}

INSTANTIATE_TEST_SUITE_P(Families, EditorAhead, testing::Values(0, 3),
                         [](const testing::TestParamInfo<int>& i) { return i.param == 3 ? "R860" : "Standard"; });

}  // namespace
}  // namespace sonvela
