// Every window of the program as the Qt backend draws it, at the screen's dots per inch given on the
// command line (--dpi=96 or --dpi=120): texts whole in the program's font and readable against what
// lies behind them, value boxes showing the start of their values, controls inside their containers
// and clear of their siblings, lines behind controls and texts, marks on a graph on a plain ground,
// every picture drawn, every graph named, meter headers under their ladders, windows on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "screen_walk.h"
#include "ui/controls.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"

namespace sonvela::screens {
namespace {

int g_dpi = 96;

TEST(ScreenAudit, TheScreenHasTheDotsPerInchAskedForAndThePixelsPerTwipFollow) {
    ui::QtBackend backend;
    ui::Runtime rt(backend);
    EXPECT_EQ(rt.LogicalDpi(), g_dpi);
    // 1440 twips to the inch.
    EXPECT_DOUBLE_EQ(rt.TwipsPerPixelX(), g_dpi == 120 ? 12.0 : 15.0);
    EXPECT_EQ(QApplication::primaryScreen()->geometry(), QRect(0, 0, 1280, 1024));
}

TEST(ScreenAudit, TheProgramsFontIsLiberationSans) {
    ui::QtBackend backend;
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), QStringLiteral("Liberation Sans"));
}
TEST(ScreenAudit, EveryWindowPageAndTabShowsItsTextsWholeAndLiesOnTheScreen) {
    std::vector<std::string> seen, faults;
    QRect mainWindow, available;
    WalkWindows([&](const Sight& sight) {
        seen.push_back(sight.name);
        if (sight.name == "main") {
            mainWindow = sight.window->frameGeometry();
            available = sight.window->screen()->availableGeometry();
        }
        for (const std::string& f : AuditWindow(sight)) faults.push_back(f);
    });
    // The main window fills the screen's available area.
    EXPECT_EQ(mainWindow, available);
    // Every window the program has was shown, every page of every editor.
    const std::vector<std::string> expected = {
        "main", "select-port", "select-port-usb", "select-port-tcp", "select-port-tcp-several", "select-device",
        "usb-discovery", "tcp-discovery", "device-list",
        // Channel pages with the EQ on and the band markers shown by the Cursor.
        "editor-type0-tab0-markers", "editor-type0-tab4-markers", "editor-type2-tab1-markers",
        "editor-type3-tab0-markers", "editor-type3-tab6-markers",
        // The first input's EQ on and bypassed, each editor in standby.
        "editor-type0-eq-on", "editor-type0-eq-bypass", "editor-type2-eq-on", "editor-type3-eq-on",
        "editor-type0-standby", "editor-type1-standby", "editor-type2-standby", "editor-type3-standby",
        // TQ4-860 and TQ4-240: Level, Delay, InL, InR, Left, Right, Sub
        "editor-type0-tab9", "editor-type0-tab8", "editor-type0-tab0", "editor-type0-tab1", "editor-type0-tab2",
        "editor-type0-tab3", "editor-type0-tab4", "editor-type1-tab2", "editor-type1-tab3",
        // TQ2-5400: Sub only among the outputs
        "editor-type2-tab9", "editor-type2-tab8", "editor-type2-tab0", "editor-type2-tab1", "editor-type2-tab4",
        // 860R: four inputs, three outputs
        "editor-type3-tab0", "editor-type3-tab3", "editor-type3-tab4", "editor-type3-tab6", "editor-type3-tab8",
        "editor-type3-tab9",
        "view-all-type0", "view-all-type3", "about-type1", "store-type2", "recall-type3", "project-save-type0",
        "project-store-type3", "copy-inputs-type0", "copy-outputs-type3", "sleep-type0", "ip-type3",
        "trigger-type0", "trigger-type3-mirroring", "message-communication", "message-exit"};
    for (const std::string& name : expected) {
        EXPECT_NE(std::find(seen.begin(), seen.end(), name), seen.end()) << name << " was not shown";
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "editor-type2-tab2"), 0);
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

}  // namespace
}  // namespace sonvela::screens

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--dpi=", 6) == 0) sonvela::screens::g_dpi = std::atoi(argv[i] + 6);
    }
    sonvela::screens::UseScreen(sonvela::screens::g_dpi);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
