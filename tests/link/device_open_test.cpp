// Opening a device for its editor without a window: the sequence against a simulated device over
// loopback TCP and a pseudo-terminal, with the hooks recording what the list would show and when, on
// a virtual clock of their own; a silent device's waits run on the silent device's clock.
#include "link/device_open.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "com_port.h"
#include "devsim.h"
#include "link/commands.h"
#include "recording_windows.h"
#include "shell/device_notices.h"
#include "silent_clock.h"
#include "transport/serial_link.h"
#include "transport/tcp_link.h"

namespace sonvela {
namespace {

using devsim::Failure;
using devsim::Simulator;

constexpr int64_t kPauseUs = 50'000;  // the list's pause
constexpr int64_t kFrameUs = 16'000;  // the longest wait between two repaints in a pause
// Steps of a whole read: image and information.
constexpr int kReadSteps0 = 87;
constexpr int kReadSteps3 = 83;
constexpr const char* kName = "Stage left";

enum class Line { Tcp, Pty };
const char* LineName(Line l) { return l == Line::Tcp ? "tcp" : "pty"; }

int CodeOf(const std::vector<uint8_t>& frame) { return frame.size() > 3 ? frame[3] : -1; }

std::vector<int> Codes(const Simulator& sim) {
    std::vector<int> out;
    for (const auto& r : sim.Requests()) out.push_back(CodeOf(r));
    return out;
}

std::size_t HellosOf(const Simulator& sim) {
    const std::vector<int> codes = Codes(sim);
    return static_cast<std::size_t>(std::count(codes.begin(), codes.end(), CmdHello));
}

// The list's side as a log: each step by its name (the read's steps counted as one entry), each call
// of a hook by its name, and for each when on the hooks' own clock and how many hellos the device
// had received by then. The clock moves only by the pauses' sleeps and by the work a test puts in
// the pause.
class Recorder final : public OpenHooks {
public:
    explicit Recorder(const Simulator& sim) : sim_(sim) {}

    struct Mark {
        int64_t at;
        std::size_t hellos;
    };
    struct Sleep {
        int64_t at, us;
    };

    const Pacer& Pace() override { return pace_; }
    void Step(OpenStep step) override {
        if (step == OpenStep::ReadStep) {
            ++steps_;
            if (log.empty() || !log.back().starts_with("steps ")) log.emplace_back();
            log.back() = "steps " + std::to_string(steps_);
            return;
        }
        steps_ = 0;
        Note(Name(step));
    }
    bool ConfirmReconnect() override {
        Note("confirm");
        return confirm;
    }
    bool EditorShownOffline() override { return shownOffline; }
    void ReadyInPause(int64_t endUs) override {
        Note("ready");
        readyEnd = endUs;
        now += workUs;
        if (throwInPause) throw std::runtime_error("no window");
    }
    void DiscardReadied() override { Note("discard"); }
    void DropReadied() override { Note("drop"); }
    bool ShowEditor() override {
        Note("show");
        return true;
    }
    void ShowReadAgain() override { Note("show again"); }

    int64_t now = 7'000'000;
    int64_t workUs = 0;  // what the work in the pause takes
    bool throwInPause = false;
    bool confirm = true;
    bool shownOffline = false;
    int64_t readyEnd = -1;
    std::vector<std::string> log;
    std::map<std::string, Mark> marks;  // the last of each name
    std::vector<int64_t> repaints;
    std::vector<Sleep> sleeps;

private:
    static std::string Name(OpenStep step) {
        switch (step) {
        case OpenStep::Reconnected: return "reconnected";
        case OpenStep::Identifying: return "identifying";
        case OpenStep::Preparing: return "preparing";
        case OpenStep::Reading: return "reading";
        case OpenStep::ReadStep: return "step";
        case OpenStep::Greeting: return "greeting";
        case OpenStep::ReadingAgain: return "reading again";
        }
        return "?";
    }
    void Note(const std::string& what) {
        log.push_back(what);
        marks[what] = {now, HellosOf(sim_)};
    }

    const Simulator& sim_;
    int steps_ = 0;
    const Pacer pace_{[this] { return now; }, [this] { repaints.push_back(now); },
                      [this](int64_t us) {
                          sleeps.push_back({now, us});
                          now += us;
                      }};
};

std::string Steps(int n) { return "steps " + std::to_string(n); }

// One device in slot 1, found over TCP/IP or USB.
class DeviceOpen : public testing::Test {
protected:
    static constexpr int16_t kSlot = 1;
    static constexpr SlotId kId = *SlotId::Of(kSlot);
    static constexpr const char* kAddress = "127.0.0.2";

    ~DeviceOpen() override { s_.reset(); }

    // A device of `deviceType` on `line`, listed as `listedType`, as discovery leaves it: in use,
    // connected, on-line, not identified yet, its data not read. Over TCP/IP its connection is made
    // unless `connect` is false.
    void Found(Line line, int deviceType, int listedType, bool connect = true) {
        s_.reset();
        sim_ = std::make_unique<Simulator>(deviceType);
        sim_->WithDevice([](devsim::Device& d) { d.SetName(kName); });
        windows_ = std::make_unique<test::RecordingWindows>();
        s_ = std::make_unique<Shared>();
        Shared& s = *s_;
        s.Windows = windows_.get();
        s.LinkEnabled = true;
        s.LinkIdle = true;
        s.LastDevSlot = SlotId::Of(kSlot);
        DeviceSlot& d = s.Slots[kSlot];
        d.DevType = static_cast<int16_t>(listedType);
        d.DevName = "kept";
        d.LinkState.InUse = true;
        d.LinkState.Connected = true;
        d.LinkState.LinkId = kSlot;
        if (line == Line::Tcp) {
            ASSERT_TRUE(sim_->ListenTcp(kAddress, 0));
            s.Tcp.devicePort = sim_->Port();
            s.Session.LinkMode = 1;
            d.LinkState.IpAddress = kAddress;
            d.LinkState.ViaTcp = 1;
            s.TcpLink = std::make_unique<transport::TcpLink>(s.Wait, s.Tcp);
            ASSERT_EQ(s.TcpLink->TcpInit(33), 0);
            if (connect) {
                ASSERT_EQ(s.TcpLink->TcpConnect(kSlot, kAddress, sim_->Port(), 5000), 0);
            }
        } else {
            const std::string pty = sim_->OpenPty();
            ASSERT_FALSE(pty.empty());
            s.Session.LinkMode = 0;
            s.InitCfg.ComPort = 1;
            s.UsbLink = std::make_unique<transport::SerialLink>(s.Wait);
            test::MapComPort(*s.UsbLink, 1, pty);
        }
    }

    // The device as it is after a first opening: identified, its data valid.
    void Opened() {
        s_->Slots[kSlot].DevIdentified = true;
        s_->Slots[kSlot].DevDataValid = true;
    }

    // The device was lost while its editor stayed open, shown off-line: it is to be reconnected.
    void LostWithEditorOpen(Line line) {
        Shared& s = *s_;
        DeviceSlot& d = s.Slots[kSlot];
        d.DevIdentified = true;
        d.LinkState.Connected = false;
        d.LinkState.EditorOpen = true;
        d.DevOffline = true;
        if (line == Line::Tcp) s.TcpLink->TcpDisconnect(kSlot);
    }

    OpenOutcome Open(Recorder& hooks) {
        sim_->ClearRequests();
        return OpenDevice(*s_, kId, hooks);
    }

    DeviceSlot& Slot() { return s_->Slots[kSlot]; }

    // Every sleep of the pauses is at most a frame and follows a repaint at its own start.
    static void ExpectRepaintedThroughPauses(const Recorder& r) {
        for (const Recorder::Sleep& sleep : r.sleeps) {
            EXPECT_LE(sleep.us, kFrameUs) << "at " << sleep.at;
            EXPECT_NE(std::find(r.repaints.begin(), r.repaints.end(), sleep.at), r.repaints.end())
                << "a sleep at " << sleep.at << " without a repaint before it";
        }
    }

    std::unique_ptr<Simulator> sim_;
    std::unique_ptr<test::RecordingWindows> windows_;
    std::unique_ptr<Shared> s_;
};

// A first double-click: the probe, the whole read step by step, the two hellos a pause apart with the
// editor readied in the pause, then the showing once the device took the second.
TEST_F(DeviceOpen, AFirstOpeningIdentifiesReadsGreetsAndShowsInThatOrder) {
    struct Case {
        Line line;
        int type;
        int steps;
    };
    for (const Case c : {Case{Line::Tcp, 0, kReadSteps0}, Case{Line::Pty, 0, kReadSteps0},
                         Case{Line::Tcp, 3, kReadSteps3}, Case{Line::Pty, 3, kReadSteps3}}) {
        SCOPED_TRACE(std::string(LineName(c.line)) + " type " + std::to_string(c.type));
        ASSERT_NO_FATAL_FAILURE(Found(c.line, c.type, c.type));
        Recorder r(*sim_);

        EXPECT_EQ(Open(r), OpenOutcome::Shown);

        const std::vector<std::string> expected{"identifying", "preparing", "reading", Steps(c.steps),
                                                "greeting",    "ready",     "show"};
        EXPECT_EQ(r.log, expected);
        const std::vector<int> codes = Codes(*sim_);
        ASSERT_GE(codes.size(), 4u);
        EXPECT_NE(codes.front(), CmdHello);  // the probe
        EXPECT_EQ(codes[1], CmdReadImageBlock);
        EXPECT_EQ(codes[codes.size() - 2], CmdHello);
        EXPECT_EQ(codes.back(), CmdHello);
        EXPECT_EQ(HellosOf(*sim_), 2u);
        // Readied after the first hello, shown after the second, which left when the pause was over.
        EXPECT_EQ(r.marks["ready"].hellos, 1u);
        EXPECT_EQ(r.marks["show"].hellos, 2u);
        EXPECT_EQ(r.readyEnd, r.marks["ready"].at + kPauseUs);
        EXPECT_EQ(r.marks["show"].at, r.readyEnd);
        ExpectRepaintedThroughPauses(r);

        EXPECT_TRUE(Slot().DevIdentified);
        EXPECT_TRUE(Slot().LinkState.EditorOpen);
        EXPECT_EQ(Slot().DevName.substr(0, 10), kName);
        EXPECT_TRUE(windows_->boxes.empty());
    }
}

// The second hello leaves when the pause is over, however long the work in the pause takes: never
// sooner, never after more than the work. A device whose data are valid is not read again.
TEST_F(DeviceOpen, TheSecondHelloLeavesWhenThePauseIsOverWhateverTheWorkInIt) {
    struct Case {
        int64_t workUs;
        int64_t helloAfterUs;  // from the first hello
    };
    for (const Case c : {Case{0, kPauseUs}, Case{30'000, kPauseUs}, Case{49'000, kPauseUs}, Case{70'000, 70'000}}) {
        SCOPED_TRACE(c.workUs);
        ASSERT_NO_FATAL_FAILURE(Found(Line::Tcp, 0, 0));
        Opened();
        Recorder r(*sim_);
        r.workUs = c.workUs;

        EXPECT_EQ(Open(r), OpenOutcome::Shown);

        const std::vector<std::string> expected{"preparing", "greeting", "ready", "show"};
        EXPECT_EQ(r.log, expected);
        EXPECT_EQ(Codes(*sim_), (std::vector<int>{CmdHello, CmdHello}));
        EXPECT_EQ(r.marks["show"].at - r.marks["ready"].at, c.helloAfterUs);
        ExpectRepaintedThroughPauses(r);
    }
}

// Work in the pause that fails fails the opening once the second hello is out: the device is greeted
// as always, and no editor is shown.
TEST_F(DeviceOpen, AFaultInThePauseComesOutAfterTheSecondHello) {
    ASSERT_NO_FATAL_FAILURE(Found(Line::Tcp, 3, 3));
    Opened();
    Recorder r(*sim_);
    r.throwInPause = true;

    EXPECT_THROW(Open(r), std::runtime_error);

    EXPECT_EQ(HellosOf(*sim_), 2u);
    EXPECT_EQ(r.marks.count("show"), 0u);
    EXPECT_FALSE(Slot().LinkState.EditorOpen);
}

// An off-line device that does not answer: the question, the line opened, the probe and once more,
// then the outcome that has the list tell the user; nothing read, nothing greeted. A No sends nothing.
TEST_F(DeviceOpen, AnOfflineDeviceThatDoesNotAnswerIsProbedTwiceThenGivenUp) {
    for (const Line line : {Line::Tcp, Line::Pty}) {
        SCOPED_TRACE(LineName(line));
        ASSERT_NO_FATAL_FAILURE(Found(line, 0, 0));
        LostWithEditorOpen(line);
        Slot().LinkState.EditorOpen = false;
        sim_->SetFailure(Failure::Silent);
        devsim::SilentClock clock(s_->Wait, {sim_.get()});
        Recorder r(*sim_);

        EXPECT_EQ(Open(r), OpenOutcome::Unreachable);

        EXPECT_EQ(r.log, std::vector<std::string>{"confirm"});
        const auto requests = sim_->Requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[0], requests[1]);
        EXPECT_NE(CodeOf(requests[0]), CmdHello);
        EXPECT_FALSE(Slot().LinkState.Connected);
        EXPECT_TRUE(Slot().DevOffline);
        EXPECT_TRUE(windows_->boxes.empty());  // the list's to say
    }
    for (const Line line : {Line::Tcp, Line::Pty}) {
        SCOPED_TRACE(std::string(LineName(line)) + " declined");
        ASSERT_NO_FATAL_FAILURE(Found(line, 0, 0));
        LostWithEditorOpen(line);
        Recorder r(*sim_);
        r.confirm = false;

        EXPECT_EQ(Open(r), OpenOutcome::Declined);

        EXPECT_EQ(r.log, std::vector<std::string>{"confirm"});
        EXPECT_TRUE(sim_->Requests().empty());
        EXPECT_TRUE(Slot().DevOffline);
    }
}

// The editor left open while its device was off-line: the device is reconnected (its name read, its
// row on-line, then a pause), read again as for a first opening and shown in that editor, which is not
// "already open". One open on-line is, and nothing is sent.
TEST_F(DeviceOpen, AnEditorLeftOpenOfflineIsReconnectedReadAgainAndShownWhatWasRead) {
    for (const Line line : {Line::Tcp, Line::Pty}) {
        SCOPED_TRACE(LineName(line));
        ASSERT_NO_FATAL_FAILURE(Found(line, 0, 0));
        LostWithEditorOpen(line);
        Recorder r(*sim_);
        r.shownOffline = true;

        EXPECT_EQ(Open(r), OpenOutcome::ShownReadAgain);

        const std::vector<std::string> expected{"confirm",  "reconnected", "preparing", "reading", Steps(kReadSteps0),
                                                "greeting", "ready",       "show again"};
        EXPECT_EQ(r.log, expected);
        EXPECT_EQ(CodeOf(sim_->Requests().at(1)), CmdReadMemBlock);  // the name, after the probe
        EXPECT_EQ(r.marks["preparing"].at - r.marks["reconnected"].at, kPauseUs);
        EXPECT_EQ(r.marks["show again"].hellos, 2u);
        ExpectRepaintedThroughPauses(r);
        EXPECT_TRUE(Slot().LinkState.Connected);
        EXPECT_FALSE(Slot().DevOffline);
        EXPECT_EQ(Slot().DevName.substr(0, 10), kName);
        EXPECT_TRUE(Slot().LinkState.EditorOpen);
        EXPECT_TRUE(windows_->boxes.empty());
    }
    SCOPED_TRACE("open on-line");
    ASSERT_NO_FATAL_FAILURE(Found(Line::Tcp, 0, 0));
    Opened();
    Slot().LinkState.EditorOpen = true;
    Recorder r(*sim_);
    EXPECT_EQ(Open(r), OpenOutcome::AlreadyOpen);
    EXPECT_TRUE(r.log.empty());
    EXPECT_TRUE(sim_->Requests().empty());
}

// A device that answers the probe, but not as one of these families, is not identified: nothing more
// goes out, and the next opening probes again.
TEST_F(DeviceOpen, ADeviceThatAnswersTheProbeWronglyIsNotIdentified) {
    ASSERT_NO_FATAL_FAILURE(Found(Line::Tcp, 0, 0));
    sim_->SetFailure(Failure::WrongProbeByte);
    Recorder r(*sim_);

    EXPECT_EQ(Open(r), OpenOutcome::NotIdentified);

    EXPECT_EQ(r.log, std::vector<std::string>{"identifying"});
    EXPECT_EQ(sim_->Requests().size(), 1u);
    EXPECT_FALSE(Slot().DevIdentified);
    EXPECT_FALSE(Slot().LinkState.EditorOpen);
}

// A device that names another type than it is listed as is read again as that type, once, and its
// editor opens over the second read; what was readied over the first goes. One that then names yet
// another type gets no editor.
TEST_F(DeviceOpen, ADeviceOfTheOtherFamilyIsReadAgainAsItOnce) {
    struct Case {
        const char* name;
        Line line;
        std::function<void(devsim::Device&)> plant;  // on an 860R listed as type 0
        OpenOutcome outcome;
        int16_t typeAfter;
        std::vector<std::string> log;
    };
    const std::vector<std::string> readAs0{"preparing", "reading", Steps(kReadSteps0), "greeting"};
    const auto join = [&readAs0](std::vector<std::string> tail) {
        std::vector<std::string> all = readAs0;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    const std::vector<Case> cases{
        {"came back as an 860R", Line::Tcp, {}, OpenOutcome::Shown, 3,
         join({"discard", "discard", "reading again", "reading", Steps(kReadSteps3), "greeting", "ready", "show"})},
        {"came back as an 860R", Line::Pty, {}, OpenOutcome::Shown, 3,
         join({"discard", "discard", "reading again", "reading", Steps(kReadSteps3), "greeting", "ready", "show"})},
        {"changed between the hellos", Line::Tcp,
         [](devsim::Device& d) {
             d.SetReportedType(0);
             d.SetReportedTypeAfterHellos(1, 3);
         },
         OpenOutcome::Shown, 3,
         join({"ready", "discard", "discard", "reading again", "reading", Steps(kReadSteps3), "greeting", "ready",
               "show"})},
        {"named yet another type", Line::Tcp, [](devsim::Device& d) { d.SetReportedTypeAfterHellos(2, 1); },
         OpenOutcome::TypeUnsettled, 1,
         join({"discard", "discard", "reading again", "reading", Steps(kReadSteps3), "greeting", "discard",
               "discard"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + LineName(c.line));
        ASSERT_NO_FATAL_FAILURE(Found(c.line, 3, 0));
        Slot().DevIdentified = true;
        if (c.plant) sim_->WithDevice(c.plant);
        Recorder r(*sim_);

        EXPECT_EQ(Open(r), c.outcome);

        EXPECT_EQ(r.log, c.log);
        EXPECT_EQ(Slot().DevType, c.typeAfter);
        EXPECT_EQ(HellosOf(*sim_), 4u);
        EXPECT_EQ(Slot().LinkState.EditorOpen, c.outcome == OpenOutcome::Shown);
        if (c.outcome == OpenOutcome::Shown) {
            EXPECT_EQ(r.marks["show"].hellos, 4u);
        }
        EXPECT_TRUE(windows_->boxes.empty());
    }
}

// A line lost on the way ends the opening where it is lost: the read stops at the request that got no
// reply, the hellos end the opening after the pause; no editor is shown, the device is off-line and
// the user told once in the shell's words.
TEST_F(DeviceOpen, ALostLineEndsTheOpeningWhereItIsLost) {
    struct Case {
        const char* name;
        Line line;
        bool dataValid;
        std::function<void(Simulator&)> lose;
        std::vector<std::string> log;
        const char* told;
    };
    const std::vector<Case> cases{
        {"mid-read", Line::Tcp, false, [](Simulator& sim) { sim.FallSilentAfter(5, Failure::DropConnection); },
         {"preparing", "reading", Steps(5)}, kDisconnectedText},
        {"mid-read", Line::Pty, false, [](Simulator& sim) { sim.FallSilentAfter(5, Failure::Silent); },
         {"preparing", "reading", Steps(5)}, kDisconnectedText},
        {"at the first hello", Line::Tcp, true, [](Simulator& sim) { sim.FailFrom(CmdHello, Failure::Silent); },
         {"preparing", "greeting", "drop"}, kOfflineText},
        {"at the second hello", Line::Pty, true,
         [](Simulator& sim) { sim.FallSilentAfter(1, Failure::Silent, CmdHello); },
         {"preparing", "greeting", "ready", "drop"}, kOfflineText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + LineName(c.line));
        ASSERT_NO_FATAL_FAILURE(Found(c.line, 0, 0));
        Slot().DevIdentified = true;
        Slot().DevDataValid = c.dataValid;
        c.lose(*sim_);
        devsim::SilentClock clock(s_->Wait, {sim_.get()});
        Recorder r(*sim_);

        EXPECT_EQ(Open(r), OpenOutcome::Lost);

        EXPECT_EQ(r.log, c.log);
        EXPECT_EQ(Slot().DevName, "kept");
        EXPECT_FALSE(Slot().LinkState.Connected);
        EXPECT_TRUE(Slot().DevOffline);
        EXPECT_FALSE(Slot().DevDataValid);
        EXPECT_FALSE(Slot().LinkState.EditorOpen);
        ASSERT_EQ(windows_->boxes.size(), 1u);
        EXPECT_EQ(windows_->boxes[0].text, c.told);
        EXPECT_EQ(windows_->boxes[0].title, "Communication problem");
    }
}

// The list's refresh of one row: what it lists and what it sends.
TEST_F(DeviceOpen, ARefreshedRowIsListedAsItsDeviceAnswers) {
    struct Case {
        const char* name;
        Line line;
        std::function<void(Shared&, Simulator&)> plant;
        RowState row;
        std::size_t hellos;
        std::string nameAfter;
        bool offline;
        int16_t typeAfter;
    };
    const std::vector<Case> cases{
        {"tcp, connected", Line::Tcp, {}, RowState::Online, 0, "kept", false, 0},
        {"tcp, connected anew, naming an 860R", Line::Tcp,
         [](Shared& s, Simulator& sim) {
             s.TcpLink->TcpDisconnect(kSlot);
             sim.WithDevice([](devsim::Device& d) { d.SetReportedType(3); });
         },
         RowState::Online, 1, "kept", false, 3},
        {"tcp, refused", Line::Tcp,
         [](Shared& s, Simulator& sim) {
             s.TcpLink->TcpDisconnect(kSlot);
             sim.SetFailure(Failure::RefuseConnections);
         },
         RowState::Offline, 0, "TQ4-860", true, 0},
        {"usb, silent", Line::Pty, [](Shared&, Simulator& sim) { sim.SetFailure(Failure::Silent); }, RowState::Online,
         1, "kept", false, 0},
        {"demo over tcp", Line::Tcp, [](Shared& s, Simulator&) { s.Session.DemoMode = true; }, RowState::Offline, 0,
         "TQ4-860", false, 0},
        {"demo, neither usb nor tcp", Line::Tcp,
         [](Shared& s, Simulator&) {
             s.Session.DemoMode = true;
             s.Session.LinkMode = 2;
         },
         RowState::Unlisted, 0, "TQ4-860", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Found(c.line, 0, 0));
        Slot().DevName = "  kept ";
        Slot().DevOffline = true;
        if (c.plant) c.plant(*s_, *sim_);
        sim_->ClearRequests();
        devsim::SilentClock clock(s_->Wait, {sim_.get()});

        EXPECT_EQ(RefreshSlot(*s_, kId), c.row);

        EXPECT_EQ(HellosOf(*sim_), c.hellos);
        EXPECT_EQ(sim_->Requests().size(), c.hellos);
        EXPECT_EQ(Slot().DevName, c.nameAfter);
        EXPECT_EQ(Slot().DevOffline, c.offline);
        EXPECT_EQ(Slot().DevType, c.typeAfter);
    }
}

// A pause lasts until 50 ms after its start, the work before it included, in slices of at most a frame
// with a repaint before each; a pause already over repaints once and sleeps not.
TEST(ListPause, LastsFromItsStartAndRepaintsEachFrame) {
    struct Case {
        int64_t spentUs;  // since the pause's start
        std::vector<int64_t> sleeps;
        std::size_t repaints;
    };
    for (const Case& c : {Case{0, {16'000, 16'000, 16'000, 2'000}, 4}, Case{20'000, {16'000, 14'000}, 2},
                          Case{34'000, {16'000}, 1}, Case{50'000, {}, 1}, Case{80'000, {}, 1}}) {
        SCOPED_TRACE(c.spentUs);
        int64_t now = 1'000'000;
        std::vector<int64_t> sleeps;
        std::size_t repaints = 0;
        const Pacer pace{[&] { return now; }, [&] { ++repaints; },
                         [&](int64_t us) {
                             sleeps.push_back(us);
                             now += us;
                         }};
        const int64_t from = now;
        now += c.spentUs;

        PauseFrom(pace, from);

        EXPECT_EQ(sleeps, c.sleeps);
        EXPECT_EQ(repaints, c.repaints);
        EXPECT_EQ(now, std::max(from + kPauseUs, from + c.spentUs));
    }
}

}  // namespace
}  // namespace sonvela
