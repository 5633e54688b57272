// What assistive technology finds in the editors, opened on the simulated device: every control
// named by what a person reads at it, the toolbar's images by their captions with the tooltip as
// description and pictures of their own, lists with their value, meter scales as decoration, and
// only the page on view showing.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "editor/editor_window.h"
#include "editor/toolbar.h"
#include "shell_windows/frm_version.h"
#include "editor_qt_fixture.h"
#include "ui/qt/pictures.h"
#include "../ui/qt/watchdog.h"
#include "editor_accessibility_qt_fixture.h"

namespace sonvela::testing_support {
namespace {

using namespace a11y_test;

// The eight buttons of the toolbar and the version button, each drawn by a picture of its own;
// both editors show the same picture for the same button.
const std::vector<std::string> kToolbarPictures = {"tool_load",     "tool_save",     "tool_store",
                                                    "tool_recall",   "tool_copy_in",  "tool_copy_out",
                                                    "tool_load_prj", "tool_save_prj", "tool_version"};

template <class W>
std::vector<std::string> ToolbarPictures(W& f) {
    std::vector<std::string> keys;
    for (int16_t i : {0, 1, 2, 3, 11, 8, 13, 12, 6}) keys.push_back(f.ImageBtn[i].Picture().key);
    return keys;
}

bool Colourless(const QImage& img) {
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.alpha() > 0 && (c.red() != c.green() || c.green() != c.blue())) return false;
        }
    }
    return true;
}

// The toolbar of either editor: the caption under each image is its name, the tooltip its
// description, so that "Load" and "Load Prj" differ although their tooltips are the same (the short
// "Prj" read as "Project"); the two
// "Copy" buttons say what they copy.
template <class W>
void ExpectToolbarNames(W& f) {
    ExpectNames({
        {&f.ImageBtn[0], "Load", "Load Program from PC"},
        {&f.ImageBtn[13], "Load Project", "Load Program from PC"},
        {&f.ImageBtn[1], "Save", "Save Program to PC"},
        {&f.ImageBtn[12], "Save Project", "Save Program to PC"},
        {&f.ImageBtn[2], "Store", "Store Program to device"},
        {&f.ImageBtn[3], "Recall", "Recall Program from device"},
        {&f.ImageBtn[11], "Copy inputs", "Copy Input's channel"},  // two "Copy" captions
        {&f.ImageBtn[8], "Copy outputs", "Copy output's channel"},
        {&f.ImageBtn[6], "Version", "Info version"},
        {&f.ImgViewAll, "View All", ""},
    });
}

// A delay's box and up-downs are named by their channel and what they hold, and the box says the unit
// its frame shows after its name: the unit options change both at once (a name kept from the caption
// told "ms" over a delay in metres).
template <class W>
void ExpectDelayNamesSayTheUnitShown(App& app, W& f, const std::string& channel) {
    OpenPage(app, f.ImgNameTab[kTabDelays]);
    for (const auto& [option, caption, unit] :
         {std::tuple{1, "Delay [ m ]", std::string("m")}, std::tuple{0, "Delay [ ms ]", std::string("ms")}}) {
        SCOPED_TRACE(caption);
        QWidget* w = ui::QtBackend::WidgetOf(f.DelayUnitOptions[static_cast<int16_t>(option)]);
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
        ASSERT_EQ(f.FrameDly[0].Caption(), caption);
        ExpectNames({
            {&f.DelayTextBoxes[0], QString::fromStdString(channel + " Delay, " + unit), ""},
            {&f.DelayAdjUpDown[0], QString::fromStdString(channel + " Delay Adjust"), ""},
            {&f.DelayFineUpDown[0], QString::fromStdString(channel + " Delay Fine"), ""},
        });
    }
}

// The numbers of each meter's scale are drawn as they were, but assistive technology finds none of
// them: no child of the meter's box is one, nor reads one as its name; what else the box holds is
// still there.
template <class W>
void ExpectMeterScalesAreDecoration(W& f) {
    ASSERT_GT(f.MeterScaleLabels.Count(), 0);
    for (int16_t i : f.MeterFrames.Indexes()) {
        SCOPED_TRACE(i);
        const ui::Frame& box = f.MeterFrames[i];
        QAccessibleInterface* a = Of(box);
        ASSERT_NE(a, nullptr);
        int scales = 0, others = 0;
        for (const ui::Control* c : box.Children()) {
            const bool scale = c->Name() == f.MeterScaleLabels.Name();
            scales += scale ? 1 : 0;
            others += scale ? 0 : 1;
            if (scale) {
                EXPECT_TRUE(c->Visible());
                EXPECT_NE(c->Caption().find("dBV"), std::string::npos);
            }
        }
        EXPECT_EQ(scales, 9);
        EXPECT_EQ(a->childCount(), others);
        for (int k = 0; k < a->childCount(); ++k) {
            QAccessibleInterface* child = a->child(k);
            ASSERT_NE(child, nullptr);
            EXPECT_EQ(a->indexOfChild(child), k);
            EXPECT_EQ(child->text(QAccessible::Name).indexOf("dBV"), -1) << child->text(QAccessible::Name).toStdString();
            for (int16_t s : f.MeterScaleLabels.Indexes()) {
                EXPECT_NE(child->object(), ui::QtBackend::WidgetOf(f.MeterScaleLabels[s]));
            }
        }
    }
}

// What a screen reader says on entering a control: the names of the groups around it, outermost
// first. On every page, no group around a focus stop says again what a group around it said (a
// channel page's name was said twice: by the page and by a bare frame inside it).
template <class W>
void ExpectNoGroupRepeatsAName(App& app, W& f) {
    for (int16_t tab = f.ImgNameTab.LBound(); tab <= f.ImgNameTab.UBound(); ++tab) {
        if (!f.ImgNameTab.Exists(tab) || !f.ImgNameTab[tab].Visible()) continue;
        OpenPage(app, f.ImgNameTab[tab]);
        // The page's first stop has the focus; Tab goes round every stop of the window.
        QWidget* const first = QApplication::focusWidget();
        ASSERT_NE(first, nullptr) << "tab " << tab;
        QWidget* at = first;
        int stops = 0;
        do {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(at);
            ASSERT_NE(iface, nullptr);
            std::vector<std::string> said;
            for (QAccessibleInterface* in = iface->parent(); in != nullptr && in->role() != QAccessible::Window;
                 in = in->parent()) {
                const std::string name = in->text(QAccessible::Name).toStdString();
                if (!name.empty()) said.insert(said.begin(), name);
            }
            std::string chain;
            for (const std::string& n : said) chain += n + " / ";
            EXPECT_EQ(std::set<std::string>(said.begin(), said.end()).size(), said.size())
                << "tab " << tab << ": " << chain << iface->text(QAccessible::Name).toStdString();
            QTest::keyClick(at, Qt::Key_Tab);
            at = QApplication::focusWidget();
        } while (at != nullptr && at != first && ++stops < 500);
        EXPECT_EQ(at, first) << "tab " << tab << ": Tab did not come round";
        EXPECT_GT(stops, 20) << "tab " << tab;
    }
}

TEST_F(StdAccessibility, MeterScalesAreDecoration) { ExpectMeterScalesAreDecoration(*f); }

TEST_F(StdAccessibility, NoGroupAroundAStopRepeatsAName) { ExpectNoGroupRepeatsAName(*app, *f); }

TEST_F(StdAccessibility, ADelaysNamesSayTheUnitShown) { ExpectDelayNamesSayTheUnitShown(*app, *f, "InL"); }

TEST_F(StdAccessibility, ControlsAreNamedByTheirCaptionsAndChannels) {
    ExpectToolbarNames(*f);
    ExpectNames({
        {&f->GainText[0], "InL Gain, dB", ""},
        {&f->GainText[4], "Sub Gain, dB", ""},
        {&f->PolarityChecks[1], "InR Polarity Inverted", ""},
        {&f->CheckLineOut, "Line Out Enable", ""},
        {&f->CheckSleepMode, "Sleep Mode Enabled", ""},
        {&f->CheckLinkIn, "Input Link InL & InR", ""},
        {&f->CheckLinkOut[2], "Output Link Left", ""},
        {&f->CheckLinkOut[4], "Output Link Sub", ""},
        {&f->ImageStandBy, "Standby", "Standby"},
        {&f->ComboRout, "Routing", ""},
        {&f->ImgMute[0], "InL Mute", ""},
        {&f->ImgMute[3], "Right Mute", ""},
        {&f->GainSl[2], "Left Gain", ""},
        // Named by what they are, not by the caption of the strip or frame around them.
        {&f->ComboVoltage[0], "Left Speaker Drive", ""},
        {&f->ComboVoltage[2], "Sub Speaker Drive", ""},
        {&f->TextNoiseLev, "Noise Generator level, dBV", ""},
        {&f->SliderNoiseLev, "Noise Generator level fader", "-40 dBV"},
    });
}

// About, opened by Space on the toolbar's version picture: its texts are read as lines of a
// caption and its value ("DSP Version: 1.02"), which a screen reader reads as the dialog opens (it
// passes over a text of fewer than three words); the captions alone are not there to read twice.
TEST_F(StdAccessibility, AboutsVersionsAreReadAsLinesOfCaptionAndValue) {
    app->State().SwVersion = "2.3.1";
    app->State().Slot(kSlot).DspVersion = "DSP 1.02";
    app->State().Slot(kSlot).FwVersion = "FW 3.4";
    std::vector<std::string> texts, expected;
    bool ran = false;
    QTimer poll;
    OnNextModal(poll, rt, ran, [&](ui::Form& dialog) {
        auto* about = dynamic_cast<FrmVersion*>(&dialog);
        ASSERT_NE(about, nullptr);
        QAccessibleInterface* client = QAccessible::queryAccessibleInterface(ui::QtBackend::ClientOf(*about));
        for (int i = 0; client != nullptr && i < client->childCount(); ++i) {
            QAccessibleInterface* c = client->child(i);
            if (c != nullptr && c->role() == QAccessible::StaticText && !c->state().invisible) {
                texts.push_back(c->text(QAccessible::Name).toStdString());
            }
        }
        expected = {"Software Version: 2.3.1", "DSP Version: DSP 1.02", "OK"};
        if (about->FirmwareVersionLabel.Visible()) expected.push_back("Firmware Version: FW 3.4");
        QTest::keyClick(ui::QtBackend::ClientOf(*about), Qt::Key_Escape);
    });
    ASSERT_TRUE(f->ImageBtn[6].SetFocus());
    QTest::keyClick(ui::QtBackend::WidgetOf(f->ImageBtn[6]), Qt::Key_Space);
    ASSERT_TRUE(ran);
    std::sort(texts.begin(), texts.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(texts, expected);
}

TEST_F(StdAccessibility, AListTellsItsChoiceAndItsItems) {
    QAccessibleInterface* routing = Of(f->ComboRout);
    ASSERT_NE(routing, nullptr);
    ASSERT_EQ(routing->childCount(), 3);
    const QString items[] = {"Input L", "Input R", "Input L+R"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(routing->child(i)->text(QAccessible::Name), items[i]);
    f->ComboRout.SetListIndex(2);
    EXPECT_EQ(routing->text(QAccessible::Value), QString("Input L+R"));
    EXPECT_TRUE(routing->child(2)->state().selected);
    // A screen reader reads a drop-down's choice from its text.
    QAccessibleTextInterface* shown = routing->textInterface();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(0, shown->characterCount()), QString("Input L+R"));
    f->ComboRout.SetListIndex(0);
    EXPECT_EQ(shown->text(0, shown->characterCount()), QString("Input L"));
}

TEST_F(StdAccessibility, OnlyThePageOnViewIsShowing) {
    // A new editor shows the level page.
    EXPECT_TRUE(Of(f->FramePage[0])->state().invisible);
    EXPECT_TRUE(Of(f->FramePage[1])->state().invisible);
    EXPECT_FALSE(Of(f->FramePage[2])->state().invisible);
    EXPECT_FALSE(Of(f->GainText[0])->state().invisible);
    EXPECT_TRUE(Of(f->PolarityChecks[0])->state().invisible);
    // The Delay tab, clicked as a person clicks it.
    QWidget* tab = ui::QtBackend::WidgetOf(f->ImgNameTab[8]);
    ASSERT_NE(tab, nullptr);
    QTest::mouseClick(tab, Qt::LeftButton, {}, tab->rect().center());
    EXPECT_FALSE(Of(f->FramePage[1])->state().invisible);
    EXPECT_FALSE(Of(f->PolarityChecks[0])->state().invisible);
    EXPECT_TRUE(Of(f->FramePage[2])->state().invisible);
    EXPECT_TRUE(Of(f->GainText[0])->state().invisible);
    // The buttons kept out of sight are not showing either.
    EXPECT_TRUE(Of(f->ImageBtn[4])->state().invisible);
}

TEST_F(StdAccessibility, EveryToolbarButtonHasAPictureOfItsOwnGreyedWhenDisabled) {
    const std::vector<std::string> keys = ToolbarPictures(*f);
    EXPECT_EQ(keys, kToolbarPictures);
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()).size(), keys.size());
    for (const std::string& key : keys) EXPECT_TRUE(ui::HasPicture(key)) << key;

    QWidget* load = ui::QtBackend::WidgetOf(f->ImageBtn[0]);
    ASSERT_NE(load, nullptr);
    const QImage enabled = load->grab().toImage();
    EXPECT_FALSE(Colourless(enabled));
    f->ImageBtn[0].SetEnabled(false);
    const QImage disabled = load->grab().toImage();
    EXPECT_TRUE(Colourless(disabled));
    EXPECT_TRUE(Of(f->ImageBtn[0])->state().disabled);
}

TEST_F(R860Accessibility, MeterScalesAreDecoration) { ExpectMeterScalesAreDecoration(*f); }

TEST_F(R860Accessibility, NoGroupAroundAStopRepeatsAName) { ExpectNoGroupRepeatsAName(*app, *f); }

TEST_F(R860Accessibility, ControlsAreNamedByTheirCaptionsAndChannels) {
    ExpectToolbarNames(*f);
    ExpectNames({
        {&f->GainText[0], "In1L Gain, dB", ""},
        {&f->GainText[6], "Sub Gain, dB", ""},
        {&f->InputTriggerCheck, "Line Input Enable", ""},
        {&f->StandbyMirrorChecks[1], "Standby Mirroring Enable", ""},
        {&f->CheckLineOut, "Line Output Enable", ""},
        {&f->CheckNoiseGenEn, "Noise Generator Enable", ""},
        {&f->CheckLinkOut[0], "Input Link In1L", ""},
        {&f->CheckLinkOut[5], "Output Link Right", ""},
        {&f->CheckRoutOut[0], "Routing In 1 L on", ""},
        {&f->CheckRoutOut[3], "Routing In 2 R on", ""},
        {&f->TextRoutOut[3], "Routing In 2 R level, dB", ""},
        {&f->ImgMute[2], "In2L Mute", ""},
        {&f->GainSl[6], "Sub Gain", ""},
        {&f->TextRoutIn[1], "In 1 L Analog 1 R, dB", ""},
        {&f->TextRoutIn[14], "In 2 R Digital L, dB", ""},
        {&f->ImgCheckRoutIn[14], "In 2 R Digital L On", ""},
        {&f->ComboVoltage[0], "Left Speaker Drive", ""},
        {&f->ComboVoltage[2], "Sub Speaker Drive", ""},
        {&f->TextNoiseLev, "Noise Generator level, dBV", ""},
        {&f->SliderNoiseLev, "Noise Generator level fader", "-40 dBV"},
    });
    EXPECT_EQ(Of(f->ImageStandBy)->text(QAccessible::Name), QString("Standby"));
}

TEST_F(R860Accessibility, ADelaysNamesSayTheUnitShown) { ExpectDelayNamesSayTheUnitShown(*app, *f, "In1L"); }

TEST_F(R860Accessibility, BothEditorsShowTheSameToolbarPictures) {
    EXPECT_EQ(ToolbarPictures(*f), kToolbarPictures);
}

}  // namespace
}  // namespace sonvela::testing_support
