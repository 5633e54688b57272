// Every window of the program as the Qt backend draws it, at the screen's dots per inch given on the
// command line (--dpi=96 or --dpi=120): texts whole in the program's font, value boxes showing the
// start of their values, controls inside their containers, windows on the screen.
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
#include "ui/form.h"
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

// A small form whose faults the audit must name: a caption wider than its label, a value box too
// narrow for its value, a control half over its container's edge. A value box whose caret stands
// after its value shows the value's start while it has no focus.
class FaultyForm : public ui::Form {
public:
    explicit FaultyForm(ui::Runtime& rt) : ui::Form(rt, "FrmFaulty") {}
    ui::Frame frame{*this, "Frame1"};
    ui::Label wide{*this, "LblWide"};
    ui::Label fits{*this, "LblFits"};
    ui::TextBox value{*this, "TxtValue"};
    ui::TextBox narrow{*this, "TxtNarrow"};
    ui::Label overEdge{*this, "LblEdge", &frame};
    ui::Label hidden{*this, "LblHidden", &frame};

protected:
    void Design() override {
        SetCaption("Faulty");
        SetClientSizeTwips(6000, 4000);
        frame.Move(3000, 2000, 2000, 1500);
        wide.Move(120, 120, 300, 240);
        wide.SetCaption("Release [ms]");
        fits.Move(120, 600, 2400, 240);
        fits.SetCaption("Gain");
        value.Move(120, 1000, 1200, 300);
        value.SetText("10000");
        value.SetSelStart(5);
        narrow.Move(120, 1500, 150, 300);
        narrow.SetText("16000");
        overEdge.Move(1500, 300, 1000, 240);
        overEdge.SetCaption("x");
        hidden.Move(12000, 300, 1000, 240);  // out of sight, as some windows keep controls
        hidden.SetCaption("Hidden holder text that fits nowhere");
    }
};

TEST(ScreenAudit, NamesTextsThatDoNotFitValueBoxesCutAtTheirStartAndControlsOverTheEdge) {
    ui::QtBackend backend;
    ui::Runtime rt(backend);
    FaultyForm form(rt);
    form.Show();
    QCoreApplication::processEvents();
    const std::vector<std::string> faults = AuditWindow({"faulty", ui::QtBackend::WindowOf(form), &form});
    auto has = [&](const std::string& part) {
        return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) { return f.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(has("faulty: LblWide \"Release [ms]\" needs"));
    EXPECT_TRUE(has("faulty: TxtNarrow \"16000\" needs"));
    EXPECT_TRUE(has("faulty: LblEdge lies partly outside its container"));
    EXPECT_FALSE(has("LblFits"));
    EXPECT_FALSE(has("TxtValue"));
    EXPECT_FALSE(has("LblHidden"));
    EXPECT_EQ(faults.size(), 3u) << ::testing::PrintToString(faults);
    form.Unload();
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
        "main", "select-port", "select-device", "usb-discovery", "tcp-discovery", "device-list",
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
        "trigger-type0", "message-communication", "message-exit"};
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
