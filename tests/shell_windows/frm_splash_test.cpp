/*
 * Starts the program on a headless backend and checks what start-up shows and stores: screen
 * warnings, the decimal flag, version strings, the refusal of a second instance and the change
 * from splash to main window. A test sets the backend's screen, locale, folder or lock result
 * before Start(), because the load has finished when Start() returns. The two parameterised suites
 * run one body over a table of rows. Time is the backend's own clock, moved with Advance(), so the
 * 2000 ms splash is checked to the millisecond.
 */
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "shell_windows/frm_splash.h"

namespace sonvela {
namespace {

const std::string kEditorWarning =
    "The size of the edit window exceed the size of the monitor\r\n"
    "please try to set the monitor resolution to 96dpi (small icon)";
const std::string kResolutionWarning = "Minimum display resolution is 800x600";

// One screen and the outcome it must give. The editor warning goes by the size divided by scale:
// 1280 x 1024 at 1.25 is 1024 x 819 and passes, 1280 x 800 is 1024 x 640 and gets the warning.
struct ScreenCase {
    const char* name;
    int dpi, width, height;
    double scale;
    bool editorWarning, resolutionWarning;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class StartupWarnings : public ProgramFixture, public testing::WithParamInterface<ScreenCase> {};

TEST_P(StartupWarnings, ShowsTheWarningsTheScreenCallsForInOrder) {
    const ScreenCase& c = GetParam();
    hb.SetDpi(c.dpi);
    hb.SetScreenSizePx(c.width, c.height);
    Start();

    EXPECT_DOUBLE_EQ(S().DpiScale, c.scale);
    std::vector<ui::MessageBoxRecord> expected;
    if (c.editorWarning)
        expected.push_back({kEditorWarning, "Sonvela", ui::MsgIcon::Information, ui::MsgButtons::OK, "", {}});
    if (c.resolutionWarning)
        expected.push_back({kResolutionWarning, "Warning", ui::MsgIcon::None, ui::MsgButtons::OK, "", {}});
    const auto& boxes = hb.MessageBoxes();
    ASSERT_EQ(boxes.size(), expected.size());
    // Compares text, title, icon and buttons separately; the last two members, given as "" and {},
    // are not checked. The size assertion above keeps the index within both lists.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].text, expected[i].text) << i;
        EXPECT_EQ(boxes[i].title, expected[i].title) << i;
        EXPECT_EQ(boxes[i].icon, expected[i].icon) << i;
        EXPECT_EQ(boxes[i].buttons, expected[i].buttons) << i;
    }
    // Warnings only: start-up goes on to the splash and, later, the main window.
    EXPECT_TRUE(app->Splash().Visible());
    EXPECT_FALSE(rt->Ended());
    // The splash keeps 648 x 647 pixels at any scale.
    EXPECT_FLOAT_EQ(static_cast<float>(app->Splash().Width()), 9720.0f / static_cast<float>(c.scale));
    // 9705 is 647 pixels of 15 units at scale 1. At 1.25 a pixel is 12 units, so 9705 / 1.25 =
    // 7764, again 647 pixels.
    EXPECT_FLOAT_EQ(static_cast<float>(app->Splash().Height()), 9705.0f / static_cast<float>(c.scale));
}

// The rows 1024 x 500 and 700 x 700 are below 800 x 600 in one direction and expect no resolution
// warning; 640 x 480 is below in both and expects it, after the editor warning.
INSTANTIATE_TEST_SUITE_P(
    Screens, StartupWarnings,
    testing::Values(ScreenCase{"Dpi96At1024x768", 96, 1024, 768, 1.0, false, false},
                    ScreenCase{"Dpi120At1280x1024", 120, 1280, 1024, 1.25, false, false},
                    ScreenCase{"Dpi120At1280x800", 120, 1280, 800, 1.25, true, false},
                    ScreenCase{"Dpi96At1024x500", 96, 1024, 500, 1.0, true, false},
                    ScreenCase{"Dpi96At700x700", 96, 700, 700, 1.0, true, false},
                    ScreenCase{"Dpi96At640x480", 96, 640, 480, 1.0, true, true},
                    ScreenCase{"Dpi144At1920x1080", 144, 1920, 1080, 1.5, true, false},
                    ScreenCase{"UnknownDpiCountsAs96", 0, 1024, 768, 1.0, false, false}),
    [](const testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

// A point gives 0 and the other separators tried give 1, even an apostrophe. A failed query gives
// 0 as well, the same as a point.
struct SeparatorCase {
    const char* name;
    std::optional<std::string> separator;  // nullopt: the locale query fails
    int32_t decimalIsComma;
};

void PrintTo(const SeparatorCase& c, std::ostream* os) { *os << c.name; }

class DecimalSeparator : public ProgramFixture, public testing::WithParamInterface<SeparatorCase> {};

TEST_P(DecimalSeparator, SetsDecimalIsCommaFromTheUserLocale) {
    hb.SetLocaleDecimal(GetParam().separator);
    Start();
    EXPECT_EQ(S().DecimalIsComma, GetParam().decimalIsComma);
    EXPECT_TRUE(hb.MessageBoxes().empty());
    EXPECT_TRUE(rt->HandlerErrors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Locales, DecimalSeparator,
    testing::Values(SeparatorCase{"Comma", std::string(","), 1}, SeparatorCase{"Point", std::string("."), 0},
                    SeparatorCase{"Other", std::string("'"), 1},
                    SeparatorCase{"QueryFails", std::nullopt, 0}),
    [](const testing::TestParamInfo<SeparatorCase>& info) { return std::string(info.param.name); });

using Splash = ProgramFixture;

TEST_F(Splash, SetsTheStartupStateAndShowsThePicture) {
    hb.SetCurrentDirectory("/home/installer/work");
    Start();
    const Shared& s = S();
    EXPECT_EQ(s.AppFolder, "/home/installer/work");
    EXPECT_EQ(s.SwVersion, "1.3.3");
    EXPECT_EQ(s.DemoDspVersion, "1.1.5-B");
    EXPECT_EQ(s.DemoFwVersion, "1.0.4");
    for (const auto& dev : s.Slots) EXPECT_EQ(dev.DevType, 0);
    const FrmSplash& splash = app->Splash();
    EXPECT_EQ(splash.SplashPicture.Picture(), (ui::Picture{kSplashPictureKey, 650, 649}));
    EXPECT_FALSE(splash.HiddenLabelA.Visible());
    EXPECT_FALSE(splash.HiddenLabelB.Visible());
    EXPECT_TRUE(splash.SplashTimer.Running());
    EXPECT_EQ(splash.SplashTimer.Interval(), 2000);
}

TEST_F(Splash, SecondInstanceIsRefusedAndEndsAtOnce) {
    hb.SetInstanceLockResult(false);
    Start();

    ASSERT_EQ(hb.MessageBoxes().size(), 1u);
    const auto& box = hb.MessageBoxes()[0];
    EXPECT_EQ(box.text, "The Sw PC is already Running, Can't be run again!");
    EXPECT_EQ(box.title, "Sonvela");
    EXPECT_EQ(box.icon, ui::MsgIcon::Critical);
    EXPECT_EQ(box.buttons, ui::MsgButtons::OK);
    EXPECT_TRUE(rt->Ended());
    EXPECT_TRUE(hb.ProgramHasEnded());
    // Nothing after the refusal ran.
    EXPECT_EQ(S().DpiScale, 0.0);
    EXPECT_TRUE(S().SwVersion.empty());

    // Five times the splash interval, so a timer left running would have opened the main window by
    // now.
    hb.Advance(10000);
    EXPECT_FALSE(app->Main().Loaded());
    EXPECT_FALSE(app->Splash().Loaded());
    EXPECT_EQ(hb.MessageBoxes().size(), 1u);
}

TEST_F(Splash, MainWindowFollowsExactly2000MsAfterTheLoadEnded) {
    // Both warnings come up; the user takes 5 s over the first one.
    hb.SetScreenSizePx(640, 480);
    // The callback runs while the first box is up, so 5000 ms pass inside the load. Were the
    // splash timed from the start of the load, the main window would come too early.
    hb.QueueMsgBoxAnswer(ui::MsgResult::OK, [this] { hb.Advance(5000); });
    Start();
    ASSERT_EQ(hb.MessageBoxes().size(), 2u);
    const int64_t loadEnded = hb.Now();
    ASSERT_GE(loadEnded, 5000);

    hb.Advance(1999);
    EXPECT_FALSE(app->Main().Loaded());
    EXPECT_TRUE(app->Splash().Visible());

    hb.Advance(1);
    EXPECT_EQ(hb.Now(), loadEnded + 2000);
    EXPECT_TRUE(app->Main().Loaded());
    EXPECT_TRUE(app->Main().Visible());
    EXPECT_FALSE(app->Main().IsModal());
    EXPECT_FALSE(app->Splash().Loaded());

    // Once only.
    hb.Advance(10000);
    EXPECT_FALSE(app->Splash().Loaded());
    EXPECT_TRUE(rt->HandlerErrors().empty());
}

TEST(RunProgram, DoesNotRunTheLoopWhenStartupEndedTheProgram) {
    for (const bool only : {true, false}) {
        ui::HeadlessBackend hb;
        hb.SetInstanceLockResult(only);
        ui::Runtime rt(hb);
        int loops = 0;
        // The callback takes the place of the message loop. It returns 7, unlike the 0 expected
        // when start-up has already ended the program, so rc shows which way was taken.
        const int rc = RunProgram(rt, [&] {
            ++loops;
            return 7;
        });
        EXPECT_EQ(loops, only ? 1 : 0);
        EXPECT_EQ(rc, only ? 7 : 0);
    }
}

}  // namespace
}  // namespace sonvela
