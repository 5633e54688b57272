/*
 * Tests ReadDeviceData against a simulated device, reached over loopback TCP or a pseudo-terminal.
 * The fixture builds a fresh program state and simulator, fills the slot with stale values, and
 * lets a test change the device's memory before the read. The tests then compare the exact
 * requests the simulator received, the number of progress steps and the contents of the slot.
 * Others make the device fall silent partway and check that the read stops, changes none of the
 * checked records and tells the user once.
 */
#include "link/device_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com_port.h"
#include "devsim.h"
#include "silent_clock.h"
#include "link/commands.h"
#include "link/frames.h"
#include "link/transaction.h"
#include "recording_windows.h"
#include "shell/tables.h"
#include "transport/serial_link.h"
#include "transport/tcp_link.h"

namespace sonvela {
namespace {

using devsim::Failure;
using devsim::Simulator;
using Bytes = std::vector<uint8_t>;

constexpr uint8_t kStale = 0xEE;       // image filler: shows what a read wrote
constexpr double kStaleState = 99.0;   // ProgState filler
constexpr const char* kKept = "kept";  // name filler
constexpr int kComPort = 1;

const char* const kTransactionText =
    "The system will be close the communication with the device. \r\n"
    "To reconnect with device, please select device from the Device List window.";

Bytes Req(uint8_t code, int p1 = 0, int p2 = 0, int p3 = 0) {
    const auto f = CommandFrame(code, {static_cast<uint8_t>(p1), static_cast<uint8_t>(p2), static_cast<uint8_t>(p3)});
    return {f.begin(), f.end()};
}
// Sends the address high byte first: Mem(1888, 16) carries 7, 96 and 16, as 7 * 256 + 96 is 1888.
// The length has to fit in one byte.
Bytes Mem(int address, int length) { return Req(CmdReadMemBlock, address >> 8, address & 0xFF, length); }

// The image reads of a whole working memory: 32 bytes at 0, 32, .. up to `last`.
std::vector<Bytes> ImageReads(int last) {
    // The limit is the address of the last block, not a size: 320 gives 11 requests covering 352
    // bytes, and 480 gives 16 covering 512.
    std::vector<Bytes> r;
    for (int a = 0; a <= last; a += 32) r.push_back(Req(CmdReadImageBlock, a >> 8, a & 0xFF, 32));
    return r;
}

std::vector<Bytes> Join(std::initializer_list<std::vector<Bytes>> parts) {
    std::vector<Bytes> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The name must not exceed 16 characters, because the subtraction is unsigned and would wrap round
// to a huge count.
std::string Padded(const std::string& name) { return name + std::string(16 - name.size(), ' '); }

// One program state and one simulated device, linked over loopback TCP or a pseudo-terminal.
class DeviceRead : public testing::Test {
protected:
    static constexpr int16_t kSlot = 2;
    static constexpr SlotId kId = *SlotId::Of(kSlot);

    // Can be called again within a test to start over with a new device and state, so device
    // changes must come after it. A failed ASSERT in here leaves only this helper, and the calling
    // test carries on.
    void AttachTcp(int type, const std::string& address = "127.0.0.2") {
        Prepare(type);
        ASSERT_TRUE(sim_->ListenTcp(address, 0));
        Shared& s = *s_;
        s.Session.LinkMode = 1;
        s.Slots[kSlot].LinkState.IpAddress = address;
        s.Slots[kSlot].LinkState.ViaTcp = 1;
        s.TcpLink = std::make_unique<transport::TcpLink>(s.Wait, s.Tcp);
        ASSERT_EQ(s.TcpLink->TcpInit(33), 0);
        ASSERT_EQ(s.TcpLink->TcpConnect(kSlot, address, sim_->Port(), 5000), 0);
    }

    // Only prepares the serial link. Nothing is opened here: the port is opened in the course of
    // the read, through the resolver that maps kComPort to the pseudo-terminal.
    void AttachPty(int type) {
        Prepare(type);
        const std::string path = sim_->OpenPty();
        ASSERT_FALSE(path.empty());
        Shared& s = *s_;
        s.Session.LinkMode = 0;
        s.InitCfg.ComPort = kComPort;
        s.UsbLink = std::make_unique<transport::SerialLink>(s.Wait);
        test::MapComPort(*s.UsbLink, kComPort, path);
    }

    // Stores program p on the device under `name` (the running program is stored with its name).
    void StoreProgram(int p, const std::string& name) {
        // Puts the name into the working memory and has the device store that memory as program p.
        // The command goes straight to the device object and not over the link, so it does not
        // show among the recorded requests. The last name stored stays in the working memory and
        // is the one later read as the current program's name.
        sim_->WithDevice([&](devsim::Device& d) {
            const std::size_t at = d.Type() == 3 ? ProgNameByte860R : ProgNameByteStd;
            const std::string padded = Padded(name);
            std::copy(padded.begin(), padded.end(), d.WorkMem().begin() + static_cast<std::ptrdiff_t>(at));
            d.Handle(Req(CmdStoreProgram, p));
        });
    }

    // Counts the progress callbacks of this read alone, since the counter restarts at zero.
    bool Read() {
        steps_ = 0;
        return ReadDeviceData(*s_, kId, [this] { ++steps_; });
    }

    Bytes DevMem(std::size_t from, std::size_t n) {
        return sim_->WithDevice([&](devsim::Device& d) {
            return Bytes(d.DevMem().begin() + static_cast<std::ptrdiff_t>(from),
                         d.DevMem().begin() + static_cast<std::ptrdiff_t>(from + n));
        });
    }
    Bytes WorkMem() {
        return sim_->WithDevice([](devsim::Device& d) { return d.WorkMem(); });
    }

    std::unique_ptr<Simulator> sim_;
    std::unique_ptr<Shared> s_;
    test::RecordingWindows windows_;
    int steps_ = 0;

private:
    // Gives the slot recognisable old values, so that a test can tell what a read wrote from what
    // it left. DevName and DevDataValid keep their defaults, and a test that needs a mark in
    // DevName sets it itself. Connected must be true, because requests to a slot that is not
    // connected are suppressed.
    void Prepare(int type) {
        sim_ = std::make_unique<Simulator>(type);
        s_ = std::make_unique<Shared>();
        Shared& s = *s_;
        s.Windows = &windows_;
        s.Slots[kSlot].DevType = static_cast<int16_t>(type);
        s.Slots[kSlot].LinkState.Connected = true;
        s.LinkEnabled = true;
        s.LinkIdle = true;
        s.DemoDspVersion = "demo dsp";
        s.DemoFwVersion = "demo fw";
        s.Slots[kSlot].DspVersion = "old dsp";
        s.Slots[kSlot].FwVersion = "old fw";
        s.Slots[kSlot].ParamImageStd.Dsp.fill(kStale);
        s.Slots[kSlot].ParamImageStd.Data.fill(kStale);
        s.Slots[kSlot].ParamImage860R.Dsp.fill(kStale);
        s.Slots[kSlot].ParamImage860R.Data.fill(kStale);
        s.Slots[kSlot].SleepCfg.fill(kStale);
        DevRec& d = s.Slots[kSlot].DevData;
        d.ProgState.fill(kStaleState);
        for (auto& n : d.ProgName) n = kKept;
        d.CurProgName = kKept;
        d.IpAddr = {kStale, kStale, kStale, kStale};
    }
};

TEST_F(DeviceRead, Type2WithProgramsThreeAndNineStored) {
    AttachTcp(2);
    StoreProgram(3, "Third");
    StoreProgram(9, "Ninth");
    sim_->WithDevice([](devsim::Device& d) {
        d.SetName("Hall B");
        d.SetVersions({1, 1, 3}, {2, 0, 7});
        // Each byte holds its own address, so a block copied to the wrong place would show. It
        // also puts 22 and 23 into the password and lock bytes, neither of which is 1.
        for (int a = 16; a < 48; ++a) d.DevMem()[static_cast<std::size_t>(a)] = static_cast<uint8_t>(a);
        for (int k = 0; k < 16; ++k) d.DevMem()[480 + static_cast<std::size_t>(k)] = static_cast<uint8_t>(200 + k);
    });
    const Bytes work = WorkMem();
    const Bytes memory = DevMem(0, 48);

    EXPECT_TRUE(Read());

    // Only stored programs have their names requested. For this type they lie 352 bytes apart from
    // 832 on: program 3 is at 832 + 3 * 352 = 1888 and program 9 at 4000.
    EXPECT_EQ(sim_->Requests(), Join({ImageReads(320),
                                      {Req(CmdReadVersions), Mem(0, 16), Mem(16, 16), Mem(32, 16),
                                       Req(CmdReadProgramStates, 0), Req(CmdReadProgramStates, 8),
                                       Mem(1888, 16), Mem(4000, 16), Mem(384, 16), Mem(480, 16)}}));
    // Steps are not requests. The 21 requests give 11 steps for the image, 1 for the versions, 1
    // for the three memory blocks, 2 for the states, 16 for the programs whether stored or empty,
    // and 1 each for the current name and the sleep settings.
    EXPECT_EQ(steps_, 33);
    EXPECT_TRUE(windows_.boxes.empty());
    const Shared& s = *s_;
    const ImageStdRec& img = s.Slots[kSlot].ParamImageStd;
    EXPECT_TRUE(std::equal(work.begin(), work.end(), img.Dsp.begin()));
    EXPECT_EQ(img.Dsp[352], kStale);
    EXPECT_TRUE(std::equal(memory.begin(), memory.end(), img.Data.begin()));
    EXPECT_EQ(img.Data[48], kStale);
    EXPECT_EQ(s.Slots[kSlot].DevName, "Hall B          ");
    EXPECT_EQ(s.Slots[kSlot].DspVersion, "1.1.3");
    EXPECT_EQ(s.Slots[kSlot].FwVersion, "2.0.7");

    const DevRec& d = s.Slots[kSlot].DevData;
    // Standby, sleep and LED mode stay in the device data alone, compared above.
    // Only a byte of 1 sets the password or the lock.
    EXPECT_FALSE(d.PasswordSet);
    EXPECT_FALSE(d.Locked);
    EXPECT_EQ(d.IpAddr, (std::array<uint8_t, 4>{193, 168, 0, 100}));
    for (std::size_t p = 0; p < kProgStates; ++p) {
        SCOPED_TRACE(p);
        if (p == 3 || p == 9) {
            // A stored program's state is its own number, while an empty one reads 255.
            EXPECT_EQ(d.ProgState[p], static_cast<double>(p));
            EXPECT_EQ(d.ProgName[p], Padded(p == 3 ? "Third" : "Ninth"));
        } else if (p <= 15) {
            EXPECT_EQ(d.ProgState[p], 255.0);
            EXPECT_EQ(d.ProgName[p], "Program Empty   ");
        } else {
            EXPECT_EQ(d.ProgState[p], kStaleState);
            EXPECT_EQ(d.ProgName[p], kKept);
        }
    }
    EXPECT_EQ(d.CurProgName, Padded("Ninth"));
    // The request fetches 16 bytes but the slot keeps 15 of them.
    const Bytes sleep = DevMem(480, 15);
    EXPECT_TRUE(std::equal(sleep.begin(), sleep.end(), s.Slots[kSlot].SleepCfg.begin()));
    EXPECT_EQ(s.Slots[kSlot - 1].SleepCfg[0], 0);  // another slot's sleep settings are its own
    EXPECT_FALSE(s.Slots[kSlot].DevDataValid);      // the editor's load makes them valid
    EXPECT_TRUE(s.Slots[kSlot].LinkState.Connected);
}

// The reads of a double-click on a type-0 row whose data are not valid yet.
// The password and lock bytes as the device holds them: only a byte of 1 sets its flag.
TEST_F(DeviceRead, OnlyAByteOfOneSetsThePasswordOrTheLock) {
    AttachTcp(2);
    const struct {
        uint8_t password, locked;
        bool passwordSet, isLocked;
    } cases[] = {{0, 0, false, false}, {1, 0, true, false}, {0, 1, false, true},
                 {1, 1, true, true},   {2, 255, false, false}};
    // The reads share one slot, so the order matters: going from 1, 0 to 0, 1 also shows that a
    // later read clears a flag set by an earlier one.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.password) + " " + std::to_string(c.locked));
        sim_->WithDevice([&](devsim::Device& d) {
            d.DevMem()[22] = c.password;
            d.DevMem()[23] = c.locked;
        });
        ASSERT_TRUE(Read());
        EXPECT_EQ(s_->Slots[kSlot].DevData.PasswordSet, c.passwordSet);
        EXPECT_EQ(s_->Slots[kSlot].DevData.Locked, c.isLocked);
    }
}

TEST_F(DeviceRead, Type0RequestSequence) {
    AttachTcp(0, "127.0.0.3");
    sim_->WithDevice([](devsim::Device& d) {
        // Only the first four of the eight bytes belong in IpAddr. The nines would show up if the
        // wrong half were taken.
        const uint8_t ip[8] = {10, 1, 2, 3, 9, 9, 9, 9};
        std::copy(std::begin(ip), std::end(ip), d.DevMem().begin() + 40);
    });

    EXPECT_TRUE(Read());

    std::vector<Bytes> states;
    for (int p0 = 0; p0 <= 56; p0 += 8) states.push_back(Req(CmdReadProgramStates, p0));
    EXPECT_EQ(sim_->Requests(),
              Join({ImageReads(320), {Req(CmdReadVersions), Mem(0, 16), Mem(16, 16), Mem(32, 16), Mem(40, 8)},
                    states, {Mem(384, 16), Mem(480, 16)}}));
    // 11 image blocks, versions, device memory, 8 state blocks, 64 programs, current name and
    // sleep settings make 87. No program is stored, so the 64 program steps send no request.
    EXPECT_EQ(steps_, 87);
    EXPECT_EQ(s_->Slots[kSlot].DevData.IpAddr, (std::array<uint8_t, 4>{10, 1, 2, 3}));
    EXPECT_EQ(s_->Slots[kSlot].DevData.CurProgName, "Default         ");
    EXPECT_EQ(s_->Slots[kSlot].DspVersion, "1.1.5-B");
    EXPECT_EQ(s_->Slots[kSlot].FwVersion, "1.0.4");
}

TEST_F(DeviceRead, The860RKeepsItsMirroringByteAndReadsItsMixerAndNames) {
    AttachTcp(3, "127.0.0.4");
    StoreProgram(2, "Two");
    sim_->WithDevice([](devsim::Device& d) {
        d.DevMem()[47] = 5;
        d.DevMem()[21] = 4 | 1;
        d.DevMem()[34] = 1;
        for (int k = 0; k < 16; ++k) d.DevMem()[608 + static_cast<std::size_t>(k)] = static_cast<uint8_t>(k + 1);
    });
    const Bytes work = WorkMem();
    const Bytes mixer = DevMem(608, 16);

    EXPECT_TRUE(Read());

    std::vector<Bytes> states;
    for (int p0 = 0; p0 <= 48; p0 += 8) states.push_back(Req(CmdReadProgramStates, p0));
    // Here the names lie 512 bytes apart from 1232 on, so program 2 is read at 2256. The current
    // name is at 528, where the other types have it at 384.
    EXPECT_EQ(sim_->Requests(),
              Join({ImageReads(480),
                    {Req(CmdReadVersions), Mem(0, 16), Mem(16, 16), Mem(32, 16), Mem(40, 8), Mem(608, 16)},
                    states, {Mem(1232 + 512 * 2, 16), Mem(528, 16), Mem(480, 16)}}));
    // 16 image blocks, versions, device memory, 7 state blocks, 56 programs, current name and
    // sleep settings make 83. The address and mixer reads add no step of their own.
    EXPECT_EQ(steps_, 83);
    const Shared& s = *s_;
    const Image860RRec& img = s.Slots[kSlot].ParamImage860R;
    EXPECT_TRUE(std::equal(work.begin(), work.end(), img.Dsp.begin()));
    EXPECT_EQ(img.Data[47], 5);  // standby mirroring as the device holds it (it reads as on)
    EXPECT_EQ(img.Data[21], 4 | 1);  // the input trigger on (bit 2), as the device holds it
    EXPECT_EQ(img.Data[34], 1);
    EXPECT_TRUE(std::equal(mixer.begin(), mixer.end(), img.Data.begin() + 608));
    EXPECT_EQ(img.Data[624], kStale);
    EXPECT_EQ(s.Slots[kSlot].DevData.IpAddr, (std::array<uint8_t, 4>{192, 168, 0, 100}));
    EXPECT_EQ(s.Slots[kSlot].DevData.ProgName[2], Padded("Two"));
    EXPECT_EQ(s.Slots[kSlot].DevData.ProgName[3], "Program Empty   ");
    EXPECT_EQ(s.Slots[kSlot].DevData.ProgName[56], kKept);
    EXPECT_EQ(s.Slots[kSlot].DevData.CurProgName, Padded("Two"));
    EXPECT_EQ(s.Slots[kSlot].ParamImageStd.Data[47], kStale);
}

TEST_F(DeviceRead, VersionTexts) {
    // The DSP text gets "-B" in each case but 1.1.3. The last case has a lower first number than
    // 1.1.3 and still gets it, so the suffix does not simply mark newer versions. The firmware
    // text never has one here.
    const struct {
        std::array<uint8_t, 3> dsp;
        const char* text;
    } cases[] = {{{1, 1, 3}, "1.1.3"}, {{1, 1, 4}, "1.1.4-B"}, {{2, 0, 0}, "2.0.0-B"}, {{0, 255, 9}, "0.255.9-B"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        AttachTcp(1);
        sim_->WithDevice([&](devsim::Device& d) { d.SetVersions(c.dsp, {3, 2, 1}); });
        EXPECT_TRUE(Read());
        EXPECT_EQ(s_->Slots[kSlot].DspVersion, c.text);
        EXPECT_EQ(s_->Slots[kSlot].FwVersion, "3.2.1");
    }
}

// Names as the device holds them, 16 bytes each, read as device name, current program name and the
// name of stored program 1: the texts show no control characters, the image keeps the bytes.
TEST_F(DeviceRead, NamesShowNoControlCharactersAndTheImageKeepsTheBytes) {
    // A zero byte ends the text, so "Hall" loses its padding and a leading zero gives an empty
    // string. Other control bytes, DEL and the bytes without a character each become one space,
    // which keeps the length at 16. Bytes from 0x80 up are read as Windows-1252 and expected as
    // UTF-8, so 0x80 becomes the euro sign.
    const struct {
        const char* what;
        Bytes bytes;
        std::string text;
    } cases[] = {
        {"NUL in the middle", {'H', 'a', 'l', 'l', 0, 'B', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}, "Hall"},
        {"all zero", Bytes(16, 0), ""},
        {"bytes below 32", {'A', 9, 'B', 1, 'C', 31, 'D', 13, 10, 'E', ' ', ' ', ' ', ' ', ' ', ' '},
         "A B C D  E      "},
        {"code-page letters", {'C', 'a', 'f', 0xE9, ' ', 0x80, ' ', 0x8A, 0xFC, 0xDF, 0xF1, 0xC5, ' ', ' ', ' ', ' '},
         "Caf\u00E9 \u20AC \u0160\u00FC\u00DF\u00F1\u00C5    "},
        {"DEL and unassigned bytes", {'X', 0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D, 'Y', ' ', ' ', ' ', ' ', ' ', ' ', ' ', 'Z'},
         "X      Y       Z"},
        {"NUL first, text after", {0, 'L', 'o', 's', 't', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AttachTcp(0);
        // The program has to be stored first, or the read would take it as empty and never ask for
        // its name. The raw bytes then replace the placeholder at 832 + 352.
        StoreProgram(1, "placeholder");
        sim_->WithDevice([&](devsim::Device& d) {
            std::copy(c.bytes.begin(), c.bytes.end(), d.DevMem().begin());          // device name
            std::copy(c.bytes.begin(), c.bytes.end(), d.DevMem().begin() + 384);    // current program
            std::copy(c.bytes.begin(), c.bytes.end(), d.DevMem().begin() + 832 + 352);  // program 1
        });

        ASSERT_TRUE(Read());

        const Shared& s = *s_;
        EXPECT_EQ(s.Slots[kSlot].DevName, c.text);
        EXPECT_EQ(s.Slots[kSlot].DevData.CurProgName, c.text);
        EXPECT_EQ(s.Slots[kSlot].DevData.ProgName[1], c.text);
        const auto& data = s.Slots[kSlot].ParamImageStd.Data;
        EXPECT_TRUE(std::equal(c.bytes.begin(), c.bytes.end(), data.begin()));
        // The read must not write the converted text back to the device.
        EXPECT_EQ(DevMem(0, 16), c.bytes);
        EXPECT_EQ(DevMem(384, 16), c.bytes);
    }
}

// A type-2 device with programs 3 and 9 stored stops answering after k requests: at the first image
// block, a middle one, the versions, the device memory, the program states, the program names and
// the current program's name. The read stops there and leaves every record of the slot as it was
// before it (a device lost halfway puts no mix of old and new into the image).
struct StopCase {
    std::size_t k;  // answered requests
    int steps;
};

// Expects the marks set by Prepare, plus kKept in DevName, which the caller must set beforehand.
// Sixteen programs are enough, as a type-2 read goes no further.
void ExpectUntouched(const DeviceSlot& d) {
    const auto stale = [](const auto& bytes) {
        return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == kStale; });
    };
    EXPECT_TRUE(stale(d.ParamImageStd.Dsp));
    EXPECT_TRUE(stale(d.ParamImageStd.Data));
    EXPECT_TRUE(stale(d.ParamImage860R.Dsp));
    EXPECT_TRUE(stale(d.SleepCfg));
    EXPECT_TRUE(stale(d.DevData.IpAddr));
    EXPECT_EQ(d.DspVersion, "old dsp");
    EXPECT_EQ(d.FwVersion, "old fw");
    EXPECT_EQ(d.DevName, kKept);
    for (std::size_t p = 0; p < 16; ++p) {
        EXPECT_EQ(d.DevData.ProgState[p], kStaleState) << p;
        EXPECT_EQ(d.DevData.ProgName[p], kKept) << p;
    }
    EXPECT_EQ(d.DevData.CurProgName, kKept);
}

TEST_F(DeviceRead, StopsAtTheFirstMissingReplyArmedOrNot) {
    // Steps lag behind or run ahead of requests as the work is grouped. After 13 replies the first
    // memory block is in but the group is unfinished, so the count is 11 + 1 = 12. After 18, the
    // read has passed 11 image blocks, versions, memory, 2 state blocks and programs 0 to 8, which
    // makes 24, and waits for the name of program 9. After 20, only the sleep settings are
    // outstanding.
    const StopCase cases[] = {{0, 0}, {5, 5}, {11, 11}, {13, 12}, {16, 14}, {18, 24}, {20, 32}};
    for (const bool armed : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << (armed ? "armed" : "not armed") << ", answered " << c.k);
            windows_ = {};
            AttachTcp(2);
            StoreProgram(3, "Third");
            StoreProgram(9, "Ninth");
            s_->OfflineOnError = armed;
            s_->Slots[kSlot].DevName = kKept;
            // A dropped connection is a missing reply the link notices at once.
            sim_->FallSilentAfter(c.k, Failure::DropConnection);

            EXPECT_FALSE(Read());

            // The unanswered request is recorded too, so k + 1 means that nothing was sent after
            // it.
            EXPECT_EQ(sim_->Requests().size(), c.k + 1);
            EXPECT_EQ(steps_, c.steps);
            const Shared& s = *s_;
            EXPECT_FALSE(s.Slots[kSlot].DevDataValid);
            ASSERT_EQ(windows_.boxes.size(), 1u);
            EXPECT_EQ(windows_.boxes[0].text, armed ? kTransactionText : "Device disconnected");
            EXPECT_EQ(windows_.boxes[0].title, "Communication problem");
            EXPECT_EQ(windows_.boxes[0].icon, MsgIcon::Exclamation);
            EXPECT_EQ(windows_.boxes[0].buttons, MsgButtons::Ok);
            EXPECT_EQ(windows_.rows, (std::vector<std::pair<int, std::string>>{
                                         {kSlot, "IP:127.0.0.2 -  TQ2-5400  - Off-line"}}));
            EXPECT_FALSE(s.Slots[kSlot].LinkState.Connected);
            EXPECT_TRUE(s.Slots[kSlot].DevOffline);
            ExpectUntouched(s.Slots[kSlot]);
        }
    }
}

// Inside one event's work the transaction's lost device is told about once the work is over; a
// device the read itself finds missing (the off-line handling disarmed) is told about at once.
// Either way the read stops at the silent request and the user hears of it once.
TEST_F(DeviceRead, InsideAnEventsWorkTheLostDeviceIsToldOnce) {
    for (const bool armed : {false, true}) {
        SCOPED_TRACE(armed ? "armed" : "not armed");
        windows_ = {};
        AttachTcp(2);
        s_->OfflineOnError = armed;
        sim_->FallSilentAfter(3, Failure::DropConnection);
        {
            DeviceWork work(*s_);
            EXPECT_FALSE(Read());
            EXPECT_EQ(sim_->Requests().size(), 4u);
            EXPECT_EQ(steps_, 3);
            EXPECT_EQ(windows_.boxes.size(), armed ? 0u : 1u);
            // In the armed case the message was held back until now. The single box counted after
            // the scope shows that neither this call nor the end of the work repeats one already
            // shown.
            work.Decide();
        }
        ASSERT_EQ(windows_.boxes.size(), 1u);
        EXPECT_EQ(windows_.boxes[0].text, armed ? kTransactionText : "Device disconnected");
        EXPECT_EQ(windows_.rows.size(), 1u);
        EXPECT_TRUE(s_->Slots[kSlot].DevOffline);
        EXPECT_FALSE(s_->Slots[kSlot].DevDataValid);
    }
}

// Over USB a silent device costs one time-out: the read stops at the first request left unanswered.
TEST_F(DeviceRead, SilentUsbDeviceCostsOneTimeOut) {
    AttachPty(1);
    sim_->FallSilentAfter(12);
    // Must be created after AttachPty, which replaces the state and simulator that the clock is
    // given.
    const devsim::SilentClock clock(s_->Wait, {sim_.get()});

    EXPECT_FALSE(Read());
    EXPECT_GT(clock.Jumps(), 0);

    // Twelve answered requests and the silent one. A retry or any further request would raise the
    // count.
    EXPECT_EQ(sim_->Requests().size(), 13u);
    EXPECT_EQ(steps_, 12);
    EXPECT_FALSE(s_->UsbLink->SerialIsOpen());
    ASSERT_EQ(windows_.boxes.size(), 1u);
    EXPECT_EQ(windows_.boxes[0].text, "Device disconnected");
    EXPECT_EQ(windows_.rows, (std::vector<std::pair<int, std::string>>{{kSlot, "USB -  TQ4-240  - Off-line"}}));
    EXPECT_TRUE(s_->Slots[kSlot].DevOffline);
    // Still the empty default from Prepare: the name is stored only once a read succeeds.
    EXPECT_EQ(s_->Slots[kSlot].DevName, "");
}

TEST_F(DeviceRead, NothingReachesTheDeviceInDemoModeOrWhenNotConnected) {
    AttachTcp(0);
    s_->Session.DemoMode = true;
    // Demo mode counts as success without any step, and the versions come from the demo texts in
    // the state.
    EXPECT_TRUE(Read());
    EXPECT_EQ(s_->Slots[kSlot].DspVersion, "demo dsp");
    EXPECT_EQ(s_->Slots[kSlot].FwVersion, "demo fw");
    EXPECT_EQ(steps_, 0);
    EXPECT_TRUE(windows_.boxes.empty());

    // A slot marked off-line earlier: its requests are suppressed, so the read reports the device lost.
    s_->Session.DemoMode = false;
    s_->Slots[kSlot].LinkState.Connected = false;
    EXPECT_FALSE(Read());
    EXPECT_EQ(steps_, 0);
    ASSERT_EQ(windows_.boxes.size(), 1u);
    EXPECT_EQ(windows_.boxes[0].text, "Device disconnected");
    EXPECT_TRUE(s_->Slots[kSlot].DevOffline);
}

}  // namespace
}  // namespace sonvela
