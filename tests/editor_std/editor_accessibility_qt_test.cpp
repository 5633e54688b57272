// What assistive technology finds in the editors, opened on the simulated device: every control
// named by what a person reads at it, the toolbar's images by their captions with the tooltip as
// description, lists with their value, and only the page on view showing.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>

#include <set>
#include <string>

#include "editor_qt_fixture.h"
#include "editor_std/toolbar.h"
#include "ui/qt/pictures.h"

namespace sonvela::testing_support {
namespace {

QAccessibleInterface* Of(const ui::Control& c) {
    QWidget* w = ui::QtBackend::WidgetOf(c);
    return w != nullptr ? QAccessible::queryAccessibleInterface(w) : nullptr;
}

struct Named {
    const ui::Control* control;
    QString name;
    QString description;
};

void ExpectNames(std::initializer_list<Named> cases) {
    for (const Named& c : cases) {
        SCOPED_TRACE(c.control->Name() + "(" + std::to_string(c.control->Index()) + ")");
        QAccessibleInterface* iface = Of(*c.control);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), c.name.toStdString());
        EXPECT_EQ(iface->text(QAccessible::Description).toStdString(), c.description.toStdString());
    }
}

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
// description, so that "Load" and "Load Prj" differ although their tooltips are the same; the two
// "Copy" buttons say what they copy.
template <class W>
void ExpectToolbarNames(W& f) {
    ExpectNames({
        {&f.ImageBtn[0], "Load", "Load Program from PC"},
        {&f.ImageBtn[13], "Load Prj", "Load Program from PC"},
        {&f.ImageBtn[1], "Save", "Save Program to PC"},
        {&f.ImageBtn[12], "Save Prj", "Save Program to PC"},
        {&f.ImageBtn[2], "Store", "Store Program to device"},
        {&f.ImageBtn[3], "Recall", "Recall Program from device"},
        {&f.ImageBtn[11], "Copy inputs", "Copy Input's channel"},  // two "Copy" captions
        {&f.ImageBtn[8], "Copy outputs", "Copy output's channel"},
        {&f.ImageBtn[6], "Version", "Info version"},
        {&f.ImgViewAll, "View All", ""},
    });
}

using StdAccessibility = EditorOnSimQt;

TEST_F(StdAccessibility, ControlsAreNamedByTheirCaptionsAndChannels) {
    ExpectToolbarNames(*f);
    ExpectNames({
        {&f->GainText[0], "InL Gain", ""},
        {&f->GainText[4], "Sub Gain", ""},
        {&f->Check2[1], "InR Polarity Inverted", ""},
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
    });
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
}

TEST_F(StdAccessibility, OnlyThePageOnViewIsShowing) {
    // A new editor shows the level page.
    EXPECT_TRUE(Of(f->FramePage[0])->state().invisible);
    EXPECT_TRUE(Of(f->FramePage[1])->state().invisible);
    EXPECT_FALSE(Of(f->FramePage[2])->state().invisible);
    EXPECT_FALSE(Of(f->GainText[0])->state().invisible);
    EXPECT_TRUE(Of(f->Check2[0])->state().invisible);
    // The Delay tab, clicked as a person clicks it.
    QWidget* tab = ui::QtBackend::WidgetOf(f->ImgNameTab[8]);
    ASSERT_NE(tab, nullptr);
    QTest::mouseClick(tab, Qt::LeftButton, {}, tab->rect().center());
    EXPECT_FALSE(Of(f->FramePage[1])->state().invisible);
    EXPECT_FALSE(Of(f->Check2[0])->state().invisible);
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

using R860Accessibility = EditorOnSimQtOf<FrmTQ4_860>;

TEST_F(R860Accessibility, ControlsAreNamedByTheirCaptionsAndChannels) {
    ExpectToolbarNames(*f);
    ExpectNames({
        {&f->GainText[0], "In1L Gain", ""},
        {&f->GainText[6], "Sub Gain", ""},
        {&f->Check3, "Line Input Enable", ""},
        {&f->Check4[1], "Stby Mirroring Enable", ""},
        {&f->CheckLineOut, "Line Output Enable", ""},
        {&f->CheckNoiseGenEn, "Noise Generator Enable", ""},
        {&f->CheckLinkOut[0], "Input Link In1L", ""},
        {&f->CheckLinkOut[5], "Output Link Right", ""},
        {&f->CheckRoutOut[0], "Routing In 1 L on", ""},
        {&f->CheckRoutOut[3], "Routing In 2 R on", ""},
        {&f->TextRoutOut[3], "Routing In 2 R level", ""},
        {&f->ImgMute[2], "In2L Mute", ""},
        {&f->GainSl[6], "Sub Gain", ""},
        {&f->TextRoutIn[1], "In 1 L ANA 1 R", ""},
        {&f->TextRoutIn[14], "In 2 R DIG L", ""},
        {&f->ImgCheckRoutIn[14], "In 2 R DIG L On", ""},
    });
    EXPECT_EQ(Of(f->ImageStandBy)->text(QAccessible::Name), QString("Standby"));
}

TEST_F(R860Accessibility, BothEditorsShowTheSameToolbarPictures) {
    EXPECT_EQ(ToolbarPictures(*f), kToolbarPictures);
}

}  // namespace
}  // namespace sonvela::testing_support
