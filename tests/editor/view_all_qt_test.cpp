// The View All window in the Qt window (offscreen platform), opened by a click on "View All" of an
// editor on the device simulator: a press on the graph's top-left corner shows its readout, and a
// person closes the window with Esc or with its Close button. Each opening shows the curves as they
// are then, of the editor that opened it, with every check box ticked again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "../commands/model_values.h"
#include "curves/curves.h"
#include "curves/response.h"
#include "editor/frm_view_graph.h"
#include "editor_qt_fixture.h"
#include "../shell/channel_numbers.h"
#include "../ui/qt/show_log.h"
#include "../ui/qt/watchdog.h"
#include "found_editor.h"

namespace sonvela::testing_support {
namespace {

using ViewAllOnQt = EditorOnSimQt;

// What the person saw while the window was open.
struct Seen {
    bool opened = false;
    bool readoutShown = false;
    std::string readout;
    bool readoutHiddenAfterRelease = false;
};

// Once the View All window is shown, runs `act` with its graph.
void WhenViewAllShown(QObject& owner, FrmViewGraph& v, std::function<void(QWidget* graph)> act) {
    auto* poll = new QTimer(&owner);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &v, act] {
        QWidget* graph = ui::QtBackend::WidgetOf(v.GraphPicture[0]);
        if (!v.Visible() || graph == nullptr || !graph->isVisible()) return;
        poll->stop();
        act(graph);
    });
    poll->start();
}

// Once the View All window is shown, presses the left button on the graph's top-left pixel,
// releases it, then closes the window by `close`.
void WhenViewAllOpens(QObject& owner, FrmViewGraph& v, Seen& seen, std::function<void(QWidget*)> close) {
    WhenViewAllShown(owner, v, [&v, &seen, close](QWidget* graph) {
        seen.opened = true;
        QWidget* window = graph->window();
        const QPoint corner = graph->mapTo(window, QPoint(0, 0));
        QTest::mouseMove(window->windowHandle(), corner);
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, corner);
        seen.readoutShown = v.LblFreqGain.Visible();
        seen.readout = v.LblFreqGain.Caption();
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, corner);
        seen.readoutHiddenAfterRelease = !v.LblFreqGain.Visible();
        close(window);
    });
}

struct CloseWay {
    const char* name;
    std::function<void(FrmViewGraph&, QWidget*)> close;
};

TEST_F(ViewAllOnQt, GraphCornerReadoutThenTheWindowCloses) {
    const CloseWay ways[] = {
        {"Esc", [](FrmViewGraph&, QWidget* window) { QTest::keyClick(window, Qt::Key_Escape); }},
        {"Close button",
         [](FrmViewGraph& v, QWidget*) {
             QWidget* button = ui::QtBackend::WidgetOf(v.CmdClose);
             ASSERT_NE(button, nullptr);
             ASSERT_TRUE(button->isVisible());
             QTest::mouseClick(button, Qt::LeftButton);
         }},
    };
    // The user is on the InL channel page, where "View All" stands.
    QTest::mouseClick(ui::QtBackend::WidgetOf(f->ImgNameTab[0]), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::FoundEditorControls(app->State(), kSlot)->CurTab == 0; }, test::kWatchdogMs));
    FrmViewGraph& v = app->State().ViewGraphs->Std();
    for (const CloseWay& way : ways) {
        SCOPED_TRACE(way.name);
        Seen seen;
        QObject watch;
        WhenViewAllOpens(watch, v, seen, [&](QWidget* window) { way.close(v, window); });
        // The click returns once the modal window has closed.
        QTest::mouseClick(ui::QtBackend::WidgetOf(f->ImgViewAll), Qt::LeftButton);
        ASSERT_TRUE(seen.opened);
        EXPECT_TRUE(seen.readoutShown);
        EXPECT_EQ(seen.readout, "30dB; 20Hz");
        EXPECT_TRUE(seen.readoutHiddenAfterRelease);
        EXPECT_FALSE(v.Visible());
        EXPECT_FALSE(v.Loaded());
    }
}

// Once the View All window is shown, runs `act` with its graph and closes the window with Esc.
void WhileViewAllOpen(QObject& owner, FrmViewGraph& v, bool& opened, std::function<void(QWidget* graph)> act) {
    WhenViewAllShown(owner, v, [&opened, act](QWidget* graph) {
        opened = true;
        act(graph);
        QTest::keyClick(graph->window(), Qt::Key_Escape);
    });
}

// Pixels of `rgb` in the graph's rows above `belowRow`.
int PixelsAbove(const QImage& graph, QRgb rgb, int belowRow) {
    const QImage image = graph.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < std::min(belowRow, image.height()); ++y) {
        for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF);
    }
    return n;
}

// InL's first band as a bell of `db` at 1 kHz, and InL's curve computed again.
void SetInLBell(Shared& s, SlotId slot, double db) {
    const auto band = static_cast<int16_t>(EqBandBaseStd[0]);
    KeepBand(s, slot, kBandTypeParam, band, kBell);
    KeepBand(s, slot, kBandFreqParam, band, 1000);
    KeepBand(s, slot, kBandGainParam, band, db);
    KeepBand(s, slot, kBandQParam, band, 1.4);
    KeepBand(s, slot, kBandBypassParam, band, 0);
    KeepEqBypass(s, slot, 0, false);
    kEqBandFrame.stale(FamilyOf(s, slot), Ch(0), 0);
}

// The window opened after the curves changed shows them as they are now, and after a person
// unticked an output it opens with that output's curve and choices back.
TEST_F(ViewAllOnQt, EachOpeningShowsTheCurvesAsTheyAreNow) {
    constexpr QRgb kInL = 0xFF0000, kSub = 0x00C0C0;  // Sub is drawn last, over every other curve
    // The graph's 0 dB line lies 2880 twips down, 192 pixels; +12 dB 77 pixels above it.
    constexpr int kAboveZeroDb = 150;
    Shared& s = app->State();
    QTest::mouseClick(ui::QtBackend::WidgetOf(f->ImgNameTab[0]), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::FoundEditorControls(s, kSlot)->CurTab == 0; }, test::kWatchdogMs));
    FrmViewGraph& v = s.ViewGraphs->Std();
    SetInLBell(s, kSlot, 0);

    int inLHigh = -1, subPixels = -1;
    bool opened = false, subChoiceEnabled = true;
    {
        QObject watch;
        WhileViewAllOpen(watch, v, opened, [&](QWidget* graph) {
            inLHigh = PixelsAbove(graph->grab().toImage(), kInL, kAboveZeroDb);
            QTest::mouseClick(ui::QtBackend::WidgetOf(v.CheckView[4]), Qt::LeftButton);
            const QImage image = graph->grab().toImage();
            subPixels = PixelsAbove(image, kSub, image.height());
            subChoiceEnabled = ui::QtBackend::WidgetOf(v.CurveOptions[v.OptionIndex(4, 0)])->isEnabled();
        });
        QTest::mouseClick(ui::QtBackend::WidgetOf(f->ImgViewAll), Qt::LeftButton);
    }
    ASSERT_TRUE(opened);
    EXPECT_EQ(inLHigh, 0);
    EXPECT_EQ(subPixels, 0);
    EXPECT_FALSE(subChoiceEnabled);

    SetInLBell(s, kSlot, 12);
    opened = false;
    std::vector<bool> subChoicesEnabled;
    bool subTicked = false;
    {
        QObject watch;
        WhileViewAllOpen(watch, v, opened, [&](QWidget* graph) {
            const QImage image = graph->grab().toImage();
            inLHigh = PixelsAbove(image, kInL, kAboveZeroDb);
            subPixels = PixelsAbove(image, kSub, image.height());
            subTicked = v.CheckView[4].Value() == 1;
            for (int16_t k = 0; k < 3; ++k) {
                subChoicesEnabled.push_back(ui::QtBackend::WidgetOf(v.CurveOptions[v.OptionIndex(4, k)])->isEnabled());
            }
        });
        QTest::mouseClick(ui::QtBackend::WidgetOf(f->ImgViewAll), Qt::LeftButton);
    }
    ASSERT_TRUE(opened);
    EXPECT_GT(inLHigh, 0);
    EXPECT_GT(subPixels, 0);
    EXPECT_TRUE(subTicked);
    EXPECT_EQ(subChoicesEnabled, std::vector<bool>({true, true, true}));
    EXPECT_FALSE(v.Loaded());
}

// Gives InL of `slot` a bell of +12 dB, then a person clicks `viewAll`: how many pixels of InL's
// curve the window showed above +12 dB's line (-1: it did not open).
int InLHighAtTheClick(Shared& s, SlotId slot, FrmViewGraph& v, QWidget* viewAll) {
    constexpr QRgb kInL = 0xFF0000;
    constexpr int kAboveZeroDb = 150;  // rows above +12 dB's 77 pixels over the 0 dB line
    SetInLBell(s, slot, 12);
    int inLHigh = -1;
    bool opened = false;
    {
        QObject watch;
        WhileViewAllOpen(watch, v, opened, [&](QWidget* graph) { inLHigh = PixelsAbove(graph->grab().toImage(), kInL, kAboveZeroDb); });
        QTest::mouseClick(viewAll, Qt::LeftButton);
    }
    return opened ? inLHigh : -1;
}

// After start-up the window is built and opened unseen in idle time, before anyone asks: the first
// click still shows the curves as they are at the click.
TEST_F(ViewAllOnQt, TheFirstOpeningShowsTheCurvesOfTheClickNotThoseOfThePreparation) {
    Shared& s = app->State();
    QTest::mouseClick(ui::QtBackend::WidgetOf(f->ImgNameTab[0]), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::FoundEditorControls(s, kSlot)->CurTab == 0; }, test::kWatchdogMs));
    FrmViewGraph& v = s.ViewGraphs->Std();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rt.HasIdle(); }, test::kWatchdogMs));
    ASSERT_TRUE(v.BuiltAhead());
    ASSERT_FALSE(v.Loaded());

    EXPECT_GT(InLHighAtTheClick(s, kSlot, v, ui::QtBackend::WidgetOf(f->ImgViewAll)), 0);
}

// The unseen opening after start-up takes several pieces of idle time, the window loaded meanwhile:
// a click between them shows the curves as they are at the click, not those it was loaded with.
TEST_F(ViewAllOnQt, AClickWhileTheWindowIsReadiedUnseenShowsTheCurvesOfTheClick) {
    Shared& s = app->State();
    QTest::mouseClick(ui::QtBackend::WidgetOf(f->ImgNameTab[0]), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::FoundEditorControls(s, kSlot)->CurTab == 0; }, test::kWatchdogMs));
    FrmViewGraph& v = s.ViewGraphs->Std();
    ASSERT_TRUE(QTest::qWaitFor([&] { return v.Loaded(); }, test::kWatchdogMs));
    ASSERT_FALSE(v.Visible());

    EXPECT_GT(InLHighAtTheClick(s, kSlot, v, ui::QtBackend::WidgetOf(f->ImgViewAll)), 0);
    EXPECT_FALSE(v.Loaded());
}

// After the editor opened, its View All is opened unseen in idle time over the editor's slot (its
// names laid out for the first click): no window shows, the editor stays the active window and the
// focus stays where the person left it.
TEST_F(ViewAllOnQt, TheUnseenOpeningOverTheEditorsSlotShowsNothingAndLeavesTheFocus) {
    Shared& s = app->State();
    QTest::mouseClick(ui::QtBackend::WidgetOf(f->ImgNameTab[0]), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::FoundEditorControls(s, kSlot)->CurTab == 0; }, test::kWatchdogMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rt.HasIdle(); }, test::kWatchdogMs));
    const ui::Control* focus = f->ActiveControl();
    QWidget* focusWidget = QApplication::focusWidget();
    ASSERT_EQ(rt.ActiveForm(), f);
    test::ShowLog shows;
    FrmViewGraph& v = s.ViewGraphs->Std();
    bool loadedUnseen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] { loadedUnseen = loadedUnseen || (v.Loaded() && !v.Visible()); });
    poll.start(0);
    s.ViewGraphs->PrepareFor(kSlot);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rt.HasIdle(); }, test::kWatchdogMs));
    poll.stop();
    EXPECT_TRUE(loadedUnseen);
    EXPECT_EQ(v.Slot(), kSlot);
    EXPECT_FALSE(v.Loaded());
    EXPECT_TRUE(shows.shown.empty());
    EXPECT_EQ(rt.ActiveForm(), f);
    EXPECT_EQ(f->ActiveControl(), focus);
    EXPECT_EQ(QApplication::focusWidget(), focusWidget);
}

// Each opening builds the window anew from what the earlier ones kept (laid-out captions, drawn
// bevels and indicators): the third opening shows every pixel the first showed.
TEST_F(ViewAllOnQt, AWindowOpenedAgainShowsWhatItShowedAtFirst) {
    Shared& s = app->State();
    QTest::mouseClick(ui::QtBackend::WidgetOf(f->ImgNameTab[0]), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::FoundEditorControls(s, kSlot)->CurTab == 0; }, test::kWatchdogMs));
    SetInLBell(s, kSlot, 12);
    FrmViewGraph& v = s.ViewGraphs->Std();
    std::vector<QImage> seen;
    for (int opening = 0; opening < 3; ++opening) {
        bool opened = false;
        QObject watch;
        WhileViewAllOpen(watch, v, opened, [&](QWidget* graph) { seen.push_back(graph->window()->grab().toImage()); });
        QTest::mouseClick(ui::QtBackend::WidgetOf(f->ImgViewAll), Qt::LeftButton);
        ASSERT_TRUE(opened);
    }
    ASSERT_EQ(seen.size(), 3U);
    EXPECT_FALSE(seen[0].isNull());
    EXPECT_TRUE(seen[1] == seen[0]);
    EXPECT_TRUE(seen[2] == seen[0]);
}

// The window each family shares shows the curves of the editor that opens it: a second editor's
// View All its own, its first editor's again after that. It opens with the focus on its first box;
// Esc closes it, and the focus is back where the person left it in the editor that opened it.
TEST_F(ViewAllOnQt, EachEditorsViewAllShowsItsOwnCurvesAndGivesTheFocusBack) {
    constexpr QRgb kInL = 0xFF0000;
    constexpr int kAboveZeroDb = 150;  // as above: +12 dB lies above it, 0 dB below
    constexpr SlotId kOther = *SlotId::Of(2);
    Shared& s = app->State();
    QTest::mouseClick(ui::QtBackend::WidgetOf(f->ImgNameTab[0]), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::FoundEditorControls(s, kSlot)->CurTab == 0; }, test::kWatchdogMs));
    SetInLBell(s, kSlot, 0);
    // A second standard editor, of a device gone off-line, whose InL rises 12 dB at 1 kHz.
    s.Slot(kOther).DevType = 0;
    s.Slot(kOther).DevOffline = true;
    s.Slot(kOther).ParamImageStd.Dsp = s.Slot(kSlot).ParamImageStd.Dsp;
    SetInLBell(s, kOther, 12);
    StdEditorWindow& other = EditFormStd(s, kOther);
    other.Show();
    s.Slot(kOther).LinkState.EditorOpen = true;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ui::QtBackend::WindowOf(other), test::kWatchdogMs));
    QTest::mouseClick(ui::QtBackend::WidgetOf(other.ImgNameTab[0]), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return test::FoundEditorControls(s, kOther)->CurTab == 0; }, test::kWatchdogMs));

    FrmViewGraph& v = s.ViewGraphs->Std();
    struct Opening {
        StdEditorWindow* editor;
        bool risesAbove12;
    };
    const Opening openings[] = {{&other, true}, {f, false}, {&other, true}};
    for (const Opening& o : openings) {
        SCOPED_TRACE(o.editor == f ? "first editor" : "second editor");
        QWidget* entry = ui::QtBackend::WidgetOf(o.editor->ImgViewAll);
        ASSERT_NE(entry, nullptr);
        // The person clicks into the editor's window, then on "View All".
        QTest::mouseClick(ui::QtBackend::WidgetOf(o.editor->ImgNameTab[0]), Qt::LeftButton);
        ASSERT_EQ(rt.ActiveForm(), o.editor);
        ASSERT_NE(o.editor->ActiveControl(), &o.editor->ImgViewAll);
        int inLHigh = -1;
        bool opened = false;
        const ui::Form* activeInside = nullptr;
        const ui::Control* focusInside = nullptr;
        QObject watch;
        WhileViewAllOpen(watch, v, opened, [&](QWidget* graph) {
            inLHigh = PixelsAbove(graph->grab().toImage(), kInL, kAboveZeroDb);
            activeInside = rt.ActiveForm();
            focusInside = v.ActiveControl();
        });
        QTest::mouseClick(entry, Qt::LeftButton);
        ASSERT_TRUE(opened);
        EXPECT_EQ(inLHigh > 0, o.risesAbove12) << inLHigh;
        EXPECT_EQ(activeInside, &v);
        EXPECT_EQ(focusInside, &v.CheckView[0]) << "a dialog opens with the focus on its first stop";
        EXPECT_FALSE(v.Loaded());
        EXPECT_EQ(rt.ActiveForm(), o.editor) << "the editor that opened it is active again";
        // Where the person left it: on "View All", which the click gave the focus.
        EXPECT_EQ(o.editor->ActiveControl(), &o.editor->ImgViewAll);
    }
}

}  // namespace
}  // namespace sonvela::testing_support
