// What assistive technology finds in the editors, opened on the simulated device: every control
// named by what a person reads at it, the toolbar's images by their captions with the tooltip as
// description, lists with their value, and only the page on view showing.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMessageBox>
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

// A click on the name tab of page `tab`, as a person gives it.
void ClickTab(const ui::Image& tab) {
    QWidget* w = ui::QtBackend::WidgetOf(tab);
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Room for the whole editor, as on a person's screen, and page `tab` in front.
void OpenPage(App& app, const ui::Image& tab) {
    app.Main().SetWindowState(ui::kStateNormal);
    app.Main().Move(0, 0, 1280 * 15, 1000 * 15);
    ClickTab(tab);
}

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

// What a screen reader hears while it listens: each notice's kind, the widget it is about, the
// name it reads there and, for a change of state, whether the checked state changed.
struct Heard {
    QAccessible::Event type;
    QObject* object;
    std::string name;
    bool checkedChanged;
    std::string inserted;  // a text update's new text
    QAccessible::State changed;  // a change of state's states
    std::string value;  // a value change's value
};

std::vector<Heard>* g_heard = nullptr;

void Hear(QAccessibleEvent* e) {
    if (g_heard == nullptr) return;
    QAccessible::State changed;
    if (e->type() == QAccessible::StateChanged) changed = static_cast<QAccessibleStateChangeEvent*>(e)->changedStates();
    const std::string inserted = e->type() == QAccessible::TextUpdated
                                     ? static_cast<QAccessibleTextUpdateEvent*>(e)->textInserted().toStdString()
                                     : std::string();
    const std::string value = e->type() == QAccessible::ValueChanged
                                  ? static_cast<QAccessibleValueChangeEvent*>(e)->value().toString().toStdString()
                                  : std::string();
    QAccessibleInterface* i = e->accessibleInterface();
    g_heard->push_back({e->type(), e->object(), i != nullptr ? i->text(QAccessible::Name).toStdString() : "",
                        changed.checked != 0, inserted, changed, value});
}

class ScreenReader {
public:
    explicit ScreenReader(ui::Runtime& rt)
        : backend_(static_cast<ui::QtBackend&>(rt.GetBackend())), before_(backend_.SetAccessibilityListener(&Hear)) {
        g_heard = &heard_;
    }
    ~ScreenReader() {
        backend_.SetAccessibilityListener(before_);
        g_heard = nullptr;
    }
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    // How often it was told that `c`'s checked state changed; the names it was told `c` took.
    int CheckedChanges(const ui::Control& c) const {
        int n = 0;
        for (const Heard& h : heard_) n += h.object == ui::QtBackend::WidgetOf(c) && h.checkedChanged ? 1 : 0;
        return n;
    }
    std::vector<std::string> NamesTold(const ui::Control& c) const {
        std::vector<std::string> names;
        for (const Heard& h : heard_) {
            if (h.object == ui::QtBackend::WidgetOf(c) && h.type == QAccessible::NameChanged) names.push_back(h.name);
        }
        return names;
    }
    void Forget() { heard_.clear(); }
    const std::vector<Heard>& All() const { return heard_; }

private:
    std::vector<Heard> heard_;
    ui::QtBackend& backend_;
    ui::QtBackend::AccessibilityListener before_;
};

using Bytes = std::vector<uint8_t>;
using FramesOf = std::function<std::vector<Bytes>(uint8_t)>;
constexpr uint8_t kCmdSetEqBand = 5;

// Space on the focused control, as a person without a mouse presses it.
void PressSpaceOn(ui::Control& c) {
    ASSERT_TRUE(c.SetFocus()) << c.Name();
    QTest::keyClick(ui::QtBackend::WidgetOf(c), Qt::Key_Space);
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

using StdAccessibility = EditorOnSimQt;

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

TEST_F(StdAccessibility, DelayAndQUpDownsReadAsTheirBoxesShowTheValue) { ExpectDelayAndQUpDownsReadTheirBoxes(*app, *f); }

TEST_F(StdAccessibility, ADelaysNamesSayTheUnitShown) { ExpectDelayNamesSayTheUnitShown(*app, *f, "InL"); }

TEST_F(StdAccessibility, EveryKeyboardSliderReadsAsItsBoxShowsTheValue) { ExpectEverySliderReadsItsBox(*app, *f, 9, 2); }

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

// A keyboard slider is read where its thumb is, in its thumb's group, and shows while its thumb
// does: a magnifier or a reader's look at the screen goes to the fader a person sees (the hidden
// slider was read as not showing, at a place of its own below or beside the editor).
// The slider reads as lying on `thumb` and showing.
void ExpectOnThumb(const ui::Slider& slider, const ui::Control& thumb) {
    SCOPED_TRACE(slider.Name() + "(" + std::to_string(slider.Index()) + ")");
    QAccessibleInterface* fader = Of(slider);
    QWidget* seen = ui::QtBackend::WidgetOf(thumb);
    ASSERT_NE(fader, nullptr);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(fader->rect(), QRect(seen->mapToGlobal(QPoint(0, 0)), seen->size()));
    EXPECT_FALSE(fader->state().invisible);
    // In the thumb's group, which lists it once: a screen reader moving from a band's filter type
    // to its fader says no group, not the equalizer's and then the band's again.
    QAccessibleInterface* group = fader->parent();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->object(), seen->parentWidget());
    int listed = 0;
    for (int i = 0; i < group->childCount(); ++i) {
        if (group->child(i) != nullptr && group->child(i)->object() == fader->object()) {
            ++listed;
            EXPECT_EQ(group->indexOfChild(fader), i);
        }
    }
    EXPECT_EQ(listed, 1);
    QWidget* kept = ui::QtBackend::WidgetOf(slider)->parentWidget();
    if (kept != seen->parentWidget()) {
        QAccessibleInterface* keeper = QAccessible::queryAccessibleInterface(kept);
        ASSERT_NE(keeper, nullptr);
        EXPECT_EQ(keeper->indexOfChild(fader), -1);
    }
}

template <class W>
void ExpectSlidersLieOnTheirThumbs(App& app, W& f, int16_t levelTab) {
    OpenPage(app, f.ImgNameTab[levelTab]);
    for (int16_t ch : {0, 1}) ExpectOnThumb(f.GainSliders[ch], f.GainSl[ch]);
    OpenPage(app, f.ImgNameTab[0]);  // the first input's page: its EQ faders in sight, the gains not
    EXPECT_TRUE(Of(f.GainSliders[0])->state().invisible);
    for (int16_t band : {0, 3}) ExpectOnThumb(f.EqGainSliders[band], f.ImgEQGain[band]);
}

TEST_F(StdAccessibility, AKeyboardSliderLiesOnItsThumb) { ExpectSlidersLieOnTheirThumbs(*app, *f, 9); }

// While a message box is in front of the editor, the control that keeps the editor's focus does not
// read as focused (a reader found two focused objects, the editor's and the box's button); once the
// box is answered the editor is the window in front again, so its focus is read again.
template <class W>
void ExpectFocusOnlyInTheWindowInFront(App& app, ui::Runtime& rt, W& f, int16_t levelTab, QObject& watchParent) {
    OpenPage(app, f.ImgNameTab[levelTab]);
    ui::Control* focused = rt.FocusedControl();
    ASSERT_NE(focused, nullptr);
    ASSERT_EQ(&focused->Owner(), &f);
    QWidget* at = ui::QtBackend::WidgetOf(*focused);
    ASSERT_NE(at, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return at->isActiveWindow(); }, test::kWatchdogMs));
    EXPECT_TRUE(Of(*focused)->state().focused);
    bool seen = false, editorFocused = true, boxFocused = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watchParent, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (seen || box == nullptr || !box->isActiveWindow()) return;
        seen = true;
        watch.stop();
        editorFocused = Of(*focused)->state().focused;
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        boxFocused = button != nullptr && button->state().focused;
        QTest::keyClick(box, Qt::Key_Escape);  // No: the editor stays
    });
    watch.start(10);
    QTest::keyClick(at, Qt::Key_F4, Qt::ControlModifier);  // "Close edit window"
    ASSERT_TRUE(seen);
    EXPECT_FALSE(editorFocused);
    EXPECT_TRUE(boxFocused);
    ASSERT_EQ(rt.FocusedControl(), focused);
    EXPECT_TRUE(QTest::qWaitFor([&] { return at->isActiveWindow(); }, test::kWatchdogMs));
    EXPECT_TRUE(Of(*focused)->state().focused);
}

TEST_F(StdAccessibility, OnlyTheWindowInFrontHasAFocusedControl) {
    ExpectFocusOnlyInTheWindowInFront(*app, rt, *f, 9, popupWatch_);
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

using R860Accessibility = EditorOnSimQtOf<Editor860RWindow>;

TEST_F(R860Accessibility, ArrowsOnAClosedDropDownChooseSendAndTell) {
    ExpectArrowsOnAClosedDropDownChooseAndSend(*app, *f, [this](uint8_t code) { return Frames(code); }, 9);
}

TEST_F(R860Accessibility, AnEnteredValueIsToldOnceAsTheBoxHoldsIt) {
    ExpectAnEnteredValueIsToldOnceAsHeld(*app, *f, [this](uint8_t code) { return Frames(code); }, 9);
}

TEST_F(R860Accessibility, MeterScalesAreDecoration) { ExpectMeterScalesAreDecoration(*f); }

TEST_F(R860Accessibility, NoGroupAroundAStopRepeatsAName) { ExpectNoGroupRepeatsAName(*app, *f); }

// The channel copy dialog opened by Space on the toolbar's copy picture and closed by Esc, again
// and again: while it is open only its focus shows a frame; each time it closes the focus is back on
// the picture and the screen reader is told so, the picture's name with it (before, the second close
// told nothing and the reader fell silent).
TEST_F(R860Accessibility, EachTimeTheCopyDialogClosesTheFocusNoticeNamesTheOpener) {
    app->Main().SetWindowState(ui::kStateNormal);
    app->Main().Move(0, 0, 1280 * 15, 1000 * 15);
    for (int16_t picture : {11, 8}) {
        ui::Control& opener = f->ImageBtn[picture];
        QWidget* openerWidget = ui::QtBackend::WidgetOf(opener);
        ASSERT_NE(openerWidget, nullptr);
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE(std::to_string(picture) + " round " + std::to_string(round));
            ASSERT_TRUE(opener.SetFocus());
            ScreenReader reader(rt);
            bool closed = false;
            QTimer poll;
            OnNextModal(poll, rt, closed, [&](ui::Form& dialog) {
                reader.Forget();
                // One focus frame on screen, the dialog's: the picture keeps its focus, not its frame.
                EXPECT_TRUE(opener.HasFocus());
                EXPECT_FALSE(opener.ShowsFocus());
                int framed = 0;
                for (const ui::Control* c : dialog.Controls()) framed += c->ShowsFocus() ? 1 : 0;
                EXPECT_EQ(framed, 1);
                ui::Control* in = rt.FocusedControl();
                QTest::keyClick(in != nullptr ? ui::QtBackend::WidgetOf(*in) : ui::QtBackend::ClientOf(dialog), Qt::Key_Escape);
            });
            QTest::keyClick(openerWidget, Qt::Key_Space);
            ASSERT_TRUE(closed);
            ASSERT_TRUE(QTest::qWaitFor([&] { return rt.TopModal() == nullptr && rt.ActiveForm() == f; }, test::kWatchdogMs));
            QCoreApplication::processEvents();
            EXPECT_EQ(rt.FocusedControl(), &opener);
            std::vector<std::string> focus;
            for (const Heard& h : reader.All()) {
                if (h.type == QAccessible::Focus) focus.push_back(h.name);
            }
            ASSERT_FALSE(focus.empty());
            EXPECT_EQ(focus.back(), QAccessible::queryAccessibleInterface(openerWidget)->text(QAccessible::Name).toStdString());
        }
    }
}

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

TEST_F(R860Accessibility, ADelaysNamesSayTheUnitShown) { ExpectDelayNamesSayTheUnitShown(*app, *f, "In1L"); }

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

TEST_F(R860Accessibility, AKeyboardSliderLiesOnItsThumb) { ExpectSlidersLieOnTheirThumbs(*app, *f, 9); }

TEST_F(R860Accessibility, OnlyTheWindowInFrontHasAFocusedControl) {
    ExpectFocusOnlyInTheWindowInFront(*app, rt, *f, 9, popupWatch_);
}

TEST_F(R860Accessibility, BothEditorsShowTheSameToolbarPictures) {
    EXPECT_EQ(ToolbarPictures(*f), kToolbarPictures);
}

}  // namespace
}  // namespace sonvela::testing_support
