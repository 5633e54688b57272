/*
 * Drives the port dialog the way a user would and checks what it leaves in three places: the
 * 28-byte config file, the in-memory InitCfg, and the session's LinkMode and ScanSeveral. A test
 * puts bytes in the file, queues a script that works the open dialog, and compares the results
 * once the modal call has returned. State carries over between dialogs within one test, so later
 * blocks rely on what earlier ones stored.
 */
#include <map>
#include <string>
#include <vector>

#include "connect_fixture.h"
#include "link/init_cfg.h"

namespace sonvela {
namespace {

using Bytes = std::vector<uint8_t>;

// Button 0 is OK and button 1 is Exit throughout. The scripts capture by reference, which works
// because they run inside ShowDialog, while the test's locals are alive.
class SelPortTest : public ConnectFixture {
protected:
    void SetUp() override { Build(); }

    // Shows the dialog alone; `script` runs while it is open and should press OK or Exit.
    void ShowDialog(const std::function<void(FrmSelPort&)>& script) {
        // Queue before Show: the modal call returns once the form has closed, so a script queued
        // afterwards would come too late. The reference cast throws std::bad_cast if another form
        // opens instead.
        hb_.QueueModal([script](ui::Form& f) { script(dynamic_cast<FrmSelPort&>(f)); });
        road_->SelPort.Show(ui::ShowMode::Modal);
    }
    void Press(FrmSelPort& d, int16_t button) { rt_->UserClick(d.OkExitButtons[button]); }
};

// ComPort 3, TCP/IP, single 10.1.2.3, range 127.0.0.2 .. 127.0.0.9.
const Bytes kStored = {3, 0, 1, 0, 10, 0, 1, 0, 2, 0, 3, 0, 127, 0, 0, 0, 0, 0, 2, 0, 127, 0, 0, 0, 0, 0, 9, 0};

// The file is fourteen little-endian 16-bit words: COM port, connection, four octets of the single
// address, four of the range start, four of the range end. Three dialogs run in sequence, each
// loading what the one before left.
TEST_F(SelPortTest, LoadShowsTheFileExitKeepsItAndOkWritesAll28Bytes) {
    WriteCfg(kStored);
    ShowDialog([&](FrmSelPort& d) {
        EXPECT_EQ(d.Caption(), "Select Port");
        EXPECT_EQ(d.ComPortCombo.ListIndex(), 3);
        EXPECT_EQ(d.ComPortCombo.Text(), "COM 3");
        EXPECT_TRUE(d.LinkOptions[1].Value());
        EXPECT_TRUE(d.DeviceCountOptions[0].Value()) << "the device count always starts at one device";
        EXPECT_TRUE(d.FrameIp[0].Visible());
        EXPECT_FALSE(d.ComPortFrame.Visible());
        EXPECT_EQ(d.Height(), 5245);
        EXPECT_EQ(d.LblSngHost.Caption(), "10.0.0.5");
        EXPECT_EQ(d.LblRangeHost.Caption(), "10.0.0.5");
        EXPECT_EQ(BoxTexts(d.TextSngIP), (std::vector<std::string>{"10", "1", "2", "3"}));
        EXPECT_EQ(BoxTexts(d.TextSeveralIP), (std::vector<std::string>{"127", "0", "0", "2", "127", "0", "0", "9"}));
        // Already true before any button is pressed, so a dialog that ends without an accepted OK
        // counts as cancelled.
        EXPECT_EQ(road_->SelPort.SelPortCancelled(), true);
        Press(d, 1);
    });
    EXPECT_EQ(CfgBytes(), kStored);
    EXPECT_EQ(road_->SelPort.SelPortCancelled(), true);

    ShowDialog([&](FrmSelPort& d) {
        rt_->UserClick(d.LinkOptions[0]);
        // The COM port is picked under option 0 and has to survive the switch back to option 1:
        // word 0 becomes 7 while word 1 stays 1.
        rt_->UserSelectItem(d.ComPortCombo, 7);
        rt_->UserClick(d.LinkOptions[1]);
        rt_->UserClick(d.DeviceCountOptions[3]);
        EXPECT_TRUE(d.FrameIp[1].Visible());
        EXPECT_TRUE(d.FrameIp[1].Enabled());
        EXPECT_FALSE(d.FrameIp[0].Enabled());
        // Last octet of the range start, bytes 18 and 19 of the file. 5 is below the end's 9, so
        // the range rules leave it as typed.
        d.TextSeveralIP[3].SetText("5");
        Press(d, 0);
    });
    EXPECT_FALSE(road_->SelPort.Loaded());
    EXPECT_EQ(CfgBytes(), (Bytes{7, 0, 1, 0, 10, 0, 1, 0, 2, 0, 3, 0, 127, 0, 0, 0, 0, 0, 5, 0, 127, 0, 0, 0, 0, 0, 9, 0}));
    EXPECT_EQ(road_->SelPort.SelPortCancelled(), false);
    EXPECT_EQ(s_->Session.LinkMode, 1);
    EXPECT_TRUE(s_->ScanSeveral);

    // Back to USB: the address groups are written all the same.
    ShowDialog([&](FrmSelPort& d) {
        // ScanSeveral is still true from the previous OK, yet the dialog opens on one device; the
        // file has no word for the count.
        EXPECT_TRUE(d.DeviceCountOptions[0].Value());
        rt_->UserClick(d.LinkOptions[0]);
        EXPECT_TRUE(d.ComPortFrame.Visible());
        EXPECT_FALSE(d.FrameIp[0].Visible());
        EXPECT_EQ(d.Height(), 3260);
        Press(d, 0);
    });
    EXPECT_EQ(CfgBytes(), (Bytes{7, 0, 0, 0, 10, 0, 1, 0, 2, 0, 3, 0, 127, 0, 0, 0, 0, 0, 5, 0, 127, 0, 0, 0, 0, 0, 9, 0}));
    EXPECT_EQ(s_->Session.LinkMode, 0);
    EXPECT_FALSE(s_->ScanSeveral);
    EXPECT_TRUE(rt_->HandlerErrors().empty());
}

TEST_F(SelPortTest, MissingOrShortFileReadsZerosAndComPortIsKeptWithin1To64) {
    ShowDialog([&](FrmSelPort& d) {
        EXPECT_EQ(d.ComPortCombo.Text(), "COM 1");
        EXPECT_TRUE(d.LinkOptions[0].Value());
        EXPECT_EQ(BoxTexts(d.TextSngIP), (std::vector<std::string>{"0", "0", "0", "0"}));
        // What the range rules make of zeros: the grey end boxes copy the start's first three, so
        // the range 1.0.0.0 - 1.0.0.1 never ends before it starts.
        EXPECT_EQ(BoxTexts(d.TextSeveralIP), (std::vector<std::string>{"1", "0", "0", "0", "1", "0", "0", "1"}));
        rt_->UserCloseForm(d);  // counts as Exit
    });
    // Exit writes none of the values shown: the file is there but holds no bytes.
    EXPECT_TRUE(std::filesystem::exists(CfgPath()));
    EXPECT_TRUE(CfgBytes().empty());
    EXPECT_EQ(road_->SelPort.SelPortCancelled(), true);

    // Short files read as if padded with zeros, then the port is clamped: 99 gives 64, FD FF is -3
    // and gives 1, a zero word gives 1, and the lone byte 5 is taken as 5.
    const struct {
        Bytes file;
        int16_t comPort;
    } cases[] = {{{99, 0}, 64}, {{0xFD, 0xFF}, 1}, {{0, 0, 1}, 1}, {{5}, 5}};
    for (const auto& c : cases) {
        WriteCfg(c.file);
        ReadInitCfg(*s_);
        EXPECT_EQ(s_->InitCfg.ComPort, c.comPort) << testing::PrintToString(c.file);
    }
}

// Boxes 0 to 3 hold the range start and 4 to 7 its end, with 4 to 6 following 0 to 2. The last
// octets limit each other as numbers: with an end of 100, a start of 150 becomes 100. An empty
// partner sets no limit, and 254 is the highest last octet.
TEST_F(SelPortTest, RangeBoxRules) {
    const struct {
        const char* name;
        std::vector<std::string> before;  // boxes 0..7
        int16_t box;
        std::string typed;
        // Lists just the boxes worth checking, so a box left out is not compared.
        std::map<int16_t, std::string> expect;
    } cases[] = {
        {"octet above 255 in box 1", {"127", "0", "0", "2", "127", "0", "0", "9"}, 1, "300", {{1, "255"}, {5, "255"}}},
        {"first octet 0", {"127", "0", "0", "2", "127", "0", "0", "9"}, 0, "0", {{0, "1"}, {4, "1"}}},
        {"start above the end", {"127", "0", "0", "20", "127", "0", "0", "100"}, 3, "150", {{3, "100"}}},
        {"end below the start", {"127", "0", "0", "20", "127", "0", "0", "30"}, 7, "9", {{7, "20"}}},
        {"end compared as a number", {"127", "0", "0", "20", "127", "0", "0", "30"}, 7, "100", {{7, "100"}}},
        {"letters", {"127", "0", "7", "2", "127", "0", "7", "9"}, 2, "ab", {{2, ""}, {6, "7"}}},
        {"start 255", {"127", "0", "0", "2", "127", "0", "0", "254"}, 3, "255", {{3, "254"}}},
        {"end 255", {"127", "0", "0", "2", "127", "0", "0", "9"}, 7, "255", {{7, "254"}}},
        {"start beside an empty end", {"127", "0", "0", "2", "127", "0", "0", ""}, 3, "200", {{3, "200"}, {7, ""}}},
        {"end beside an empty start", {"127", "0", "0", "", "127", "0", "0", "9"}, 7, "5", {{3, ""}, {7, "5"}}},
    };
    ShowDialog([&](FrmSelPort& d) {
        rt_->UserClick(d.LinkOptions[1]);
        rt_->UserClick(d.DeviceCountOptions[3]);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // All eight boxes are set again for each case, so no case depends on the one before.
            SetBoxes(d.TextSeveralIP, c.before);
            rt_->UserSetText(d.TextSeveralIP[c.box], c.typed);
            for (const auto& [box, text] : c.expect) EXPECT_EQ(d.TextSeveralIP[box].Text(), text) << "box " << box;
        }
        // Each keystroke is a change: the first digit typed into an emptied end is raised to the start.
        SetBoxes(d.TextSeveralIP, {"127", "0", "0", "20", "127", "0", "0", "30"});
        d.TextSeveralIP[7].SetText("");
        rt_->UserType(d.TextSeveralIP[7], "1");
        EXPECT_EQ(d.TextSeveralIP[7].Text(), "20");
        Press(d, 1);
    });
    // Letters and empty boxes must also pass through the change handlers without raising an error.
    EXPECT_TRUE(rt_->HandlerErrors().empty());
}

TEST_F(SelPortTest, OkRefusesABoxOfTheChosenConnectionWithoutAnOctetAndStoresOtherBoxesAsZero) {
    WriteCfg(kStored);
    ShowDialog([&](FrmSelPort& d) {
        // The single address boxes are not clamped as the range boxes are: 256 stays until OK
        // refuses it.
        d.TextSngIP[1].SetText("256");
        d.TextSeveralIP[6].SetText("x");  // a copy box: no rule keeps it a number
        Press(d, 0);
        EXPECT_TRUE(d.Loaded());
        // ASSERT rather than EXPECT, because the next lines index the first message; on failure it
        // leaves the script, not the test.
        ASSERT_EQ(hb_.MessageBoxes().size(), 1u);
        EXPECT_EQ(hb_.MessageBoxes()[0].text, "Invalid IP address");
        EXPECT_EQ(hb_.MessageBoxes()[0].title, "Select Port");
        EXPECT_EQ(hb_.MessageBoxes()[0].icon, ui::MsgIcon::Exclamation);
        EXPECT_EQ(CfgBytes(), kStored);
        EXPECT_EQ(road_->SelPort.SelPortCancelled(), true);

        // An empty box is refused just like 256, with a second message.
        d.TextSngIP[1].SetText("");
        Press(d, 0);
        EXPECT_TRUE(d.Loaded());
        EXPECT_EQ(hb_.MessageBoxes().size(), 2u);

        d.TextSngIP[1].SetText("11");
        Press(d, 0);
    });
    EXPECT_EQ(hb_.MessageBoxes().size(), 2u);
    // Octet 11 lands in bytes 6 and 7, and the "x" of the unused range is written as 0 in bytes 24
    // and 25.
    EXPECT_EQ(CfgBytes(), (Bytes{3, 0, 1, 0, 10, 0, 11, 0, 2, 0, 3, 0, 127, 0, 0, 0, 0, 0, 2, 0, 127, 0, 0, 0, 0, 0, 9, 0}));
    EXPECT_EQ(road_->SelPort.SelPortCancelled(), false);
}

TEST_F(SelPortTest, UnwritableFileLeavesTheChoiceInMemoryForTheReaders) {
    // The folder does not exist, so OK cannot write the file; the dialog still closes and counts
    // as accepted.
    s_->AppFolder = (CfgPath().parent_path() / "missing").string();
    ShowDialog([&](FrmSelPort& d) {
        rt_->UserClick(d.LinkOptions[1]);
        SetBoxes(d.TextSngIP, {"127", "0", "0", "3"});
        Press(d, 0);
    });
    EXPECT_FALSE(road_->SelPort.Loaded());
    EXPECT_EQ(road_->SelPort.SelPortCancelled(), false);
    EXPECT_TRUE(s_->InitCfgUnsaved);
    // While InitCfgUnsaved is set, a read must keep the values in memory instead of replacing them
    // with the zeros of a missing file.
    ReadInitCfg(*s_);
    EXPECT_EQ(s_->InitCfg.SingleIp, (std::array<int16_t, 4>{127, 0, 0, 3}));
    EXPECT_EQ(s_->InitCfg.Medium, 1);

    std::filesystem::create_directories(s_->AppFolder);
    ShowDialog([&](FrmSelPort& d) {
        // The 3 comes from memory, since no file has been written yet. With the folder now in
        // place, OK writes it and clears the flag.
        EXPECT_EQ(d.TextSngIP[3].Text(), "3");
        Press(d, 0);
    });
    EXPECT_FALSE(s_->InitCfgUnsaved);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(s_->AppFolder) / "init.cfg"));
}

}  // namespace
}  // namespace sonvela
