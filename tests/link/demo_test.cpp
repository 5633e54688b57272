/*
 * Tests the two calls that fill device slots without a device: SetupDemoDevices, which lays out
 * the demo slots for a link medium and type, and LoadFactoryPreset, which puts factory data into
 * one slot. Most tests fill a Shared with marks, make the call, then compare the written fields
 * with expected values and others with the marks, so that a stray write shows up as well as a
 * missing one. The last test gives the set-up links to simulated devices and checks that nothing
 * arrives there.
 */
#include "link/demo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "com_port.h"
#include "devsim.h"
#include "shell/factory_images.h"
#include "shell/tables.h"
#include "transport/serial_link.h"
#include "transport/tcp_link.h"

namespace sonvela {
namespace {

constexpr uint8_t kUntouched = 0xA5;
// The largest demo ends at slot 4, so reading 17 back means that LastDevSlot was left alone.
constexpr int16_t kUntouchedSlot = 17;

// Every field the demo set-up must leave alone holds a mark first.
std::unique_ptr<Shared> MarkedShared() {
    auto s = std::make_unique<Shared>();
    s->LastDevSlot = SlotId::Of(kUntouchedSlot);
    for (std::size_t i = 0; i < kSlots; ++i) {
        // The USB demo writes 0 here, so a surviving 7 shows that the TCP/IP demo does not touch
        // the field.
        s->Slots[i].LinkState.ViaTcp = 7;
        s->Slots[i].LinkState.Connected = true;
        s->Slots[i].LinkState.EditorOpen = true;
        s->Slots[i].DevType = 1;
        s->Slots[i].DevName = "untouched";
        s->Slots[i].DspVersion = "dsp";
        s->Slots[i].FwVersion = "fw";
        s->Slots[i].DevDataValid = true;
        s->Slots[i].SleepCfg.fill(kUntouched);
        s->Slots[i].ParamImageStd.Data.fill(kUntouched);
        s->Slots[i].ParamImageStd.UiState.fill(kUntouched);
        s->Slots[i].ParamImage860R.Data.fill(kUntouched);
        s->Slots[i].ParamImage860R.UiState.fill(kUntouched);
        for (auto& name : s->Slots[i].DevData.ProgName) name = "kept";
    }
    return s;
}

// One session configuration and the slots it should produce. The length of addresses is the
// expected slot count: five entries mean slots 0 to 4, and an empty list means that no slot is
// written.
struct DemoCase {
    const char* name;
    int16_t linkMode;
    int16_t scanSeveral;
    int16_t demoType;
    std::vector<std::string> addresses;  // one per demo slot; "" for USB
    int16_t type;
};

TEST(SetupDemoDevices, FillsTheSlotsOfEachConfiguration) {
    // Over TCP/IP the type is 3 for either demoType used here, and scanSeveral chooses between
    // five slots and one. Over USB there is one slot even with scanSeveral set, and demoType
    // becomes its type.
    const DemoCase cases[] = {
        {"TCP/IP, several", 1, true, 0,
         {"192.168.0.1", "192.168.0.2", "192.168.0.3", "192.168.0.4", "192.168.0.5"}, 3},
        {"TCP/IP, one", 1, 0, 1, {"192.168.0.100"}, 3},
        {"USB type 0", 0, true, 0, {""}, 0},
        {"USB type 2", 0, 0, 2, {""}, 2},
        {"USB 860R", 0, 0, 3, {""}, 3},
        {"unknown medium", 2, true, 0, {}, 0},
        {"USB, unknown type", 0, 0, 4, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto owner = MarkedShared();
        Shared& s = *owner;
        s.Session.LinkMode = c.linkMode;
        s.ScanSeveral = c.scanSeveral;
        s.Session.DemoDevType = c.demoType;

        // The last two rows fill no slot and still return true, so success does not mean that a
        // demo device exists.
        EXPECT_TRUE(SetupDemoDevices(s));

        const auto count = static_cast<int16_t>(c.addresses.size());
        EXPECT_EQ(s.LastDevSlot, SlotId::Of(count == 0 ? kUntouchedSlot : count - 1));
        for (int16_t slot = 0; slot < count; ++slot) {
            SCOPED_TRACE(slot);
            const auto i = static_cast<std::size_t>(slot);
            const LinkRec& link = s.Slots[i].LinkState;
            EXPECT_FALSE(link.Connected);
            EXPECT_TRUE(link.InUse);
            EXPECT_FALSE(link.EditorOpen);
            EXPECT_EQ(link.LinkId, slot);
            EXPECT_EQ(s.Slots[i].DevType, c.type);
            EXPECT_EQ(s.Slots[i].DevName, ModelName[static_cast<std::size_t>(c.type)]);
            if (c.linkMode == 1) {
                EXPECT_EQ(link.IpAddress, c.addresses[i]);
                EXPECT_EQ(link.ViaTcp, 7);  // not written for the TCP/IP demo
            } else {
                EXPECT_EQ(link.ViaTcp, 0);
            }
            EXPECT_EQ(s.Slots[i].DevData.CurProgName, "Factory Preset");
        }
        // The first slot past the demo keeps everything.
        const auto next = static_cast<std::size_t>(count);
        // With an empty list next is 0, so here even the first slot must keep its marks.
        EXPECT_EQ(s.Slots[next].DevName, "untouched");
        EXPECT_TRUE(s.Slots[next].LinkState.Connected);
        EXPECT_EQ(s.Slots[next].DevData.CurProgName, "");
    }
}

TEST(LoadFactoryPreset, StandardSlotGetsTheFactoryImageAndEmptyPrograms) {
    auto owner = MarkedShared();
    Shared& s = *owner;
    s.Slots[4].DevType = 2;

    LoadFactoryPreset(s, *SlotId::Of(4));

    const ImageStdRec& img = s.Slots[4].ParamImageStd;
    EXPECT_TRUE(std::equal(DefaultImageStd().begin(), DefaultImageStd().end(), img.Dsp.begin()));
    // Address and value pairs the preset must write. The loop checks the whole of Data against
    // them: 45 is listed and must hold 2, 46 is not and must still hold the mark.
    const std::vector<std::pair<int, uint8_t>> written = {{16, 1}, {17, 0}, {18, 1}, {21, 0},
                                                          {32, 0}, {33, 0}, {45, 2}, {47, 0}};
    for (std::size_t a = 0; a < kDataSize; ++a) {
        const auto w = std::find_if(written.begin(), written.end(),
                                    [&](const auto& e) { return e.first == static_cast<int>(a); });
        EXPECT_EQ(img.Data[a], w == written.end() ? kUntouched : w->second) << "Data " << a;
    }
    EXPECT_TRUE(std::all_of(img.UiState.begin(), img.UiState.end(), [](uint8_t b) { return b == kUntouched; }));

    const DevRec& d = s.Slots[4].DevData;
    EXPECT_FALSE(d.PasswordSet);
    EXPECT_FALSE(d.Locked);
    EXPECT_EQ(d.IpAddr, (std::array<uint8_t, 4>{192, 168, 0, 100}));
    for (std::size_t p = 0; p < kProgStates; ++p) {
        SCOPED_TRACE(p);
        // This type has programs 0 to 15. MarkedShared does not mark ProgState, so the later
        // states are still 0.0 while the later names hold their mark.
        if (p <= 15) {
            EXPECT_EQ(d.ProgState[p], 255.0);
            EXPECT_EQ(d.ProgName[p], "Program Empty   ");
        } else {
            EXPECT_EQ(d.ProgState[p], 0.0);
            EXPECT_EQ(d.ProgName[p], "kept");
        }
    }
    EXPECT_EQ(d.CurProgName, "Factory Preset");
    EXPECT_EQ(s.Slots[4].SleepCfg, (std::array<uint8_t, 15>{}));
    EXPECT_EQ(s.Slots[3].SleepCfg[0], kUntouched);  // the sleep settings are the slot's own
    EXPECT_EQ(s.Slots[4].DspVersion, "dsp");
    EXPECT_TRUE(s.Slots[4].DevDataValid);
    EXPECT_EQ(s.Slots[4].ParamImage860R.Data[16], kUntouched);
}

TEST(LoadFactoryPreset, The860RAlsoGetsItsMixerNoiseSwitchAndMirroring) {
    auto owner = MarkedShared();
    Shared& s = *owner;
    s.Slots[2].DevType = 3;
    // A value other than the mark, set before the call: the preset must leave address 34 as it
    // finds it.
    s.Slots[2].ParamImage860R.Data[34] = 1;

    LoadFactoryPreset(s, *SlotId::Of(2));

    const Image860RRec& img = s.Slots[2].ParamImage860R;
    EXPECT_TRUE(std::equal(DefaultImage860R().begin(), DefaultImage860R().end(), img.Dsp.begin()));
    EXPECT_TRUE(std::equal(DefaultMixer860R().begin(), DefaultMixer860R().end(), img.Data.begin() + 608));
    EXPECT_EQ(img.Data[607], kUntouched);
    EXPECT_EQ(img.Data[624], kUntouched);
    EXPECT_EQ(img.Data[47], 0);
    EXPECT_EQ(img.Data[16], 1);
    EXPECT_EQ(img.Data[34], 1);  // as it was
    EXPECT_EQ(img.Data[21], 0);  // trigger bits off
    // The 860R has 56 programs, 0 to 55, so name 56 is the first that must survive.
    for (int p = 0; p <= 55; ++p) EXPECT_EQ(s.Slots[2].DevData.ProgState[static_cast<std::size_t>(p)], 255.0);
    EXPECT_EQ(s.Slots[2].DevData.ProgName[56], "kept");
    EXPECT_EQ(s.Slots[2].ParamImageStd.Data[16], kUntouched);
}


// With both links pointing at listening devices, no demo configuration reaches either of them.
TEST(SetupDemoDevices, SendsNothing) {
    devsim::Simulator usbDevice(1);
    devsim::Simulator tcpDevice(3);
    const std::string pty = usbDevice.OpenPty();
    ASSERT_FALSE(pty.empty());
    ASSERT_TRUE(tcpDevice.ListenTcp("127.0.0.2", 0));

    for (const int16_t mode : {int16_t{0}, int16_t{1}}) {
        for (const bool several : {false, true}) {
            auto owner = std::make_unique<Shared>();
            Shared& s = *owner;
            // This number must match the one given to MapComPort. Otherwise a stray open would
            // never reach the simulator and the checks at the end would prove nothing.
            s.InitCfg.ComPort = 1;
            s.UsbLink = std::make_unique<transport::SerialLink>(s.Wait);
            test::MapComPort(*s.UsbLink, 1, pty);
            s.TcpLink = std::make_unique<transport::TcpLink>(s.Wait, s.Tcp);
            ASSERT_EQ(s.TcpLink->TcpInit(33), 0);
            // The simulator was started with port 0, so the link has to be told which port it
            // really listens on.
            s.TcpLink->SetPortOverride(tcpDevice.Port());
            s.Session.DemoMode = true;
            s.Session.LinkMode = mode;
            s.ScanSeveral = several;
            s.Session.DemoDevType = 1;

            ASSERT_TRUE(SetupDemoDevices(s));

            EXPECT_FALSE(s.UsbLink->SerialIsOpen());
            for (int16_t slot = 0; slot < s.ListedSlots(); ++slot) EXPECT_FALSE(s.TcpLink->TcpIsConnected(slot));
        }
    }
    EXPECT_TRUE(usbDevice.Requests().empty());
    EXPECT_TRUE(tcpDevice.Requests().empty());
    EXPECT_EQ(tcpDevice.ConnectionsAccepted(), 0);
}

}  // namespace
}  // namespace sonvela
