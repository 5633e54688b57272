#pragma once
// The program on the headless backend: configure `hb` and `tcp`, then Start() (or StartToMain()).

#include <gtest/gtest.h>

#include <memory>

#include "shell_windows/app.h"
#include "shell_windows/frm_splash.h"
#include "shell_windows/mdi_frm_main.h"
#include "transport/tcp_setting.h"
#include "ui/headless/headless_backend.h"
#include "ui/runtime.h"

namespace sonvela {

class ProgramFixture : public testing::Test {
protected:
    ~ProgramFixture() override {
        app.reset();
        rt.reset();
    }

    // Creates the runtime (which takes the current directory now) and starts the program with `tcp`
    // as its TCP setting.
    void Start() {
        rt = std::make_unique<ui::Runtime>(hb);
        app = std::make_unique<App>(*rt);
        app->State().Tcp = tcp;
        app->Start();
    }
    // Start, then let the splash hand over to the main window.
    void StartToMain() {
        Start();
        hb.Advance(kSplashTimerMs);
        ASSERT_TRUE(app->Main().Loaded());
    }
    Shared& S() { return app->State(); }

    ui::HeadlessBackend hb;
    transport::TcpSetting tcp;  // what the program's TCP links reach; the real network by default
    std::unique_ptr<ui::Runtime> rt;
    std::unique_ptr<App> app;
};

}  // namespace sonvela
