// The store dialog against the simulator: the name, the three frames, what the program then
// lists and shows, and every way the store stops.
#include <gtest/gtest.h>

#include "editor/toolbar.h"
#include "link/commands.h"
#include "programs/dialogs.h"
#include "programs/frm_store.h"
#include "programs_fixture.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

using testing_support::Bytes;
using testing_support::Cmd;
using testing_support::Medium;

// Scripts the store dialog and compares what follows in the frames the simulator received, the
// host's parameter image, the host's list of programs and the message boxes. On a connected slot a
// successful store shows up as three frames in a fixed order: the sixteen-byte name, a four-byte
// write ending in the program number, then the store command. Slots are opened, and silence or
// link state prepared, before the dialog runs, because the frames go out inside the click on
// Store. Positions are 0-based in code and frames, 1-based on screen.
class StoreTest : public testing_support::ProgramsFixture {
protected:
    // Opens the store dialog, picks `position` (0-based), types `name` and clicks Store; every
    // question is answered Yes (the boxes' first button). `check` then looks at the dialog.
    void Store(int position, const std::string& name, std::function<void(FrmStore&)> check = {}) {
        Run<FrmStore>(ProgramDialog::Store, [&](FrmStore& f) {
            rt_.UserSelectItem(f.PositionCombo, position);
            rt_.UserFocus(f.ProgramNameText);
            rt_.UserSelectAll(f.ProgramNameText);
            // The box opens already filled, for example with "Program Empty   ". Typing an empty
            // name would leave that text standing, so it is deleted first; the refused "" case
            // depends on this.
            rt_.UserKeyStroke(ui::kKeyDelete);
            rt_.UserType(f.ProgramNameText, name);
            rt_.UserClick(f.LblShowCursor[1]);
            // The check runs between the click on Store and the clean-up click on Cancel, so
            // Loaded() tells here whether the store itself closed the dialog.
            if (check) check(f);
            // A refused store leaves the dialog open; index 0 is Cancel, index 1 Store.
            if (f.Loaded()) rt_.UserClick(f.LblShowCursor[0]);
        });
    }

    // The list items of a fresh opening.
    std::vector<std::string> Listed() {
        std::vector<std::string> items;
        Run<FrmStore>(ProgramDialog::Store, [&](FrmStore& f) {
            for (int i = 0; i < f.ProgramList.ListCount(); ++i) items.push_back(f.ProgramList.List(i));
            // Leaves by Cancel, so reading the list stores nothing. The picture ImgBtnCursor and
            // the caption LblShowCursor with the same index work the same button.
            rt_.UserClick(f.ImgBtnCursor[0]);
        });
        return items;
    }

    // The characters go into the expected frame byte for byte, without conversion, so a caller
    // passes the name already in the device's code page and padded to sixteen.
    static Bytes BlockFrame92(unsigned addr, const std::string& data) {
        return devsim::test::Block(CmdWriteImageBlock, addr, Bytes(data.begin(), data.end()));
    }
};

TEST_F(StoreTest, StoresNameAndNumberAndTheDeviceKeepsTheProgram) {
    Open(0);
    EXPECT_EQ(Listed().front(), "01: Program Empty   ");
    // Drops the requests made so far, so that the three frames counted below are the store's own.
    Sim().ClearRequests();
    Store(2, "Hall A");

    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    // 0x0140 is 320, the offset of the name in the image; its sixteen bytes fill 320 to 335.
    EXPECT_EQ(sent[0], BlockFrame92(0x0140, "Hall A          "));
    // 0x015C is 348, and the write covers 348 to 351. The first three bytes repeat what the image
    // holds, so only the last one, the program number at 351, changes.
    EXPECT_EQ(sent[1], Cmd(CmdWriteImage4, {0x01, 0x5C, 0, 0, Img().Dsp[348], Img().Dsp[349], Img().Dsp[350], 2}));
    EXPECT_EQ(sent[2], Cmd(CmdStoreProgram, {2}));
    EXPECT_EQ(Img().Dsp[ProgNumByteStd], 2);
    // A stored program's state is its own 0-based position; a position without a program has 255.
    EXPECT_EQ(Dev().ProgState[2], 2.0);
    EXPECT_EQ(F().Caption(), "IP:127.0.0.2  TQ4-860  - program loaded: Hall A          ");
    Sim().WithDevice([](devsim::Device& d) {
        // The store command makes the device copy its working memory into the program's own area,
        // so number and name must be found at the same offsets, 351 and 320, from the base of
        // program 2.
        EXPECT_EQ(d.DevMem()[d.ProgramBase(2) + 351], 2);
        EXPECT_EQ(std::string(d.DevMem().begin() + d.ProgramBase(2) + 320, d.DevMem().begin() + d.ProgramBase(2) + 336),
                  "Hall A          ");
    });
    const auto items = Listed();
    ASSERT_EQ(items.size(), 64u);
    // Position 2 is listed as "03:", and the last of the 64 positions, 63, as "64:".
    EXPECT_EQ(items[2], "03: Hall A          ");
    EXPECT_EQ(items[63], "64: Program Empty   ");
}

TEST_F(StoreTest, OverUsbTheCaptionSaysUsb) {
    Open(0, Medium::Pty);
    Store(0, "Stage");
    EXPECT_EQ(Codes(), (std::vector<uint8_t>{CmdWriteImageBlock, CmdWriteImage4, CmdStoreProgram}));
    EXPECT_EQ(F().Caption(), "USB  TQ4-860  - program loaded: Stage           ");
}

TEST_F(StoreTest, NameIsPaddedOrCutToSixteenCharacters) {
    Open(0);
    // Padding and cutting both end at sixteen: "AB" gains fourteen spaces, and the twenty letters
    // A to T lose Q to T. One space is refused like an empty name, while two spaces are accepted
    // and stored as sixteen.
    const struct {
        std::string typed;
        std::string stored;  // empty: refused
    } cases[] = {
        {"", ""},
        {" ", ""},
        {"  ", "                "},
        {"AB", "AB              "},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("name \"" + c.typed + "\"");
        Sim().ClearRequests();
        // The slot stays open across the cases and the boxes add up, so a refusal is measured as
        // exactly one more box: the name is rejected before the "Are you sure ?" question comes
        // up.
        const std::size_t boxesBefore = hb_.MessageBoxes().size();
        bool stayedOpen = false;
        Store(1, c.typed, [&](FrmStore& f) { stayedOpen = f.Loaded(); });
        if (c.stored.empty()) {
            EXPECT_TRUE(stayedOpen);
            ASSERT_EQ(hb_.MessageBoxes().size(), boxesBefore + 1);
            EXPECT_EQ(hb_.MessageBoxes().back().text, "Please input the Name !");
            EXPECT_EQ(hb_.MessageBoxes().back().title, "Edit Names");
            EXPECT_TRUE(Sent().empty());
            continue;
        }
        EXPECT_FALSE(stayedOpen);
        ASSERT_EQ(Sent().size(), 3u);
        EXPECT_EQ(Sent()[0], BlockFrame92(0x0140, c.stored));
        EXPECT_EQ(Dev().ProgName[1], c.stored);
    }
}

TEST_F(StoreTest, NameBoxTakesOnlyCharactersOfTheDeviceCodePage) {
    Open(0);
    Run<FrmStore>(ProgramDialog::Store, [&](FrmStore& f) {
        rt_.UserSelectAll(f.ProgramNameText);
        rt_.UserType(f.ProgramNameText, "Caf\u00e9");
        EXPECT_EQ(f.ProgramNameText.Text(), "Caf\u00e9");
        // U+0080 has no byte in the code page: refused, and the box is emptied.
        rt_.UserKeyStroke(0, 0, 0x80);
        EXPECT_EQ(f.ProgramNameText.Text(), "");
        ASSERT_FALSE(hb_.MessageBoxes().empty());
        EXPECT_EQ(hb_.MessageBoxes().back().text,
                  "Please use the following symbols: 0 - 9\uFF0CA - Z\uFF0Ca - z\uFF0C< >\uFF0C()\uFF0C-_+=... ASCII Chars");
        EXPECT_EQ(hb_.MessageBoxes().back().icon, ui::MsgIcon::Information);
        // Pasted text starting with such a character is refused as a whole.
        rt_.UserPaste(f.ProgramNameText, "\u2713 ok");
        EXPECT_EQ(f.ProgramNameText.Text(), "");
        // Sixteen characters at most, counted as characters.
        rt_.UserType(f.ProgramNameText, "\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4XY");
        EXPECT_EQ(f.ProgramNameText.Text(), "\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4\u00c4");
        // A character without a code further on in pasted text is stored as "?".
        rt_.UserSelectAll(f.ProgramNameText);
        rt_.UserPaste(f.ProgramNameText, "A\u20ac\u2713\u00ff");
        // The answer is queued before the click because the question is asked and answered while
        // the click is being handled.
        hb_.QueueMsgBoxAnswer(ui::MsgResult::Yes);
        rt_.UserClick(f.LblShowCursor[1]);
    });
    ASSERT_EQ(Sent().size(), 3u);
    // Four characters become four bytes: the euro sign is 0x80, the check mark turns into "?", and
    // U+00FF is 0xFF. Twelve spaces fill up to sixteen.
    EXPECT_EQ(Sent()[0], BlockFrame92(0x0140, std::string("A\x80?\xFF") + std::string(12, ' ')));
    // The host's list holds the name converted back from the device's bytes, so the check mark
    // stays lost as "?" here too.
    EXPECT_EQ(Dev().ProgName[0], "A\u20ac?\u00ff            ");
}

TEST_F(StoreTest, AnsweringNoKeepsEverythingAndTheDialogOpen) {
    Open(0);
    Run<FrmStore>(ProgramDialog::Store, [&](FrmStore& f) {
        rt_.UserType(f.ProgramNameText, "X");
        hb_.QueueMsgBoxAnswer(ui::MsgResult::No);
        // Uses the picture of the Store button, where the Store helper clicks its caption.
        rt_.UserClick(f.ImgBtnCursor[1]);
        EXPECT_TRUE(f.Loaded());
        EXPECT_EQ(hb_.MessageBoxes().back().text, "               Are you sure ? ");
        EXPECT_EQ(hb_.MessageBoxes().back().title, "Store Program");
        rt_.UserClick(f.LblShowCursor[0]);
    });
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Dev().ProgState[0], 255.0);
}

TEST_F(StoreTest, DoubleClickCopiesNameAndPosition) {
    Open(0);
    // The entry is set before the dialog opens. Index 11 has to appear as position "12" after the
    // double click.
    Dev().ProgName[11] = "Main Hall 2     ";
    Dev().ProgState[11] = 11;
    Run<FrmStore>(ProgramDialog::Store, [&](FrmStore& f) {
        EXPECT_EQ(f.ProgramNameText.Text(), "Program Empty   ");
        EXPECT_EQ(f.PositionCombo.Text(), "1");
        rt_.UserSelectItem(f.ProgramList, 11);
        EXPECT_EQ(f.ProgramNameText.Text(), "Program Empty   ");  // a single click changes nothing
        rt_.UserDblClick(f.ProgramList);
        EXPECT_EQ(f.ProgramNameText.Text(), "Main Hall 2     ");
        EXPECT_EQ(f.PositionCombo.Text(), "12");
        rt_.UserClick(f.LblShowCursor[0]);
    });
}

// Runs each point of silence twice, once directly and once with WorkAsTheApp. With the off-line
// handling armed, the lost device closes dialog and editor and disconnects the slot; the program
// list stays untouched, but the image is not rolled back.
TEST_F(StoreTest, DeviceSilentAtEachCommandStopsThereAndNothingCountsAsStored) {
    const std::vector<uint8_t> order = {CmdWriteImageBlock, CmdWriteImage4, CmdStoreProgram};
    for (const bool app : {false, true}) {
        for (std::size_t silentAt : {1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message() << (app ? "application, " : "direct, ") << "silent at " << silentAt);
            Open(0);
            if (app) WorkAsTheApp();
            // The argument is the number of requests still answered. With silentAt 2 the name is
            // acknowledged and the number write goes unanswered, so two codes are recorded: the
            // unanswered frame counts as sent.
            Sim().FallSilentAfter(silentAt - 1, devsim::Failure::DropConnection);
            const std::size_t boxes = hb_.MessageBoxes().size();
            bool closed = false;
            Store(5, "Lost", [&](FrmStore& f) { closed = !f.Loaded(); });
            EXPECT_TRUE(closed);
            EXPECT_EQ(Codes(), std::vector<uint8_t>(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(silentAt)));
            EXPECT_EQ(Dev().ProgState[5], 255.0);
            EXPECT_EQ(Dev().ProgName[5], "Program Empty   ");
            EXPECT_FALSE(EditorLoaded());
            // "Are you sure ?", then the lost device once.
            ASSERT_EQ(hb_.MessageBoxes().size(), boxes + 2);
            EXPECT_EQ(Boxes().back(), testing_support::kOfflineBox);
            EXPECT_EQ(windows_.closed.back(), kSlot);
            EXPECT_FALSE(S().Slots[kSlot].LinkState.Connected);
            // The frames carried the name and number: the image has them.
            EXPECT_EQ(Img().Dsp[ProgNumByteStd], 5);
        }
    }
}

// With the editors' off-line handling disarmed a silent device leaves the editor open: its image
// keeps the name and number only where their write reached the device's working memory.
TEST_F(StoreTest, DisarmedSilentDeviceLeavesTheImageAsTheWorkingMemoryHoldsIt) {
    const struct {
        // At 1 the name write is lost and nothing is kept; at 2 the name was acknowledged but the
        // number was not; at 3 both were, and just the store command is lost.
        std::size_t silentAt;
        bool nameKept, numberKept;
    } cases[] = {{1, false, false}, {2, true, false}, {3, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.silentAt);
        Open(0);
        S().OfflineOnError = false;
        // The old values are read before the store, as the comparison after it needs what the
        // image held when nothing was acknowledged.
        const std::string oldName(Img().Dsp.begin() + 320, Img().Dsp.begin() + 336);
        const uint8_t oldNumber = Img().Dsp[351];
        const std::string oldCaption = F().Caption();
        Sim().FallSilentAfter(c.silentAt - 1, devsim::Failure::DropConnection);
        Store(6, "Half");
        EXPECT_EQ(Sent().size(), c.silentAt);
        EXPECT_EQ(std::string(Img().Dsp.begin() + 320, Img().Dsp.begin() + 336), c.nameKept ? "Half            " : oldName);
        EXPECT_EQ(Img().Dsp[351], c.numberKept ? 6 : oldNumber);
        // Compares the image with the simulator's working memory itself, so host and device must
        // agree however far the store got.
        Sim().WithDevice([&](devsim::Device& d) {
            EXPECT_TRUE(std::equal(Img().Dsp.begin() + 320, Img().Dsp.begin() + 336, d.WorkMem().begin() + 320));
            EXPECT_EQ(d.WorkMem()[351], Img().Dsp[351]);
        });
        EXPECT_EQ(Dev().ProgState[6], 255.0);
        EXPECT_EQ(Dev().ProgName[6], "Program Empty   ");
        EXPECT_TRUE(EditorLoaded());
        EXPECT_EQ(F().Caption(), oldCaption);
        // The question is still the last box: with the handling disarmed no off-line message
        // follows it.
        EXPECT_EQ(Boxes().back(), "               Are you sure ? ");
    }
}

TEST_F(StoreTest, OffLineSlotIsRefusedOutsideDemoModeAndStoredInDemoMode) {
    Open(0);
    S().Slots[kSlot].LinkState.Connected = false;  // supervision leaves the editor open
    bool open = false;
    Store(3, "Late", [&](FrmStore& f) { open = f.Loaded(); });
    EXPECT_TRUE(open);
    EXPECT_EQ(hb_.MessageBoxes().back().text, "Function available only in On-line mode");
    EXPECT_EQ(hb_.MessageBoxes().back().icon, ui::MsgIcon::Exclamation);
    EXPECT_EQ(hb_.MessageBoxes().back().title, "Store Program");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Dev().ProgState[3], 255.0);

    // The link is still marked as down, so demo mode alone makes the difference: the program list
    // and the caption are updated and no frame is sent.
    S().Session.DemoMode = true;
    Store(3, "Demo");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Dev().ProgState[3], 3.0);
    EXPECT_EQ(Dev().ProgName[3], "Demo            ");
    EXPECT_EQ(F().Caption(), "IP:127.0.0.2  TQ4-860  - program loaded: Demo            ");
}

TEST_F(StoreTest, EachFamilyOffersItsPositionsAndThe860RItsAddresses) {
    Open(2);
    Run<FrmStore>(ProgramDialog::Store, [&](FrmStore& f) {
        EXPECT_EQ(f.PositionCombo.ListCount(), 16);
        EXPECT_EQ(f.PositionCombo.List(15), "16");
        EXPECT_EQ(f.ProgramList.ListCount(), 16);
        EXPECT_EQ(f.ProgramList.Columns(), 5);
        rt_.UserClick(f.LblShowCursor[0]);
    });

    Open(3, Medium::Tcp, false);
    Store(55, "R");
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    // On this family the name lies at 0x01D0, which is 464, and the four-byte write at 0x01FC,
    // which is 508, so the number lands at 511.
    EXPECT_EQ(sent[0], BlockFrame92(0x01D0, "R               "));
    const auto& dsp = S().Slots[kSlot].ParamImage860R.Dsp;
    EXPECT_EQ(sent[1], Cmd(CmdWriteImage4, {0x01, 0xFC, 0, 0, dsp[508], dsp[509], dsp[510], 55}));
    EXPECT_EQ(sent[2], Cmd(CmdStoreProgram, {55}));
    EXPECT_EQ(Dev().ProgState[55], 55.0);
}

// The editors open the program dialogs by their slot's number: a number that names no slot opens
// none (not the dialog of slot 0 or 32) and sends nothing; the editor's own slot opens its dialog.
TEST_F(StoreTest, ANumberOutsideTheSlotsOpensNoProgramDialog) {
    Open(0);
    Shared& s = S();
    // Slots 0 and 32 are opened on purpose: if -1 or 33 were clamped to the nearest slot, it would
    // find an open editor there and a dialog could appear.
    OpenSlot(0, 0, Medium::Tcp);
    OpenSlot(32, 3, Medium::Tcp);
    for (auto& sim : sims_) sim->ClearRequests();
    std::string opened;
    hb_.QueueModal([&opened](ui::Form& f) {
        opened = f.Name();
        f.Unload();
    });
    for (const int16_t none : {int16_t{-1}, int16_t{33}, int16_t{300}}) {
        EXPECT_FALSE(SlotId::Of(none).has_value()) << none;  // no toolbar can be asked for it
        EXPECT_EQ(opened, "") << none;
    }
    // The queued script is used up by the first dialog that opens. One still pending proves that
    // none did, and the valid call below then consumes it.
    EXPECT_EQ(hb_.PendingModalScripts(), 1u);
    for (const auto& sim : sims_) EXPECT_TRUE(sim->Requests().empty());
    EXPECT_TRUE(hb_.MessageBoxes().empty());

    ShowProgramDialog(ProgramDialog::Store, s, kId);
    EXPECT_EQ(opened, "FrmStore");
    EXPECT_EQ(hb_.PendingModalScripts(), 0u);
}

}  // namespace
}  // namespace sonvela
