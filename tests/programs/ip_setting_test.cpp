// The IP settings dialog: the octet boxes' checks and the save.
#include <gtest/gtest.h>

#include "link/commands.h"
#include "programs/dialogs.h"
#include "programs/frm_ip_setting.h"
#include "programs_fixture.h"

namespace sonvela {
namespace {

using testing_support::Cmd;
using testing_support::Medium;

// Types into the dialog's boxes on the headless backend and then compares the frames the simulated
// device recorded, the message boxes shown and the address held in the slot's record. Open comes
// first in each test, because it starts a fresh simulator, links the slot and clears the request
// record. A script has to leave the dialog closed, so it ends with the second button unless a save
// has already closed it.
class IpSettingTest : public testing_support::ProgramsFixture {
protected:
    // Types the four octets into the boxes and clicks Save; questions answered Yes.
    void SaveAddress(const std::array<const char*, 4>& octets) {
        Run<FrmIPSetting>(ProgramDialog::IPSetting, [&](FrmIPSetting& f) {
            for (int16_t i = 0; i < 4; ++i) rt_.UserSetText(f.TextIPnew[i], octets[static_cast<std::size_t>(i)]);
            rt_.UserClick(f.LblBtn[0]);
            // A completed save closes the dialog by itself, so the second button is clicked only
            // while it is still loaded.
            if (f.Loaded()) rt_.UserClick(f.LblBtn[1]);
        });
    }
};

// The first octet is held to 1-223 and the last to 1-254, while the middle cases end at 0 or 255.
// Text that is no number empties its box. A fraction may stay as typed: "223.4" is kept, but
// "223.5" becomes "223" and "0.4" in the last box becomes "1".
TEST_F(IpSettingTest, EachBoxKeepsItsOctetInRange) {
    Open(0, Medium::Pty);
    const struct {
        int16_t box;
        const char* typed;
        const char* shown;
    } cases[] = {
        {1, "300", "255"}, {2, "-4", "0"},   {0, "0", "1"},      {0, "224", "223"}, {3, "255", "254"},
        {1, "x", ""},      {1, "99999", "255"}, {1, "1e5", "255"}, {2, "-1e9", "0"},  {1, "2.5", "2.5"},
        {0, "223.4", "223.4"}, {0, "223.5", "223"}, {3, "0.4", "1"},
    };
    Run<FrmIPSetting>(ProgramDialog::IPSetting, [&](FrmIPSetting& f) {
        EXPECT_EQ(f.LabelIP[0].Caption(), "0");  // the slot's address as the program holds it: none yet
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string("box ") + std::to_string(c.box) + " \"" + c.typed + "\"");
            rt_.UserSetText(f.TextIPnew[c.box], c.typed);
            EXPECT_EQ(f.TextIPnew[c.box].Text(), c.shown);
            // 10 is valid in every box. Without this reset, "1e5" would start from the "255" that
            // "99999" left behind.
            rt_.UserSetText(f.TextIPnew[c.box], "10");
        }
        rt_.UserClick(f.LblBtn[1]);
    });
    EXPECT_TRUE(Sent().empty());
}

TEST_F(IpSettingTest, SaveIsRefusedWhileABoxIsEmpty) {
    Open(0, Medium::Pty);
    // Set before the dialog opens, since the boxes and labels are filled from it.
    Dev().IpAddr = {192, 168, 0, 100};
    Run<FrmIPSetting>(ProgramDialog::IPSetting, [&](FrmIPSetting& f) {
        EXPECT_EQ(f.TextIPnew[3].Text(), "100");
        EXPECT_EQ(f.LabelIP[0].Caption(), "192");
        rt_.UserSetText(f.TextIPnew[2], "x");
        EXPECT_FALSE(f.LblBtn[0].Enabled());
        rt_.UserClick(f.LblBtn[0]);  // ignored
        EXPECT_TRUE(f.Loaded());
        rt_.UserSetText(f.TextIPnew[2], "1");
        EXPECT_TRUE(f.LblBtn[0].Enabled());
        rt_.UserClick(f.LblBtn[1]);
    });
    // The refused click does not even bring up the confirming question.
    EXPECT_TRUE(hb_.MessageBoxes().empty());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(IpSettingTest, SaveSendsTheOctetsAndClosesTwoSecondsLater) {
    Open(0, Medium::Pty);
    const int64_t before = hb_.Now();
    SaveAddress({"10", "0", "0", "7"});
    EXPECT_EQ(Sent(), std::vector<testing_support::Bytes>{Cmd(CmdSetIpAddress, {10, 0, 0, 7})});
    ASSERT_EQ(hb_.MessageBoxes().size(), 1u);
    EXPECT_EQ(hb_.MessageBoxes()[0].text, "       Are you sure?");
    EXPECT_EQ(hb_.MessageBoxes()[0].title, "IP settings");
    EXPECT_GE(hb_.Now() - before, 2000);
    EXPECT_EQ(Dev().IpAddr, (std::array<uint8_t, 4>{10, 0, 0, 7}));

    // Drops the first save's frame, so the next comparison sees only the second.
    Sim().ClearRequests();
    // "2.5" goes out as 2, not 3.
    SaveAddress({"10", "2.5", "0", "7"});
    EXPECT_EQ(Sent(), std::vector<testing_support::Bytes>{Cmd(CmdSetIpAddress, {10, 2, 0, 7})});
}

TEST_F(IpSettingTest, NoSendsNothing) {
    Open(0, Medium::Pty);
    hb_.QueueMsgBoxAnswer(ui::MsgResult::No);
    bool open = false;
    Run<FrmIPSetting>(ProgramDialog::IPSetting, [&](FrmIPSetting& f) {
        rt_.UserClick(f.LblBtn[0]);
        // Read inside the script, because the dialog is closed by the time Run returns.
        open = f.Loaded();
        rt_.UserClick(f.LblBtn[1]);
    });
    EXPECT_TRUE(open);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(IpSettingTest, AddressChangesOnlyWhenTheDeviceTookIt) {
    // A device that stops answering.
    Open(0);
    Dev().IpAddr = {192, 168, 0, 100};
    Sim().FallSilentAfter(0, devsim::Failure::DropConnection);
    SaveAddress({"10", "0", "0", "7"});
    // The request still reached the simulator's record; only the answer is missing.
    EXPECT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Boxes().back(), "Ip not updated");
    EXPECT_EQ(hb_.MessageBoxes().back().icon, ui::MsgIcon::Critical);
    EXPECT_EQ(hb_.MessageBoxes().back().title, "Save");
    EXPECT_EQ(Dev().IpAddr, (std::array<uint8_t, 4>{192, 168, 0, 100}));

    // Nothing sent to a slot that is not connected.
    Open(0);
    Dev().IpAddr = {192, 168, 0, 100};
    // Must follow Open, which marks the slot connected.
    S().Slots[kSlot].LinkState.Connected = false;
    SaveAddress({"10", "0", "0", "7"});
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Boxes().back(), "Ip not updated");
    EXPECT_EQ(Dev().IpAddr, (std::array<uint8_t, 4>{192, 168, 0, 100}));

    // Demo mode completes without a device.
    S().Session.DemoMode = true;
    // The slot is still marked unconnected here, yet the new address is kept and the question is
    // the last box, with no failure notice after it.
    SaveAddress({"10", "0", "0", "8"});
    EXPECT_EQ(Boxes().back(), "       Are you sure?");
    EXPECT_EQ(Dev().IpAddr, (std::array<uint8_t, 4>{10, 0, 0, 8}));
}

}  // namespace
}  // namespace sonvela
