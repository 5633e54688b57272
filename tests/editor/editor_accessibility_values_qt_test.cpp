// What the editors' controls read and tell as values and states change, on the simulated device:
// sliders and up-downs read as their boxes show the value, a value entered or chosen by keys is
// told once as held and reaches the device, and the band bypass, filter type and Cursor switches
// tell each press.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QMenu>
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
#include "editor_qt_fixture.h"
#include "../ui/qt/watchdog.h"
#include "editor_accessibility_qt_fixture.h"

namespace sonvela::testing_support {
namespace {

using namespace a11y_test;

struct Reads {
    ui::Slider* slider;
    const ui::TextBox* box;
    std::string unit;
    bool onView = true;  // on view: it takes the user's input (the dynamics stand on a page of their own)
};

// Each keyboard slider reads as its value box shows the value, with the unit its column is
// captioned with; its number is the box's, and Increase raises it as the box shows.
void ExpectSlidersReadTheirBoxes(std::initializer_list<Reads> cases) {
    for (const Reads& c : cases) {
        SCOPED_TRACE(c.slider->Name() + "(" + std::to_string(c.slider->Index()) + ")");
        QAccessibleInterface* a = Of(*c.slider);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(a->valueInterface(), nullptr);
        ASSERT_FALSE(c.box->Text().empty());
        EXPECT_EQ(a->text(QAccessible::Value).toStdString(), c.box->Text() + c.unit);
        // A screen reader gets the value over the platform's bridge as a bare number only, and
        // reads the description after it: the value with its unit as the box shows it.
        EXPECT_EQ(a->text(QAccessible::Description).toStdString(), c.box->Text() + c.unit);
        EXPECT_DOUBLE_EQ(a->valueInterface()->currentValue().toDouble(), std::stod(c.box->Text()));
        if (!c.onView) continue;
        ASSERT_TRUE(c.slider->FocusInSight());
        const double before = a->valueInterface()->currentValue().toDouble();
        const bool atTop = before >= a->valueInterface()->maximumValue().toDouble();
        const char* const move = atTop ? "decrease" : "increase";
        a->actionInterface()->doAction(atTop ? QAccessibleActionInterface::decreaseAction()
                                             : QAccessibleActionInterface::increaseAction());
        SCOPED_TRACE(move);
        const double after = a->valueInterface()->currentValue().toDouble();
        EXPECT_EQ(atTop, after < before);
        EXPECT_NE(after, before);
        EXPECT_EQ(a->text(QAccessible::Value).toStdString(), c.box->Text() + c.unit);
        EXPECT_EQ(a->text(QAccessible::Description).toStdString(), c.box->Text() + c.unit);
        EXPECT_DOUBLE_EQ(after, std::stod(c.box->Text()));
    }
}

template <class W>
void ExpectEverySliderReadsItsBox(App& app, W& f, int16_t levelTab, int16_t outputTab) {
    // Room for the whole editor, as on a person's screen.
    app.Main().SetWindowState(ui::kStateNormal);
    app.Main().Move(0, 0, 1280 * 15, 1000 * 15);
    ClickTab(f.ImgNameTab[levelTab]);
    ExpectSlidersReadTheirBoxes({
        {&f.GainSliders[0], &f.GainText[0], " dB"},
        {&f.GainSliders[1], &f.GainText[1], " dB"},
    });
    ClickTab(f.ImgNameTab[0]);  // the first input's page
    ExpectSlidersReadTheirBoxes({
        {&f.EqGainSliders[0], &f.TxtEqGain[0], " dB"},
        {&f.EqGainSliders[3], &f.TxtEqGain[3], " dB"},
        {&f.SliderNoiseLev, &f.TextNoiseLev, " dBV", false},
        {&f.SliderNG[0], &f.NGText[0], " dBV", false},
        {&f.SliderNG[1], &f.NGText[1], " ms", false},
        {&f.SliderNG[2], &f.NGText[2], " ms", false},
        {&f.SliderCmp[0], &f.CmpText[0], " dBV", false},
        {&f.SliderCmp[1], &f.CmpText[1], "", false},
        {&f.SliderCmp[2], &f.CmpText[2], " %", false},
        {&f.SliderCmp[3], &f.CmpText[3], " sec", false},
        {&f.SliderCmp[4], &f.CmpText[4], " ms", false},
        {&f.SliderCmp[5], &f.CmpText[5], " dB", false},
    });
    ClickTab(f.ImgNameTab[outputTab]);  // the first output's page
    ExpectSlidersReadTheirBoxes({
        {&f.SliderLim[1], &f.LimText[1], " dBV", false},
        {&f.SliderLim[4], &f.LimText[4], " sec", false},
        {&f.SliderLim[5], &f.LimText[5], " ms", false},
    });
}

struct UpDownReads {
    ui::UpDown* upDown;
    const ui::TextBox* box;
    std::string unit;
};

// Each up-down reads as the box beside it shows the value it sets, with its unit, and Increase
// raises that value as the box shows it.
void ExpectUpDownsReadTheirBoxes(std::initializer_list<UpDownReads> cases) {
    for (const UpDownReads& c : cases) {
        SCOPED_TRACE(c.upDown->Name() + "(" + std::to_string(c.upDown->Index()) + ")");
        QAccessibleInterface* a = Of(*c.upDown);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(a->valueInterface(), nullptr);
        ASSERT_TRUE(c.upDown->FocusInSight());
        const std::string before = c.box->Text();
        ASSERT_FALSE(before.empty());
        EXPECT_EQ(a->text(QAccessible::Value).toStdString(), before + c.unit);
        EXPECT_DOUBLE_EQ(a->valueInterface()->currentValue().toDouble(), std::stod(before));
        // Two steps up: the delay's fine up-down shows a third decimal from the second on.
        for (int i = 0; i < 2; ++i) {
            const std::string was = c.box->Text();
            a->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
            ASSERT_NE(c.box->Text(), was);
            EXPECT_GT(std::stod(c.box->Text()), std::stod(was));
            EXPECT_EQ(a->text(QAccessible::Value).toStdString(), c.box->Text() + c.unit);
            EXPECT_DOUBLE_EQ(a->valueInterface()->currentValue().toDouble(), std::stod(c.box->Text()));
            // A screen reader that shows the value to as many decimals as its step has reads the box.
            const double step = a->valueInterface()->minimumStepSize().toDouble();
            ASSERT_GT(step, 0.0);
            const int decimals = static_cast<int>(std::ceil(std::max(0.0, -std::log10(step))));
            EXPECT_EQ(QString::number(a->valueInterface()->currentValue().toDouble(), 'f', decimals).toStdString(),
                      c.box->Text());
        }
    }
}

// The delay's whole and fine up-downs read the delay the box shows; an EQ band's Q up-down reads
// its Q.
template <class W>
void ExpectDelayAndQUpDownsReadTheirBoxes(App& app, W& f) {
    app.Main().SetWindowState(ui::kStateNormal);
    app.Main().Move(0, 0, 1280 * 15, 1000 * 15);
    ClickTab(f.ImgNameTab[kTabDelays]);
    ExpectUpDownsReadTheirBoxes({
        {&f.DelayAdjUpDown[0], &f.DelayTextBoxes[0], " ms"},
        {&f.DelayFineUpDown[0], &f.DelayTextBoxes[0], " ms"},
        {&f.DelayFineUpDown[1], &f.DelayTextBoxes[1], " ms"},
    });
    ClickTab(f.ImgNameTab[0]);
    ExpectUpDownsReadTheirBoxes({
        {&f.UDEqQ[0], &f.TxtEqQ[0], ""},
        {&f.UDEqQ[2], &f.TxtEqQ[2], ""},
    });
}

struct BandSwitch {
    int16_t tab;         // the channel's page
    int16_t row;         // the band's controls (LblEQsByp(row))
    uint8_t channel;     // the channel and band row the device is sent
    uint8_t bandRow;
    const char* name;
};

// A band's "Byp" is a switch whose checked state is the band's bypass: Space bypasses the band,
// the screen reader hears the state change and the device gets the band bypassed; Space again
// makes the band active again.
template <class W>
void ExpectBypassIsASwitch(App& app, W& f, const FramesOf& frames, const BandSwitch& c) {
    OpenPage(app, f.ImgNameTab[c.tab]);
    ui::Label& byp = f.LblEQsByp[c.row];
    QAccessibleInterface* a = Of(byp);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name).toStdString(), c.name);
    EXPECT_EQ(a->role(), QAccessible::CheckBox);
    ASSERT_TRUE(a->state().checkable);
    ASSERT_FALSE(a->state().checked);
    const QStringList actions = a->actionInterface()->actionNames();
    EXPECT_TRUE(actions.contains(QAccessibleActionInterface::toggleAction()));
    EXPECT_FALSE(actions.contains(QAccessibleActionInterface::pressAction()));
    ScreenReader reader(f.Rt());
    for (const bool bypassed : {true, false}) {
        SCOPED_TRACE(bypassed ? "bypassed" : "active again");
        const size_t sent = frames(kCmdSetEqBand).size();
        PressSpaceOn(byp);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frames(kCmdSetEqBand).size() > sent; }, test::kWatchdogMs));
        std::vector<Bytes> band;
        for (const Bytes& b : frames(kCmdSetEqBand)) {
            if (b.size() > 6 && b[4] == c.channel && b[5] == c.bandRow) band.push_back(b);
        }
        ASSERT_FALSE(band.empty());
        EXPECT_EQ(band.back()[6], bypassed ? 1 : 0);
        EXPECT_EQ(a->state().checked, bypassed);
        EXPECT_EQ(reader.CheckedChanges(byp), 1);
        reader.Forget();
    }
}

struct TypePick {
    const char* item;     // in the filter type menu
    const char* name;     // what the type caption is then called
};

// A band's filter type caption is called by its band and the type it shows; each pick in the menu
// it opens (Space on it, the item by the keys) is told to the screen reader in the new name.
template <class W>
void ExpectFilterTypeInName(App& app, W& f, const std::function<void(const char*)>& pickInNextPopup, int16_t tab,
                            int16_t row, std::initializer_list<TypePick> picks) {
    OpenPage(app, f.ImgNameTab[tab]);
    ui::Label& type = f.LblEQType[row];
    QAccessibleInterface* a = Of(type);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Button);
    for (const TypePick& p : picks) {
        SCOPED_TRACE(p.item);
        ScreenReader reader(f.Rt());
        pickInNextPopup(p.item);
        PressSpaceOn(type);
        ASSERT_TRUE(QTest::qWaitFor([&] { return a->text(QAccessible::Name).toStdString() == p.name; }, test::kWatchdogMs))
            << a->text(QAccessible::Name).toStdString();
        const std::vector<std::string> told = reader.NamesTold(type);
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told.back(), p.name);
    }
}

// The Cursor is a switch whose checked state is the band markers' showing: each Space on it
// switches them and is told to the screen reader.
template <class W>
void ExpectCursorIsASwitch(W& f, ui::Control& cursor) {
    QAccessibleInterface* a = Of(cursor);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::CheckBox);
    ASSERT_TRUE(a->state().checkable);
    ScreenReader reader(f.Rt());
    for (int press = 1; press <= 2; ++press) {
        const bool showing = f.BandMarkers[0].Visible();
        EXPECT_EQ(a->state().checked, showing);
        PressSpaceOn(cursor);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.BandMarkers[0].Visible() != showing; }, test::kWatchdogMs));
        EXPECT_EQ(a->state().checked, !showing);
        EXPECT_EQ(reader.CheckedChanges(cursor), press);
    }
}

// The frames of command `code` for channel 0 among `all`, from the `from`th on.
std::vector<Bytes> ChannelZeroFrames(const std::vector<Bytes>& all, size_t from) {
    std::vector<Bytes> out;
    for (size_t i = from; i < all.size(); ++i) {
        if (all[i].size() > 4 && all[i][4] == 0) out.push_back(all[i]);
    }
    return out;
}

// A value typed into a box and entered by keys is told once, as the value the box then holds: the
// program's correction included (20 dB lies above the gain's +12 dB; 2.5 ms lies between two fine
// steps of 0.0208 ms, 2 ms and 24 steps, which show cut to 2.499), and the device gets that value.
// A correction told and then the same text again made a screen reader drop the first and take the
// second for an echo.
template <class W>
void ExpectAnEnteredValueIsToldOnceAsHeld(App& app, W& f, const FramesOf& frames, int16_t levelTab) {
    struct Case {
        int16_t tab;
        ui::TextBox* box;
        const char* typed;
        const char* held;
        uint8_t code;
        Bytes frame;
    };
    const Case cases[] = {
        {levelTab, &f.GainText[0], "20", "12", 1, {0x8D, 0x1F, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 144, 0xF7}},
        {levelTab, &f.GainText[0], "-3", "-3", 1, {0x8D, 0x1F, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 114, 0xF7}},
        {kTabDelays, &f.DelayTextBoxes[0], "2.5", "2.499", 2, {0x8D, 0x1F, 0x00, 0x02, 0, 0, 0, 0, 0, 0, 2, 24, 0xF7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        OpenPage(app, f.ImgNameTab[c.tab]);
        ASSERT_TRUE(c.box->SetFocus());
        QWidget* w = ui::QtBackend::WidgetOf(*c.box);
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_Backspace);
        QTest::keyClicks(w, c.typed);
        ASSERT_EQ(c.box->Text(), c.typed);
        const size_t sent = frames(c.code).size();
        ScreenReader reader(f.Rt());
        QTest::keyClick(w, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ChannelZeroFrames(frames(c.code), sent).empty(); }, test::kWatchdogMs));
        EXPECT_EQ(ChannelZeroFrames(frames(c.code), sent), std::vector<Bytes>{c.frame});
        EXPECT_EQ(c.box->Text(), c.held);
        std::vector<std::string> told;
        for (const Heard& h : reader.All()) {
            if (h.object == w && h.type == QAccessible::TextUpdated) told.push_back(h.inserted);
        }
        EXPECT_EQ(told, std::vector<std::string>{c.held});
    }
}

// Up and Down on a closed drop-down choose the item after or before, as a click on it in its list
// does: the device gets the speaker drive at once (one byte, two bits an output: 16 Sub + 4 Right +
// Left; 0 "16 Ohm - 100V", 1 "4-8 Ohm - 70V") and the screen reader is told the new choice.
template <class W>
void ExpectArrowsOnAClosedDropDownChooseAndSend(App& app, W& f, const FramesOf& frames, int16_t levelTab) {
    constexpr uint8_t kCmdSetSpeakerDrive = 25;
    const char* const items[] = {"16 Ohm - 100V", "4-8 Ohm - 70V"};
    OpenPage(app, f.ImgNameTab[levelTab]);
    ui::ComboBox& left = f.ComboVoltage[0];
    ASSERT_TRUE(left.SetFocus());
    QWidget* w = ui::QtBackend::WidgetOf(left);
    ASSERT_NE(w, nullptr);
    const int32_t start = left.ListIndex();
    ASSERT_TRUE(start == 0 || start == 1);
    const struct {
        Qt::Key key;
        int32_t index;
    } steps[] = {{start == 0 ? Qt::Key_Down : Qt::Key_Up, 1 - start}, {start == 0 ? Qt::Key_Up : Qt::Key_Down, start}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.index);
        const size_t sent = frames(kCmdSetSpeakerDrive).size();
        ScreenReader reader(f.Rt());
        QTest::keyClick(w, step.key);
        ASSERT_TRUE(QTest::qWaitFor([&] { return frames(kCmdSetSpeakerDrive).size() > sent; }, test::kWatchdogMs));
        EXPECT_EQ(left.ListIndex(), step.index);
        const auto byte = static_cast<uint8_t>(16 * f.ComboVoltage[2].ListIndex() + 4 * f.ComboVoltage[1].ListIndex() +
                                               step.index);
        const std::vector<Bytes> all = frames(kCmdSetSpeakerDrive);
        const std::vector<Bytes> drive(all.begin() + static_cast<std::ptrdiff_t>(sent), all.end());
        EXPECT_EQ(drive, std::vector<Bytes>{(Bytes{0x8D, 0x1F, 0x00, 0x19, 0, 0, 0, 0, 0, 0, 0, byte, 0xF7})});
        std::vector<std::string> told;
        for (const Heard& h : reader.All()) {
            if (h.object == w && h.type == QAccessible::ValueChanged) told.push_back(h.value);
        }
        EXPECT_EQ(told, std::vector<std::string>{items[step.index]});
        EXPECT_EQ(Of(left)->text(QAccessible::Value).toStdString(), items[step.index]);
    }
}

TEST_F(StdAccessibility, ArrowsOnAClosedDropDownChooseSendAndTell) {
    ExpectArrowsOnAClosedDropDownChooseAndSend(*app, *f, [this](uint8_t code) { return Frames(code); }, 9);
}

TEST_F(StdAccessibility, AnEnteredValueIsToldOnceAsTheBoxHoldsIt) {
    ExpectAnEnteredValueIsToldOnceAsHeld(*app, *f, [this](uint8_t code) { return Frames(code); }, 9);
}

TEST_F(StdAccessibility, DelayAndQUpDownsReadAsTheirBoxesShowTheValue) { ExpectDelayAndQUpDownsReadTheirBoxes(*app, *f); }

TEST_F(StdAccessibility, EveryKeyboardSliderReadsAsItsBoxShowsTheValue) { ExpectEverySliderReadsItsBox(*app, *f, 9, 2); }

TEST_F(StdAccessibility, AnEqBandsBypassIsASwitchPressedBySpace) {
    ExpectBypassIsASwitch(*app, *f, [this](uint8_t code) { return Frames(code); },
                          {4, 15, 4, 3, "Sub EQ band 4 bypass"});
}

TEST_F(StdAccessibility, AnEqBandsFilterTypeIsReadWithTheTypeItShows) {
    PopupShown shown;
    ExpectFilterTypeInName(*app, *f, [&](const char* item) { PickInNextPopup(item, shown, true); }, 4, 15,
                           {{"Notch Filter", "Sub EQ band 4 filter type Notch"},
                            {"Lo-Shelving Q", "Sub EQ band 4 filter type Low Shelving Q"},
                            {"Hi-Shelving Q", "Sub EQ band 4 filter type High Shelving Q"},
                            {"High Pass Q", "Sub EQ band 4 filter type High Pass Q"},
                            {"Low Pass Q", "Sub EQ band 4 filter type Low Pass Q"},
                            {"Bell", "Sub EQ band 4 filter type Bell"}});
}

// What a popup menu showed as it opened: its role, its ticked items, the item lit and whether
// assistive technology reads that item as focused.
struct MenuOpened {
    QAccessible::Role role = QAccessible::NoRole;
    QStringList ticked;
    QString active;
    bool activeFocused = false;
    const QObject* menu = nullptr;  // gone since: compared, never used
};

// Once the next popup menu is open, notes what it showed and closes it with Escape.
void NoteNextPopup(QObject& watch, MenuOpened& seen) {
    auto* poll = new QTimer(&watch);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &seen] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return;
        // A person hears it once the event loop has run: let it turn.
        QTest::qWait(50);
        poll->stop();
        seen.menu = menu;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(menu);
        if (a != nullptr) seen.role = a->role();
        for (int i = 0; i < menu->actions().size(); ++i) {
            QAction* item = menu->actions()[i];
            if (item->isChecked()) seen.ticked << item->text();
            if (item == menu->activeAction()) {
                seen.active = item->text();
                seen.activeFocused = a != nullptr && a->child(i) != nullptr && a->child(i)->state().focused;
            }
        }
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    poll->start();
}

// Space on a band's filter type opens the menu of types on the one the band has: the screen reader
// hears the menu's item as focused at once, before any arrow key. A click opens it with no item lit,
// as the mouse finds it.
TEST_F(StdAccessibility, TheFilterTypeMenuOpenedBySpaceStartsOnTheBandsType) {
    OpenPage(*app, f->ImgNameTab[4]);
    ui::Label& type = f->LblEQType[15];
    QObject watch;
    MenuOpened byKey;
    {
        ScreenReader reader(rt);
        NoteNextPopup(watch, byKey);
        PressSpaceOn(type);
        ASSERT_TRUE(QTest::qWaitFor([&] { return byKey.role != QAccessible::NoRole; }, test::kWatchdogMs));
        EXPECT_EQ(byKey.role, QAccessible::PopupMenu);
        ASSERT_EQ(byKey.ticked.size(), 1);
        EXPECT_EQ(byKey.active, byKey.ticked.front());
        EXPECT_TRUE(byKey.activeFocused);
        std::vector<std::string> focusNames;
        for (const Heard& h : reader.All()) {
            if (h.type == QAccessible::Focus && h.object == byKey.menu) focusNames.push_back(h.name);
        }
        EXPECT_EQ(focusNames, std::vector<std::string>{byKey.ticked.front().toStdString()});
    }
    MenuOpened byClick;
    NoteNextPopup(watch, byClick);
    QWidget* w = ui::QtBackend::WidgetOf(type);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return byClick.role != QAccessible::NoRole; }, test::kWatchdogMs));
    EXPECT_EQ(byClick.ticked, byKey.ticked);
    EXPECT_TRUE(byClick.active.isEmpty()) << byClick.active.toStdString();
}

// The channel page's buttons say the channel on view, as its boxes do; the Cursor picture is a
// switch whose checked state is the markers' showing, told at each press.
TEST_F(StdAccessibility, TheChannelPagesButtonsSayTheChannelAndTheCursorIsASwitch) {
    OpenPage(*app, f->ImgNameTab[1]);
    ExpectNames({
        {&f->LblEQsByp[0], "InR EQ band 1 bypass", ""},
        {&f->LblEQsByp[11], "InR EQ band 12 bypass", ""},
        {&f->ImgBtnCursor, "InR Cursor", ""},
        {&f->TxtEqGain[0], "InR EQ band 1 gain, dB", ""},
    });
    ExpectCursorIsASwitch(*f, f->ImgBtnCursor);
}

TEST_F(R860Accessibility, ArrowsOnAClosedDropDownChooseSendAndTell) {
    ExpectArrowsOnAClosedDropDownChooseAndSend(*app, *f, [this](uint8_t code) { return Frames(code); }, 9);
}

TEST_F(R860Accessibility, AnEnteredValueIsToldOnceAsTheBoxHoldsIt) {
    ExpectAnEnteredValueIsToldOnceAsHeld(*app, *f, [this](uint8_t code) { return Frames(code); }, 9);
}

TEST_F(R860Accessibility, AnEqBandsBypassIsASwitchPressedBySpace) {
    ExpectBypassIsASwitch(*app, *f, [this](uint8_t code) { return Frames(code); },
                          {0, 2, 0, 2, "In1L EQ band 3 bypass"});
}

TEST_F(R860Accessibility, AnEqBandsFilterTypeIsReadWithTheTypeItShows) {
    PopupShown shown;
    ExpectFilterTypeInName(*app, *f, [&](const char* item) { PickInNextPopup(item, shown, true); }, 5, 13,
                           {{"Notch Filter", "Right EQ band 2 filter type Notch"},
                            {"Bell", "Right EQ band 2 filter type Bell"}});
}

// The channel page's Cursor caption is a switch called by the channel on view; the meter point
// captions are called by their channel and the point they show.
TEST_F(R860Accessibility, TheCursorIsASwitchAndAMeterPointSaysThePointItShows) {
    OpenPage(*app, f->ImgNameTab[2]);
    ExpectNames({
        {&f->LblEQsByp[0], "In2L EQ band 1 bypass", ""},
        {&f->LblShowCursor, "In2L Cursor", ""},
    });
    ExpectCursorIsASwitch(*f, f->LblShowCursor);

    PopupShown shown;
    PickInNextPopup("After Gain", shown, true);
    PressSpaceOn(f->LabelMeterSel[7]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->LabelMeterSel[7].Caption() == "AG"; }, test::kWatchdogMs));
    ExpectNames({{&f->LabelMeterSel[7], "In2L meter point After Gain", ""}});
    ClickTab(f->ImgNameTab[9]);
    PickInNextPopup("BL", shown, true);
    PressSpaceOn(f->LabelMeterSel[5]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->LabelMeterSel[5].Caption() == "BL"; }, test::kWatchdogMs));
    ExpectNames({{&f->LabelMeterSel[5], "Right meter point Before Limiter", ""}});
}

TEST_F(R860Accessibility, EveryKeyboardSliderReadsAsItsBoxShowsTheValue) { ExpectEverySliderReadsItsBox(*app, *f, 9, 4); }

// Up on the focused EQ gain fader of the In1L page, as a person presses it: the band goes from 0 dB
// to +0.5 dB, the box beside the fader shows "0.5", and the screen reader is told the new value and
// then the new description, which reads "0.5 dB" (the bridge reads it the value as "0.5" alone).
TEST_F(R860Accessibility, AnArrowOnAFaderTellsTheNewValueWithItsUnit) {
    OpenPage(*app, f->ImgNameTab[0]);
    ui::Slider& fader = f->EqGainSliders[0];
    QAccessibleInterface* a = Of(fader);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(fader.SetFocus());
    ASSERT_EQ(f->TxtEqGain[0].Text(), "0");
    EXPECT_EQ(a->text(QAccessible::Description).toStdString(), "0 dB");
    ScreenReader reader(rt);
    QTest::keyClick(ui::QtBackend::WidgetOf(fader), Qt::Key_Up);
    EXPECT_EQ(f->TxtEqGain[0].Text(), "0.5");
    EXPECT_DOUBLE_EQ(a->valueInterface()->currentValue().toDouble(), 0.5);
    EXPECT_EQ(a->text(QAccessible::Value).toStdString(), "0.5 dB");
    EXPECT_EQ(a->text(QAccessible::Description).toStdString(), "0.5 dB");
    std::vector<QAccessible::Event> told;
    for (const Heard& h : reader.All()) {
        if (h.object == ui::QtBackend::WidgetOf(fader)) told.push_back(h.type);
    }
    EXPECT_EQ(told, (std::vector<QAccessible::Event>{QAccessible::ValueChanged, QAccessible::DescriptionChanged}));

    // A fader the person is not on changes without a word: the band's box takes a value typed in.
    ASSERT_TRUE(f->TxtEqGain[0].SetFocus());
    reader.Forget();
    QWidget* box = ui::QtBackend::WidgetOf(f->TxtEqGain[0]);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, "-3");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(a->text(QAccessible::Description).toStdString(), "-3 dB");
    for (const Heard& h : reader.All()) {
        EXPECT_FALSE(h.object == ui::QtBackend::WidgetOf(fader) && h.type == QAccessible::DescriptionChanged);
    }
}

TEST_F(R860Accessibility, DelayAndQUpDownsReadAsTheirBoxesShowTheValue) { ExpectDelayAndQUpDownsReadTheirBoxes(*app, *f); }

// A routing cell's level up-down reads as its box in dB, from -30 to 0; each Decrease is a dB
// lower.
TEST_F(R860Accessibility, ARoutingLevelUpDownReadsItsLevelInDb) {
    app->Main().SetWindowState(ui::kStateNormal);
    app->Main().Move(0, 0, 1280 * 15, 1000 * 15);
    ClickTab(f->ImgNameTab[4]);
    QAccessibleInterface* a = Of(f->UpDownRoutOut[0]);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->valueInterface(), nullptr);
    EXPECT_EQ(f->TextRoutOut[0].Text() + " dB", a->text(QAccessible::Value).toStdString());
    EXPECT_DOUBLE_EQ(a->valueInterface()->minimumValue().toDouble(), -30.0);
    EXPECT_DOUBLE_EQ(a->valueInterface()->maximumValue().toDouble(), 0.0);
    a->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    a->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(f->TextRoutOut[0].Text(), "-2");
    EXPECT_EQ(a->text(QAccessible::Value).toStdString(), "-2 dB");
    EXPECT_DOUBLE_EQ(a->valueInterface()->currentValue().toDouble(), -2.0);
}

}  // namespace
}  // namespace sonvela::testing_support
