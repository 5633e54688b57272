// The channel copy dialog on the headless backend: its lists by device type and kind, the copy a
// confirmation makes (seen on the simulated device for the standard models), and its refusals.
#include "editor/editor_family.h"
#include "editor/frm_copy_out.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>
#include <vector>

#include "link/commands.h"
#include "link_fixture.h"
#include "editor/copy_dialog.h"
#include "found_editor.h"

namespace sonvela {
namespace {

using testing_support::Bytes;
using testing_support::Frame;

// Opens the copy dialog as a modal form on the headless backend and lets a script act on it while
// it is open. Show queues the script, opens the dialog and returns once it has closed; the tests
// then look at the message boxes shown since that opening and the frames the simulated device
// received. A table of cases covers the lists and the copied pair by device type and kind. Single
// tests cover the ways a dialog ends without a copy: equal entries, a No, a cancel and a missing
// choice.
std::vector<std::string> Items(const ui::ComboBox& box) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < box.ListCount(); ++i) out.push_back(box.List(i));
    return out;
}

// Queues, opens and inspects the dialog for the tests. Expectations on the open dialog belong in
// the script, and those on its outcome after Show.
class FrmCopyOutTest : public testing_support::LinkFixture {
protected:
    // Shows the dialog for `type` and kind `outputs`; `script` drives it while it is open.
    void Show(int16_t type, bool outputs, std::function<void(FrmCopyOut&)> script) {
        // The type is set straight on the slot, so the dialog can be shown for a model with no
        // device connected.
        S().Slot(kSlot).DevType = type;
        shown_ = false;
        boxesBefore_ = hb_.MessageBoxes().size();
        // The script must be queued before the dialog opens, since ShowFrmCopyOut returns after
        // the modal part is over. The cast to a reference throws if another form was opened.
        hb_.QueueModal([this, script](ui::Form& f) {
            shown_ = true;
            script(dynamic_cast<FrmCopyOut&>(f));
        });
        ShowFrmCopyOut(rt_, S(), kSlot, outputs ? kCopyOutputChannels : kCopyInputChannels, test::PageTab(S(), kSlot));
        // Without this check a dialog that did not open would skip the script's expectations and
        // the test could still pass.
        EXPECT_TRUE(shown_);
        EXPECT_TRUE(hb_.Errors().empty());
    }
    // Index 0 confirms and index 1 cancels, on the labels and on the button images alike; the
    // tests click both kinds.
    void Confirm(FrmCopyOut& d) { rt_.UserClick(d.LblShowCursor[0]); }
    void Cancel(FrmCopyOut& d) { rt_.UserClick(d.ImgBtnCursor[1]); }
    // The message boxes since the last Show.
    std::vector<ui::MessageBoxRecord> Boxes() const {
        // The backend keeps one growing list, so the boxes of an earlier Show are skipped by the
        // count taken when this one began.
        return {hb_.MessageBoxes().begin() + static_cast<long>(boxesBefore_), hb_.MessageBoxes().end()};
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> out;
        for (const auto& m : Boxes()) out.push_back(m.text);
        return out;
    }

    bool shown_ = false;
    size_t boxesBefore_ = 0;
};

// src and dst are positions in the lists, while call holds the channel numbers they must turn
// into.
struct DialogCase {
    const char* name;
    int16_t type;
    bool outputs;
    int32_t src, dst;  // list positions chosen; -1 keeps the dialog's first choice
    std::vector<std::string> entries;
    const char* caption;
    CopyChoice call;
};
// GoogleTest finds this overload by argument type and prints the case's name in place of its raw
// bytes.
void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

class CopyDialogTable : public FrmCopyOutTest, public testing::WithParamInterface<DialogCase> {};

TEST_P(CopyDialogTable, OffersTheFamilysChannelsAndCopiesTheChosenPair) {
    const DialogCase& c = GetParam();
    // The 860R cases run without a simulated device; the standard ones need one to receive the
    // copy.
    if (c.type != 3) {
        Open(c.type);
        S().OfflineOnError = true;
    }
    Show(c.type, c.outputs, [&](FrmCopyOut& d) {
        EXPECT_EQ(Items(d.ChannelCombos[0]), c.entries);
        EXPECT_EQ(Items(d.ChannelCombos[1]), c.entries);
        // The two lists start on different entries, so confirming at once is a valid copy of the
        // first channel onto the second.
        EXPECT_EQ(d.ChannelCombos[0].ListIndex(), 0);
        EXPECT_EQ(d.ChannelCombos[1].ListIndex(), 1);
        EXPECT_EQ(d.Caption(), c.caption);
        EXPECT_EQ(d.ChannelCaptions[0].Caption(), std::string(c.outputs ? "Output" : "Input") + " Sorce");
        EXPECT_EQ(d.ChannelCaptions[1].Caption(), std::string(c.outputs ? "Output" : "Input") + " Destination");
        if (c.src >= 0) rt_.UserSelectItem(d.ChannelCombos[0], c.src);
        if (c.dst >= 0) rt_.UserSelectItem(d.ChannelCombos[1], c.dst);
        CopyChoice chosen;
        ASSERT_TRUE(d.Choice(chosen));
        // Outputs are numbered after the inputs, so their position is offset by 2 on a standard
        // model and by 4 on the 860R: Sub onto Left is positions 2 and 0, giving channels 4 and 2,
        // or 6 and 4 on the 860R.
        EXPECT_EQ(chosen, c.call);
        // The question opens inside the click, so its answer must be waiting before Confirm.
        hb_.QueueMsgBoxAnswer(ui::MsgResult::Yes);
        Confirm(d);
        EXPECT_FALSE(d.Loaded());
        EXPECT_EQ(d.MousePointer(), ui::kPointerDefault);
    });
    // The list must match exactly, so a second box after the copy would fail here.
    ASSERT_EQ(BoxTexts(), std::vector<std::string>{"               Are you sure ? "});
    EXPECT_EQ(Boxes()[0].title, "Copy");
    EXPECT_EQ(Boxes()[0].buttons, ui::MsgButtons::YesNo);
    EXPECT_EQ(Boxes()[0].icon, ui::MsgIcon::None);
    if (c.type == 3) {
        EXPECT_TRUE(Sent().empty());  // the 860R copy is not built yet
    } else {
        // The first data byte is 1 for outputs and 0 for inputs, and the last two are source and
        // destination. Sub onto Left on a standard model ends in 4, 2.
        EXPECT_EQ(Sent().back(), Frame(CmdCopyChannel, {static_cast<uint8_t>(c.call.Outputs ? 1 : 0), 0, 0, 0, 0, 0,
                                                        static_cast<uint8_t>(c.call.Src),
                                                        static_cast<uint8_t>(c.call.Dst)}));
    }
}

const std::vector<std::string> kOutputs = {"Left", "Right", "Sub"};
const std::vector<std::string> kInputsStd = {"Input L", "Input R"};
const std::vector<std::string> kInputs860R = {"In 1 L", "In 1 R", "In 2 L", "In 2 R"};

// The cases mix first choices with reversed pairs, so swapped source and destination or a wrong
// offset shows. The names become part of the test names and so hold letters and digits alone.
INSTANTIATE_TEST_SUITE_P(
    Types, CopyDialogTable,
    testing::Values(DialogCase{"Tq240Inputs", 1, false, -1, -1, kInputsStd, "Input Copy", {false, 0, 1}},
                    DialogCase{"Tq240InputsBack", 1, false, 1, 0, kInputsStd, "Input Copy", {false, 1, 0}},
                    DialogCase{"Tq860Outputs", 0, true, -1, -1, kOutputs, "Output Copy", {true, 2, 3}},
                    DialogCase{"Tq5400SubOntoLeft", 2, true, 2, 0, kOutputs, "Output Copy", {true, 4, 2}},
                    DialogCase{"R860Outputs", 3, true, -1, -1, kOutputs, "Output Copy", {true, 4, 5}},
                    DialogCase{"R860In2ROntoIn1L", 3, false, 3, 0, kInputs860R, "Input Copy", {false, 3, 0}}),
    [](const testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

// Choosing entry 0 as destination matches the source's first choice. The refusal comes before the
// question, so no answer is queued, and the dialog stays open with both choices kept.
TEST_F(FrmCopyOutTest, EqualEntriesGiveTheMessageAndNoQuestion) {
    Show(0, true, [&](FrmCopyOut& d) {
        rt_.UserSelectItem(d.ChannelCombos[1], 0);
        Confirm(d);
        EXPECT_TRUE(d.Loaded());
        EXPECT_EQ(d.ChannelCombos[0].ListIndex(), 0);
        EXPECT_EQ(d.ChannelCombos[1].ListIndex(), 0);
        Cancel(d);
    });
    ASSERT_EQ(BoxTexts(), std::vector<std::string>{"Copy not possible, Source=Destination"});
    EXPECT_EQ(Boxes()[0].icon, ui::MsgIcon::Critical);
    EXPECT_EQ(Boxes()[0].buttons, ui::MsgButtons::OK);
    EXPECT_EQ(Boxes()[0].title, "Copy");
    EXPECT_TRUE(Sent().empty());
}

// A No returns to the dialog, which can then be left by the Cancel label. The single question in
// the list shows that cancelling asks nothing.
TEST_F(FrmCopyOutTest, NoKeepsTheDialogOpenAndCancelClosesItWithoutCopying) {
    Show(0, false, [&](FrmCopyOut& d) {
        hb_.QueueMsgBoxAnswer(ui::MsgResult::No);
        Confirm(d);
        EXPECT_TRUE(d.Loaded());
        rt_.UserClick(d.LblShowCursor[1]);
        EXPECT_FALSE(d.Loaded());
    });
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"               Are you sure ? "});
    EXPECT_TRUE(Sent().empty());
}

TEST_F(FrmCopyOutTest, ConfirmWithoutAChoiceDoesNothing) {
    Show(0, true, [&](FrmCopyOut& d) {
        // Position -1 is an empty selection: Choice returns false and the confirming click passes
        // without a message.
        d.ChannelCombos[1].SetListIndex(-1);
        rt_.UserClick(d.ImgBtnCursor[0]);
        EXPECT_TRUE(d.Loaded());
        CopyChoice chosen;
        EXPECT_FALSE(d.Choice(chosen));
        // An index that is neither confirm (0) nor cancel (1) leaves the dialog open.
        d.CopyButtonClick(2);
        EXPECT_TRUE(d.Loaded());
        Cancel(d);
    });
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(Sent().empty());
}

// A choice made before a cancel must not carry over to the next opening. The count of 3 also shows
// that the entries were not added a second time to a filled list.
TEST_F(FrmCopyOutTest, EachOpeningStartsAtTheFirstTwoEntries) {
    Show(0, true, [&](FrmCopyOut& d) {
        rt_.UserSelectItem(d.ChannelCombos[0], 2);
        Cancel(d);
    });
    Show(0, true, [&](FrmCopyOut& d) {
        EXPECT_EQ(d.ChannelCombos[0].ListIndex(), 0);
        EXPECT_EQ(d.ChannelCombos[1].ListIndex(), 1);
        EXPECT_EQ(d.ChannelCombos[0].ListCount(), 3);
        Cancel(d);
    });
}

}  // namespace
}  // namespace sonvela
