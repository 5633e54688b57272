#pragma once
// frmSplash: the first window of the program. Its load makes the start-up checks (single
// instance, display scale, screen size, locale) and sets the start-up state; 2000 ms after the
// load has ended its timer shows the main window and closes the splash.

#include "ui/ui.h"

namespace sonvela {

class App;

// The splash picture and the size the window keeps at any display scale.
inline constexpr const char* kSplashPictureKey = "splash";
inline constexpr int32_t kSplashPictureW = 650;
inline constexpr int32_t kSplashPictureH = 649;
inline constexpr int32_t kSplashTimerMs = 2000;

class FrmSplash : public ui::Form {
public:
    explicit FrmSplash(App& app);

    ui::Image SplashPicture{*this, "Image1"};
    ui::Label HiddenLabelA{*this, "Label1"};
    ui::Label HiddenLabelB{*this, "Label2"};
    ui::Timer SplashTimer{*this, "Timer1"};

    void Form_Load();
    void SplashTimer_Timer();

protected:
    void Design() override;

private:
    App& app_;
};

}  // namespace sonvela
