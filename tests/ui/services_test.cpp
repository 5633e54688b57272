/*
 * Checks what the runtime reports from its backend, how pauses move the tests' clock, and the lock
 * that lets one holder at a time use a directory. The first tests set a value on the headless
 * backend `hb` and read it back through `rt`, so nothing depends on the real screen or locale. The
 * lock tests instead use real directories and permissions.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ui/instance_lock.h"
#include "ui_test_support.h"
#include "wall_clock_limit.h"

namespace sonvela::ui::testing {
namespace {

class ServicesTest : public UiTest {};

TEST_F(ServicesTest, ScreenDpiAndTwipsPerPixel) {
  struct Case {
    int32_t dpi;
    double tpp;
  };
  // There are 1440 twips to the inch, so the expected value is 1440 / dpi: 1440 / 96 = 15, 1440 /
  // 120 = 12.
  for (auto [dpi, tpp] : {Case{96, 15}, Case{120, 12}, Case{144, 10}}) {
    hb.SetDpi(dpi);
    EXPECT_EQ(rt.LogicalDpi(), dpi);
    EXPECT_DOUBLE_EQ(rt.TwipsPerPixelX(), tpp);
    EXPECT_DOUBLE_EQ(rt.TwipsPerPixelY(), tpp);
  }
  hb.SetScreenSizePx(640, 480);
  EXPECT_EQ(rt.ScreenWidthPx(), 640);
  EXPECT_EQ(rt.ScreenHeightPx(), 480);
}

TEST_F(ServicesTest, LocaleDecimalSeparatorIncludingFailure) {
  std::string sep;
  EXPECT_EQ(rt.LocaleDecimalSeparator(sep), 2);
  EXPECT_EQ(sep, ".");
  hb.SetLocaleDecimal(",");
  EXPECT_EQ(rt.LocaleDecimalSeparator(sep), 2);
  EXPECT_EQ(sep, ",");
  // `sep` still holds the comma from the call before, so the empty string below shows that a
  // failed query clears the output.
  hb.SetLocaleDecimal(std::nullopt);
  EXPECT_EQ(rt.LocaleDecimalSeparator(sep), 0);
  EXPECT_EQ(sep, "");
}

TEST_F(ServicesTest, StartDirectoryAndInstanceResultAreTheBackendsAtStart) {
  HeadlessBackend other;
  other.SetCurrentDirectory("/srv/sonvela");
  other.SetInstanceLockResult(false);
  Runtime rt2(other);
  // Changed after `rt2` was built: the runtime must keep the directory it read at construction.
  other.SetCurrentDirectory("/elsewhere");
  EXPECT_EQ(rt2.StartDirectory(), "/srv/sonvela");
  EXPECT_FALSE(rt2.IsOnlyInstance());
  EXPECT_TRUE(rt.IsOnlyInstance());
}

TEST_F(ServicesTest, SleepAdvancesTheClockWithoutRunningAnything) {
  SampleForm f{rt};
  f.Show();
  int ticks = 0;
  f.Timer1.OnTimer = [&] { ++ticks; };
  // Five intervals of 10 ms fit into the 50 ms pause, yet none may fire, because Sleep does not
  // dispatch timers.
  f.Timer1.SetInterval(10);
  const int64_t t0 = rt.NowMs();
  rt.Sleep(50);
  EXPECT_EQ(rt.NowMs(), t0 + 50);
  EXPECT_EQ(ticks, 0);
}

// The clock in microseconds is the same clock; on one of whole milliseconds a pause of a part of
// one lasts the whole millisecond, never less.
TEST_F(ServicesTest, APauseInMicrosecondsIsNeverShorterOnAClockOfWholeMilliseconds) {
  // Parts of a millisecond round up: 1001 us moves the clock 2 ms and 2500 us moves it 3 ms.
  const struct {
    int64_t us;
    int64_t ms;  // what the clock moves on
  } cases[] = {{0, 0}, {1, 1}, {999, 1}, {1000, 1}, {1001, 2}, {2500, 3}, {50000, 50}};
  for (const auto& c : cases) {
    const int64_t t0 = rt.NowMs();
    EXPECT_EQ(rt.NowUs(), t0 * 1000);
    rt.SleepUs(c.us);
    EXPECT_EQ(rt.NowMs() - t0, c.ms) << c.us;
  }
}

// A pause of a minute on the tests' clock moves the clock a minute on and costs no real time: a
// pause that really slept would hold every test that waits for a device as long.
TEST_F(ServicesTest, APauseOnTheTestsClockTakesNoRealTime) {
  const auto realStart = std::chrono::steady_clock::now();
  const int64_t t0 = rt.NowMs();
  {
    const WallClockLimit limit(std::chrono::seconds(20), "a pause of 60 s on the tests' clock");
    rt.Sleep(60000);
  }
  EXPECT_EQ(rt.NowMs(), t0 + 60000);
  EXPECT_LT(std::chrono::steady_clock::now() - realStart, std::chrono::seconds(20));
}

class InstanceLockTest : public ::testing::Test {
 protected:
  std::string dir;
  void SetUp() override {
    // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to a
    // literal.
    char tmpl[] = "/tmp/sonvela-lock-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(InstanceLockTest, SecondHolderIsRefusedUntilTheFirstGoes) {
  const std::string sub = dir + "/run";
  {
    // `sub` does not exist yet; taking the lock creates it. Leaving this scope destroys the lock
    // objects, which frees the directory for `again`.
    InstanceLock first(sub);
    ASSERT_TRUE(first.Held()) << first.Path();
    struct stat st {};
    ASSERT_EQ(stat(sub.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);  // created private
    InstanceLock second(sub);
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(second.HeldElsewhere());
  }
  InstanceLock again(sub);
  EXPECT_TRUE(again.Held());
}

TEST_F(InstanceLockTest, RefusesADirectoryOthersCanWrite) {
  const std::string open = dir + "/open";
  ASSERT_EQ(mkdir(open.c_str(), 0700), 0);
  // chmod is not subject to the umask, which could strip write bits from a mode given to mkdir.
  ASSERT_EQ(chmod(open.c_str(), 0777), 0);
  InstanceLock lock(open);
  EXPECT_FALSE(lock.Held());
  // Tells a rejected directory apart from a lock that another holder has.
  EXPECT_FALSE(lock.HeldElsewhere());
  EXPECT_FALSE(std::filesystem::exists(open + "/sonvela.lock"));
}

TEST_F(InstanceLockTest, DefaultDirectoryIsPrivate) {
  const std::string d = InstanceLock::DefaultDirectory();
  ASSERT_FALSE(d.empty());
  struct stat st {};
  // lstat does not follow a symbolic link, so a link at this path would fail the directory check.
  ASSERT_EQ(lstat(d.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 077, 0u);
  EXPECT_EQ(st.st_uid, geteuid());
}

}  // namespace
}  // namespace sonvela::ui::testing
