#include "shell_windows/frm_splash.h"

#include <algorithm>
#include <cstdint>

#include "shell/shared_init.h"
#include "shell_windows/app.h"
#include "shell_windows/mdi_frm_main.h"
#include "shell_windows/mod_country.h"

namespace sonvela {
namespace {

constexpr const char* kTitle = "Sonvela";
constexpr const char* kAlreadyRunning = "The Sw PC is already Running, Can't be run again!";
constexpr const char* kEditorTooLarge =
    "The size of the edit window exceed the size of the monitor\r\n"
    "please try to set the monitor resolution to 96dpi (small icon)";
constexpr const char* kMinResolution = "Minimum display resolution is 800x600";
constexpr const char* kWarningTitle = "Warning";

// Twips of the window at display scale 1: 648 x 647 pixels.
constexpr float kSplashHeightTwips = 9705.0f;
constexpr float kSplashWidthTwips = 9720.0f;

// Screen size in pixels, held as 16-bit whole numbers.
int16_t ScreenAxis(int32_t px) { return static_cast<int16_t>(std::clamp<int32_t>(px, 0, INT16_MAX)); }

}  // namespace

FrmSplash::FrmSplash(App& app) : ui::Form(app.Rt(), "frmSplash"), app_(app) {
    OnLoad = [this] { Form_Load(); };
    SplashTimer.OnTimer = [this] { SplashTimer_Timer(); };
}

void FrmSplash::Design() {
    SetBorderStyle(0);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetWidth(kSplashWidthTwips);
    SetHeight(kSplashHeightTwips);
    SplashPicture.SetPicture(ui::Picture{kSplashPictureKey, kSplashPictureW, kSplashPictureH});
    SplashPicture.Move(0, 0, kSplashPictureW * 15.0, kSplashPictureH * 15.0);
    HiddenLabelA.SetVisible(false);
    HiddenLabelB.SetVisible(false);
    SplashTimer.SetEnabled(false);
    SplashTimer.SetInterval(0);
}

void FrmSplash::Form_Load() {
    ui::Runtime& rt = Rt();
    Shared& s = app_.State();

    // 1. Single instance.
    if (!rt.IsOnlyInstance()) {
        rt.MsgBox(kAlreadyRunning, ui::MsgButtons::OK, ui::MsgIcon::Critical, kTitle, this);
        rt.End();
        return;
    }

    // 2. Display scale. A display that reports no pixels per inch counts as 96.
    int32_t ppi = rt.LogicalDpi();
    if (ppi <= 0) ppi = 96;
    s.DpiScale = 0.75 / (72.0 / ppi);

    // 3. Screen size.
    int16_t w = ScreenAxis(rt.ScreenWidthPx());
    int16_t h = ScreenAxis(rt.ScreenHeightPx());

    // 4. The editors (1024 x 768 pixels at scale 1) must fit: either axis too large warns.
    if (1024.0 * s.DpiScale > w || 768.0 * s.DpiScale > h)
        rt.MsgBox(kEditorTooLarge, ui::MsgButtons::OK, ui::MsgIcon::Information, kTitle, this);

    // 5. The window keeps 648 x 647 pixels whatever the scale.
    const float scale = static_cast<float>(s.DpiScale);
    SetHeight(kSplashHeightTwips / scale);
    SetWidth(kSplashWidthTwips / scale);
    const double tppX = rt.TwipsPerPixelX();
    const double tppY = rt.TwipsPerPixelY();
    SplashPicture.Move(0, 0, kSplashPictureW * tppX, kSplashPictureH * tppY);
    Move(std::max(0.0, (rt.ScreenWidthPx() * tppX - Width()) / 2),
         std::max(0.0, (rt.ScreenHeightPx() * tppY - Height()) / 2));
    HiddenLabelA.SetVisible(false);
    HiddenLabelB.SetVisible(false);

    // 6. Decimal separator; a failed query counts as ".".
    const std::string sep = GetLocaleString(rt, 0, kLocaleDecimalSep);
    s.DecimalIsComma = !(sep.empty() || sep == ".");

    // 7, 8. Device types and version texts.
    ApplyStartupState(s);

    // 9. Below 800 x 600 only when both axes are below.
    w = ScreenAxis(rt.ScreenWidthPx());
    h = ScreenAxis(rt.ScreenHeightPx());
    if (w < 800 && h < 600)
        rt.MsgBox(kMinResolution, ui::MsgButtons::OK, ui::MsgIcon::None, kWarningTitle, this);

    // 10. Program folder: the current directory at start, not the executable's folder.
    s.AppFolder = rt.StartDirectory();

    // 11. Counts from here, after any message was dismissed.
    SplashTimer.SetInterval(kSplashTimerMs);
    SplashTimer.SetEnabled(true);
}

void FrmSplash::SplashTimer_Timer() {
    SplashTimer.SetEnabled(false);
    app_.Main().Show(ui::ShowMode::Modeless);
    Unload();
}

}  // namespace sonvela
