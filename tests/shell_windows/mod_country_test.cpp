#include <optional>
#include <string>

#include "program_fixture.h"
#include "shell_windows/mod_country.h"

namespace sonvela {
namespace {

using ModCountry = ProgramFixture;

TEST_F(ModCountry, SetClientSizeGivesTheClientAreaAndKeepsThePosition) {
    StartToMain();
    ui::Form& f = app->Main();
    f.Move(1500, 1200);
    const int32_t hwnd = f.Handle();
    const WindowMetrics before = GetWindowMetrics(*rt, hwnd);
    ASSERT_EQ(before.Failed, 0);
    EXPECT_EQ(before.FrameW, before.WinW - before.ClientW);
    EXPECT_EQ(before.FrameH, before.WinH - before.ClientH);
    EXPECT_GT(before.FrameH, 0);

    // An editor's design size at display scale 1.25.
    SetClientSize(*rt, hwnd, 1265, 736);
    const WindowMetrics after = GetWindowMetrics(*rt, hwnd);
    EXPECT_EQ(after.ClientW, 1265);
    EXPECT_EQ(after.ClientH, 736);
    EXPECT_EQ(after.FrameW, before.FrameW);
    EXPECT_EQ(after.FrameH, before.FrameH);
    EXPECT_DOUBLE_EQ(f.Left(), 1500);
    EXPECT_DOUBLE_EQ(f.Top(), 1200);
}

TEST_F(ModCountry, UnreadableRectanglesFailAndChangeNothing) {
    StartToMain();
    ui::Form& f = app->Main();
    const double w = f.Width(), h = f.Height();
    hb.SetWindowRectsFail(true);
    for (const int32_t hwnd : {f.Handle(), int32_t{0x7FFF0}}) {
        const WindowMetrics m = GetWindowMetrics(*rt, hwnd);
        EXPECT_EQ(m.Failed, -1);
        EXPECT_EQ(m.WinW, 0);
        EXPECT_EQ(m.WinH, 0);
        EXPECT_EQ(m.ClientW, 0);
        EXPECT_EQ(m.ClientH, 0);
        EXPECT_EQ(m.FrameW, 0);
        EXPECT_EQ(m.FrameH, 0);
        SetClientSize(*rt, hwnd, 400, 300);
    }
    EXPECT_DOUBLE_EQ(f.Width(), w);
    EXPECT_DOUBLE_EQ(f.Height(), h);
}

TEST_F(ModCountry, GetLocaleStringReturnsTheTextWithoutItsTerminator) {
    const struct {
        std::optional<std::string> reported;
        std::string expected;
    } cases[] = {{",", ","}, {".", "."}, {"::", "::"}, {"", ""}, {std::nullopt, ""}};
    for (const auto& c : cases) {
        hb.SetLocaleDecimal(c.reported);
        ui::Runtime rt2(hb);
        EXPECT_EQ(GetLocaleString(rt2, 0, kLocaleDecimalSep), c.expected);
    }
}

}  // namespace
}  // namespace sonvela
