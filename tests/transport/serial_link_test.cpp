/*
 * Drives a serial line against pseudo-terminals, with the test playing the device on the master
 * end. The fixture's resolver turns port numbers into pseudo-terminal paths, so the link opens
 * them by COM name. Most tests then follow one path: open, send a frame and see it arrive, write a
 * reply from the device end, read it back. A result of 0 is success. The last two tests use no
 * link and check the listing of USB serial ports and the default resolver's range.
 */
#include "transport/serial_link.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "test_support.h"

namespace sonvela::transport {
namespace {

using namespace std::chrono_literals;
using testing::Bytes;
using testing::Frame;
using testing::MsSince;
using testing::Pty;
using testing::ReadUpTo;
using testing::WriteAll;
using testing::WriteLater;
using Clock = testing::Clock;

class SerialLinkTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(com1_.ok());
    ASSERT_TRUE(com2_.ok());
    // Covers three outcomes: a live pseudo-terminal for 1 and 2, a path that cannot be opened for
    // 3, and no port at all for other numbers.
    link_.SetPortResolver([this](int n) -> std::optional<std::string> {
      if (n == 1) return com1_.path();
      if (n == 2) return com2_.path();
      if (n == 3) return std::string("/nonexistent/ttyACM0");
      return std::nullopt;
    });
  }

  // Drops stale input and sends `request`, as an exchange does, and checks the device end received
  // exactly it.
  void SendAndExpect(const Bytes& request, Pty& device) {
    // A failed ASSERT here leaves only this helper; the calling test carries on.
    ASSERT_EQ(link_.DropStaleInput(), 0);
    ASSERT_EQ(link_.Send(request), 0);
    EXPECT_EQ(ReadUpTo(device.master(), request.size(), 5000), request);
  }

  Pty com1_;
  Pty com2_;
  WaitSetting wait_;
  // Declared last, so it is built after the wait setting it takes and destroyed before the
  // pseudo-terminals.
  SerialLink link_{wait_};
};

TEST_F(SerialLinkTest, OpenFailsForBadNamesRatesAndMissingPorts) {
  const struct {
    const char* name;
    int32_t baud;
  } cases[] = {
      {"COM4", 57600},   // no such port
      {"COM3", 57600},   // resolves to a path that does not exist
      {"COM0", 57600},  {"COM65", 57600}, {"COM", 57600},   {"COM-1", 57600}, {"com1", 57600},
      {"COM1x", 57600}, {"COM 1", 57600}, {"", 57600},      {"/dev/ttyS0", 57600},
      {"COM1", 0},      {"COM1", -9600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " @ " + std::to_string(c.baud));
    EXPECT_NE(link_.SerialOpen(c.name, c.baud), 0);
    EXPECT_FALSE(link_.SerialIsOpen());
  }
  // With no port open, dropping, sending and reading fail, while closing still succeeds.
  Bytes buf(13, 0);
  EXPECT_NE(link_.DropStaleInput(), 0);
  EXPECT_NE(link_.Send(Frame(1, 0)), 0);
  EXPECT_NE(link_.Read(buf, 10), 0);
  EXPECT_EQ(link_.SerialClose(), 0);
}

TEST_F(SerialLinkTest, EveryByteValuePassesUnchangedBothWays) {
  ASSERT_EQ(link_.SerialOpen("COM1", 57600), 0);
  EXPECT_TRUE(link_.SerialIsOpen());
  // Control characters (CR, LF, XON, XOFF, EOF, interrupt) would be eaten or translated on a cooked line.
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  SendAndExpect(all, com1_);

  ASSERT_TRUE(WriteAll(com1_.master(), all));
  Bytes got(256, 0);
  ASSERT_EQ(link_.Read(got, 5000), 0);
  EXPECT_EQ(got, all);
}

TEST_F(SerialLinkTest, ReplyArrivingDuringTheWaitIsReadWithoutRunningTheEventLoop) {
  ASSERT_EQ(link_.SerialOpen("COM1", 9600), 0);
  bool timerFired = false;
  // A zero timer fires only once an event loop runs, so the flag shows whether the read processed
  // events.
  QTimer::singleShot(0, [&] { timerFired = true; });

  SendAndExpect(Frame(1, 0x78), com1_);
  const Bytes reply = Frame(1, 0x1F);
  Bytes got(13, 0);
  {
    auto writer = WriteLater(com1_.master(), reply, 100ms);
    EXPECT_EQ(link_.Read(got, 10000), 0);
  }
  EXPECT_EQ(got, reply);
  EXPECT_FALSE(timerFired) << "the read ran the event loop";
  QCoreApplication::processEvents();
  EXPECT_TRUE(timerFired);
}

// No reply and replies cut short: the read fails after its time-out, leaves the buffer alone, and the
// stray bytes never reach the next exchange.
TEST_F(SerialLinkTest, MissingOrShortReplyTimesOutAndIsDiscardedBeforeTheNextRequest) {
  ASSERT_EQ(link_.SerialOpen("COM1", 57600), 0);
  // Frames are 13 bytes, so 12 is a reply just one byte short.
  for (size_t partial : {size_t{0}, size_t{1}, size_t{5}, size_t{12}}) {
    SCOPED_TRACE("partial reply of " + std::to_string(partial) + " bytes");
    SendAndExpect(Frame(2, 1), com1_);
    Bytes stray = Frame(2, 0xAA);
    stray.resize(partial);
    ASSERT_TRUE(WriteAll(com1_.master(), stray));

    // The 0xEE fill makes any byte written by the failed read show up.
    Bytes got(13, 0xEE);
    const auto start = Clock::now();
    EXPECT_NE(link_.Read(got, 200), 0);
    // The bound sits 20 ms under the time-out to allow for timer slack.
    EXPECT_GE(MsSince(start), 180);
    EXPECT_EQ(got, Bytes(13, 0xEE));

    // The drop inside this call must clear the stray bytes. With 5 left over, the next read would
    // return those 5 and the first 8 of the new reply.
    SendAndExpect(Frame(3, 2), com1_);
    const Bytes reply = Frame(3, 0x55);
    ASSERT_TRUE(WriteAll(com1_.master(), reply));
    ASSERT_EQ(link_.Read(got, 5000), 0);
    EXPECT_EQ(got, reply);
  }
}

TEST_F(SerialLinkTest, LateReplyIsNotTakenForTheNextOne) {
  ASSERT_EQ(link_.SerialOpen("COM1", 57600), 0);
  // The late reply waits either in the driver (no loop ran) or in Qt's buffer (the loop ran meanwhile).
  for (bool loopRan : {false, true}) {
    SCOPED_TRACE(loopRan ? "event loop ran" : "no event loop");
    SendAndExpect(Frame(4, 1), com1_);
    Bytes got(13, 0);
    EXPECT_NE(link_.Read(got, 100), 0);

    // Written only after the read has given up, so it is a whole, valid frame that belongs to no
    // request.
    ASSERT_TRUE(WriteAll(com1_.master(), Frame(4, 0x11)));
    if (loopRan) QCoreApplication::processEvents();

    SendAndExpect(Frame(5, 2), com1_);
    const Bytes reply = Frame(5, 0x22);
    ASSERT_TRUE(WriteAll(com1_.master(), reply));
    ASSERT_EQ(link_.Read(got, 5000), 0);
    EXPECT_EQ(got, reply);
    // Asking for one more byte proves that nothing of the late reply is queued behind the right
    // one.
    Bytes extra(1, 0);
    EXPECT_NE(link_.Read(extra, 100), 0);
  }
}

TEST_F(SerialLinkTest, OpeningAgainReplacesTheHeldPort) {
  ASSERT_EQ(link_.SerialOpen("COM1", 57600), 0);
  ASSERT_EQ(link_.SerialOpen("COM2", 9600), 0);
  EXPECT_TRUE(link_.SerialIsOpen());
  SendAndExpect(Frame(6, 0), com2_);

  // Same port again at another rate, then a port that does not open: the old one is not kept.
  ASSERT_EQ(link_.SerialOpen("COM2", 57600), 0);
  // The failed open must also release COM2, which was open until now.
  EXPECT_NE(link_.SerialOpen("COM4", 57600), 0);
  EXPECT_FALSE(link_.SerialIsOpen());

  ASSERT_EQ(link_.SerialOpen("COM1", 57600), 0);
  EXPECT_EQ(link_.SerialClose(), 0);
  EXPECT_FALSE(link_.SerialIsOpen());
  // Closing an already closed line succeeds too.
  EXPECT_EQ(link_.SerialClose(), 0);
}

TEST_F(SerialLinkTest, ReadFailsWhenTheDeviceGoesAway) {
  ASSERT_EQ(link_.SerialOpen("COM1", 57600), 0);
  SendAndExpect(Frame(7, 0), com1_);
  // Closing the master end stands in for unplugging the device.
  com1_.CloseMaster();
  Bytes got(13, 0);
  EXPECT_NE(link_.Read(got, 3000), 0);
}

TEST(UsbSerialPorts, ListsAcmThenUsbInNumericOrder) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("sonvela-ports-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const char* name : {"ttyUSB1", "ttyACM10", "ttyS0", "ttyACM2", "ttyUSB0", "ttyACM", "ttyUSBx",
                           "ttyACM0", "xttyACM1", "ttyACM3a"})
    std::ofstream(dir / name).put('\0');

  std::vector<std::string> expected;
  // Numbers sort by value, so ttyACM10 follows ttyACM2, though plain text order would put it
  // first. Names with another prefix, no number or trailing letters are left out.
  for (const char* name : {"ttyACM0", "ttyACM2", "ttyACM10", "ttyUSB0", "ttyUSB1"})
    expected.push_back((dir / name).string());
  EXPECT_EQ(ListUsbSerialPorts(dir.string()), expected);

  std::filesystem::remove_all(dir);
  // A directory that does not exist gives an empty list, not an error.
  EXPECT_TRUE(ListUsbSerialPorts(dir.string()).empty());
}

TEST(UsbSerialPorts, DefaultResolverRejectsNumbersOutOfRange) {
  EXPECT_FALSE(DefaultPortResolver(0));
  EXPECT_FALSE(DefaultPortResolver(-1));
  EXPECT_FALSE(DefaultPortResolver(100000));
}

}  // namespace
}  // namespace sonvela::transport
