// The device list opens an editor whose window is made ready between the two hellos. What the user
// and the device see must be what they saw before: the frames in their order, and a window that is
// not opened leaves no trace (no question, no count, no current device moved, nothing sent).
// Headless backend, simulated devices over loopback TCP.
#include <algorithm>
#include <cstdint>
#include <optional>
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
#include "link/device_text.h"
#include "shell/state.h"
#include "silent_clock.h"
#include "../editor/found_editor.h"

namespace sonvela {
namespace {

using devsim::Failure;
using EditorOpen = DeviceListFixture;

constexpr int kProbe = 0x77;  // the identification probe of types 0 and 3

// The user's first double-click on an on-line row: identification, the read, then the two hellos
// last, and the editor of the device's family open and current.
TEST_F(EditorOpen, FirstOpenSendsTheReadThenTwoHellosAndShowsTheEditor) {
    for (const int type : {0, 3}) {
        SCOPED_TRACE(type);
        app.reset();
        rt.reset();
        StartFound({type});
        ShowList();
        sims[0]->ClearRequests();
        DoubleClick(0);

        const std::vector<int> codes = Codes(*sims[0]);
        ASSERT_GE(codes.size(), 4u);
        EXPECT_EQ(codes.front(), kProbe);
        EXPECT_EQ(codes[1], CmdReadImageBlock);
        EXPECT_EQ(codes[codes.size() - 2], CmdHello);
        EXPECT_EQ(codes.back(), CmdHello);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), CmdHello), 2);
        const EditorForm& editor = Editor(0);
        EXPECT_TRUE(editor.Loaded());
        EXPECT_TRUE(editor.Visible());
        const Shared& s = S();
        EXPECT_EQ(s.CurDevice, SlotId::Of(0));
        EXPECT_EQ(test::FoundEditorControls(s, *SlotId::Of(0))->EditorHwnd, editor.Handle());
        EXPECT_TRUE(s.Slots[0].DevDataValid);
        EXPECT_TRUE(s.OfflineOnError);
        EXPECT_TRUE(s.Slots[0].LinkState.EditorOpen);
        EXPECT_EQ(OpenEditorCount(s), 1u);
        EXPECT_TRUE(hb.MessageBoxes().empty());
        EXPECT_TRUE(rt->HandlerErrors().empty());
        sims.clear();
    }
}

// A slot whose editor was open and closed again, while another editor stays open in front: the
// second hello of its reopening goes unanswered. The user is told once, as on a first open; the
// window is not shown and its closing is not asked about, the other editor stays current and
// counted, and nothing more reaches the device. A reconnection then opens it.
TEST_F(EditorOpen, AReopenWhoseSecondHelloFailsLeavesNoTraceOfTheWindow) {
    struct Case {
        int type;
        Failure how;  // the peer closes the line, or keeps it and never answers
    };
    const Case cases[] = {{0, Failure::DropConnection}, {3, Failure::DropConnection},
                          {0, Failure::Silent},         {3, Failure::Silent}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.how == Failure::Silent ? " silent" : " closed"));
        app.reset();
        rt.reset();
        hb.ClearErrors();
        StartFound({c.type, 0});
        ShowList();
        DoubleClick(0);
        EditorForm& editor = Editor(0);
        ASSERT_TRUE(editor.Loaded());
        hb.QueueMsgBoxAnswer(ui::MsgResult::Yes);  // "Are you sure ?"
        rt->UserCloseForm(editor);
        ASSERT_FALSE(editor.Loaded());
        DoubleClick(1);
        ASSERT_TRUE(Editor(1).Loaded());
        Shared& s = S();
        ASSERT_EQ(s.CurDevice, SlotId::Of(1));
        ASSERT_EQ(OpenEditorCount(s), 1u);
        const size_t boxes = hb.MessageBoxes().size();

        sims[0]->ClearRequests();
        sims[0]->FallSilentAfter(1, c.how, CmdHello);
        std::optional<devsim::SilentClock> clock(std::in_place, S().Wait, sims);
        DoubleClick(0);
        clock.reset();

        EXPECT_EQ(Codes(*sims[0]), (std::vector<int>{CmdHello, CmdHello}));  // the data were still valid
        ASSERT_EQ(hb.MessageBoxes().size(), boxes + 1);
        EXPECT_EQ(hb.MessageBoxes().back().text, std::string(kOfflineText));
        EXPECT_EQ(&Editor(0), &editor);
        EXPECT_FALSE(editor.Loaded());
        EXPECT_FALSE(editor.Visible());
        EXPECT_FALSE(s.Slots[0].LinkState.EditorOpen);
        EXPECT_EQ(test::FoundEditorControls(s, *SlotId::Of(0))->EditorHwnd, std::nullopt);
        EXPECT_FALSE(s.Slots[0].DevDataValid);
        EXPECT_TRUE(s.Slots[0].DevOffline);
        EXPECT_EQ(OpenEditorCount(s), 1u);
        EXPECT_EQ(s.CurDevice, SlotId::Of(1));
        EXPECT_TRUE(Editor(1).Loaded());
        EXPECT_FALSE(app->DeviceList().LoadingLabel.Visible());
        EXPECT_FALSE(s.ModalOpen);
        hb.Advance(6000);
        EXPECT_EQ(sims[0]->Requests().size(), 2u);
        EXPECT_EQ(hb.MessageBoxes().size(), boxes + 1);

        sims[0]->FallSilentAfter(std::nullopt);
        hb.QueueMsgBoxAnswer(ui::MsgResult::Yes);  // "Do you want to connect this device ..."
        DoubleClick(0);
        EXPECT_TRUE(editor.Loaded());
        EXPECT_TRUE(editor.Visible());
        EXPECT_TRUE(s.Slots[0].LinkState.EditorOpen);
        EXPECT_EQ(test::FoundEditorControls(s, *SlotId::Of(0))->EditorHwnd, editor.Handle());
        EXPECT_EQ(OpenEditorCount(s), 2u);
        EXPECT_EQ(s.CurDevice, SlotId::Of(0));
        EXPECT_TRUE(rt->HandlerErrors().empty());
        sims.clear();
    }
}

// The device names another type in its second hello than in its first: the window made in the pause
// between them, for the first type, is not the one shown. The editor of the type the device named
// last opens, with that type's layout, and no window of the first type is left.
TEST_F(EditorOpen, ASecondHelloThatNamesAnotherTypeOpensTheEditorOfThatType) {
    struct Case {
        int first;   // the device's type, named by its probe and first hello
        int second;  // named by its second hello
    };
    const Case cases[] = {{0, 3}, {3, 0}, {0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        app.reset();
        rt.reset();
        hb.ClearErrors();
        StartFound({c.first});
        ShowList();
        sims[0]->WithDevice([&c](devsim::Device& d) { d.SetReportedTypeAfterHellos(1, static_cast<uint8_t>(c.second)); });
        DoubleClick(0);

        const Shared& s = S();
        ASSERT_EQ(s.Slots[0].DevType, c.second);
        const EditorForm& editor = Editor(0);
        EXPECT_TRUE(editor.Loaded());
        EXPECT_TRUE(editor.Visible());
        EXPECT_EQ(test::FoundEditorControls(s, *SlotId::Of(0))->EditorHwnd, editor.Handle());
        const bool is860R = c.second == 3;
        const EditorForm* other = is860R ? static_cast<const EditorForm*>(app->Editors().Find(*SlotId::Of(0)))
                                         : static_cast<const EditorForm*>(app->Editors860().Find(*SlotId::Of(0)));
        EXPECT_TRUE(other == nullptr || !other->Loaded());
        // A TQ2-5400 has the Sub output alone: no output link boxes.
        if (c.second == 2) {
            EXPECT_FALSE(editor.Ctl().FrameOutLink.Visible());
        }
        EXPECT_EQ(OpenEditorCount(s), 1u);
        EXPECT_TRUE(hb.MessageBoxes().empty());
        EXPECT_TRUE(rt->HandlerErrors().empty());
        sims.clear();
    }
}

// When the editor window cannot be made (a fault: no editor windows registered), the device still
// gets both hellos and nothing else, the fault is reported as the event's error, not passed over,
// the list is left as after any failed opening, and a later double-click opens the editor.
TEST_F(EditorOpen, AWindowThatCannotBeMadeStillSendsBothHellosAndOpensLater) {
    StartFound({0});
    ShowList();
    Shared& s = S();
    EditorsStd* windows = s.StdEditors;
    s.StdEditors = nullptr;
    sims[0]->ClearRequests();
    DoubleClick(0);
    s.StdEditors = windows;

    const std::vector<int> codes = Codes(*sims[0]);
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes[codes.size() - 2], CmdHello);
    EXPECT_EQ(codes.back(), CmdHello);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), CmdHello), 2);
    EXPECT_FALSE(Opened(app->Editors().Find(*SlotId::Of(0))));
    EXPECT_FALSE(s.Slots[0].LinkState.EditorOpen);
    EXPECT_EQ(OpenEditorCount(s), 0u);
    EXPECT_FALSE(app->DeviceList().LoadingLabel.Visible());
    EXPECT_FALSE(app->DeviceList().LoadProgress.Visible());
    EXPECT_EQ(app->DeviceList().MousePointer(), ui::kPointerDefault);
    EXPECT_TRUE(app->DeviceList().DeviceGrid.Enabled());
    EXPECT_FALSE(s.ModalOpen);
    EXPECT_TRUE(hb.MessageBoxes().empty());
    ASSERT_EQ(rt->HandlerErrors().size(), 1u);
    EXPECT_EQ(rt->HandlerErrors()[0].message, "no standard editor windows");
    rt->ClearHandlerErrors();

    DoubleClick(0);
    ASSERT_NE(app->Editors().Find(*SlotId::Of(0)), nullptr);
    EXPECT_TRUE(app->Editors().Find(*SlotId::Of(0))->Visible());
    EXPECT_TRUE(s.Slots[0].LinkState.EditorOpen);
    EXPECT_EQ(OpenEditorCount(s), 1u);
    EXPECT_TRUE(rt->HandlerErrors().empty());
}

}  // namespace
}  // namespace sonvela
