// What assistive technology reads at every focus stop of every window: each editor page of both
// families on the device simulator, every dialog. Each stop has a name of its own in its window,
// the role of its kind, its value and its state (switches checked or not, the tab in front
// selected); switching page brings the focus to the new page, under the page's name.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "screen_walk.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"

namespace sonvela::screens {
namespace {

using ui::ControlKind;

struct Stop {
    std::string control;  // "TxtEqFreq(2)"
    ControlKind kind = ControlKind::Label;
    QAccessible::Role role = QAccessible::NoRole;
    std::string name, value, text;  // text: a value box's own text
    QAccessible::State state;
    bool hasValueInterface = false;
    bool onChannelPage = false;  // within an editor's channel page, FramePage(0)
};

std::string ControlName(const ui::Control& c) {
    return c.Index() < 0 ? c.Name() : c.Name() + "(" + std::to_string(c.Index()) + ")";
}

std::string Str(const QString& s) { return s.toStdString(); }

QAccessibleInterface* AccessibleOf(const ui::Control& c) {
    QWidget* w = ui::QtBackend::WidgetOf(c);
    return w != nullptr ? QAccessible::queryAccessibleInterface(w) : nullptr;
}

Stop Read(const ui::Control& c) {
    Stop s;
    s.control = ControlName(c);
    s.kind = c.Kind();
    if (QAccessibleInterface* a = AccessibleOf(c)) {
        s.role = a->role();
        s.name = Str(a->text(QAccessible::Name));
        s.value = Str(a->text(QAccessible::Value));
        s.state = a->state();
        s.hasValueInterface = a->valueInterface() != nullptr;
    }
    if (c.Kind() == ControlKind::TextBox) s.text = static_cast<const ui::TextBox&>(c).Text();
    for (const ui::Control* in = c.Container(); in != nullptr; in = in->Container()) {
        if (in->Name() == "FramePage" && in->Index() == 0) s.onChannelPage = true;
    }
    return s;
}

// The window's Tab cycle, walked with the toolkit's key events from where the focus is; the focus
// goes back where it was.
std::vector<Stop> TabCycle(const Sight& sight) {
    std::vector<Stop> stops;
    const ui::Form& form = *sight.form;
    ui::Runtime& rt = form.Rt();
    if (rt.ActiveForm() != &form) return stops;
    ui::Control* const before = rt.FocusedControl();
    QWidget* keys = ui::QtBackend::ClientOf(form);
    if (keys == nullptr) return stops;
    const ui::Control* first = nullptr;
    for (int i = 0; i < 400; ++i) {
        QTest::keyClick(keys, Qt::Key_Tab);
        const ui::Control* c = rt.FocusedControl();
        if (c == nullptr || &c->Owner() != &form || c == first) break;
        if (first == nullptr) first = c;
        stops.push_back(Read(*c));
    }
    if (before != nullptr && rt.FocusedControl() != before) before->SetFocus();
    return stops;
}

// The switches among the pictures and captions that act as buttons (an EQ band's "Byp", the
// editors' Cursor), and the page tabs.
bool IsSwitch(const std::string& control) {
    return control.starts_with("ImgMute(") || control == "ImageStandBy" || control.starts_with("ImgCheckRoutIn(") ||
           control.starts_with("LblEQsByp(") || control == "ImgBtnCursor" || control == "LblShowCursor";
}
bool IsTab(const std::string& control) { return control.starts_with("ImgNameTab("); }

QAccessible::Role ExpectedRole(const Stop& s) {
    switch (s.kind) {
        case ControlKind::TextBox: return QAccessible::EditableText;
        case ControlKind::ComboBox: return QAccessible::ComboBox;
        case ControlKind::ListBox: return QAccessible::List;
        case ControlKind::CheckBox: return QAccessible::CheckBox;
        case ControlKind::OptionButton: return QAccessible::RadioButton;
        case ControlKind::CommandButton: return QAccessible::PushButton;
        case ControlKind::Slider: return QAccessible::Slider;
        case ControlKind::UpDown: return QAccessible::SpinBox;
        case ControlKind::Grid: return QAccessible::Table;
        case ControlKind::Image:
            return IsSwitch(s.control) ? QAccessible::CheckBox : IsTab(s.control) ? QAccessible::PageTab : QAccessible::Button;
        case ControlKind::Label: return IsSwitch(s.control) ? QAccessible::CheckBox : QAccessible::Button;
        default: return QAccessible::NoRole;
    }
}

struct Walked {
    std::map<std::string, std::vector<Stop>> stops;  // by sight
    // Every value box a person sees in the sight, taking input or not (the dynamics' boxes are
    // greyed while bypassed, as the simulator's factory data has them).
    std::map<std::string, std::vector<Stop>> boxes;
    // Whether assistive technology finds a focus stop on the window's response graph.
    std::map<std::string, bool> graphFocusable;
    // After each tab's click: the control with the focus and its accessible ancestors' names.
    std::map<std::string, std::string> focusAfterTab;
    std::map<std::string, std::vector<std::string>> focusContext;
    std::vector<std::string> order;
};

const Walked& Walk() {
    static const Walked walked = [] {
        Walked w;
        WalkWindows([&](const Sight& sight) {
            if (sight.form == nullptr) return;
            w.order.push_back(sight.name);
            if (const ui::Control* c = sight.form->Rt().FocusedControl(); c != nullptr && &c->Owner() == sight.form) {
                w.focusAfterTab[sight.name] = ControlName(*c);
                for (QAccessibleInterface* a = AccessibleOf(*c); a != nullptr; a = a->parent()) {
                    w.focusContext[sight.name].push_back(Str(a->text(QAccessible::Name)));
                    if (a->role() == QAccessible::Window || a->role() == QAccessible::Application) break;
                }
            }
            w.stops[sight.name] = TabCycle(sight);
            for (const ui::Control* c : sight.form->Controls()) {
                if (c->Kind() == ControlKind::TextBox && c->InSight()) w.boxes[sight.name].push_back(Read(*c));
                if (c->Kind() == ControlKind::PictureBox && c->Name() == "Picture1") {
                    if (QAccessibleInterface* a = AccessibleOf(*c)) w.graphFocusable[sight.name] = a->state().focusable;
                }
            }
        });
        return w;
    }();
    return walked;
}

const Stop* Find(const std::vector<Stop>& stops, const std::string& control) {
    for (const Stop& s : stops) {
        if (s.control == control) return &s;
    }
    return nullptr;
}

TEST(FocusStops, EveryStopOfEveryWindowHasANameOfItsOwnTheRoleOfItsKindAndItsValue) {
    const Walked& w = Walk();
    for (const char* sight : {"editor-type0-tab0", "editor-type0-tab4", "editor-type0-tab8", "editor-type0-tab9",
                              "editor-type2-tab9", "editor-type3-tab0", "editor-type3-tab6", "editor-type3-tab8",
                              "editor-type3-tab9", "store-type2", "recall-type3", "copy-inputs-type0",
                              "sleep-type0", "ip-type3", "trigger-type0", "device-list"}) {
        ASSERT_TRUE(w.stops.count(sight)) << sight << " was not shown";
        EXPECT_FALSE(w.stops.at(sight).empty()) << sight << " has no focus stop";
    }
    for (const auto& [sight, stops] : w.stops) {
        std::map<std::string, std::vector<std::string>> byName;
        for (const Stop& s : stops) {
            const std::string at = sight + ": " + s.control;
            EXPECT_FALSE(s.name.empty()) << at << " has no name";
            byName[s.name].push_back(s.control);
            if (const QAccessible::Role role = ExpectedRole(s); role != QAccessible::NoRole) {
                EXPECT_EQ(s.role, role) << at << " \"" << s.name << "\"";
            }
            if (s.kind == ControlKind::TextBox) {
                EXPECT_EQ(s.value, s.text) << at;
            }
            if (s.kind == ControlKind::Slider || s.kind == ControlKind::UpDown) {
                EXPECT_TRUE(s.hasValueInterface) << at;
            }
            if (IsSwitch(s.control)) {
                EXPECT_TRUE(s.state.checkable) << at;
            }
        }
        for (const auto& [name, controls] : byName) {
            EXPECT_EQ(controls.size(), 1u) << sight << ": \"" << name << "\" names " << ::testing::PrintToString(controls);
        }
    }
}

TEST(FocusStops, NamesSayTheChannelBandAndParameterOfWhatRepeats) {
    const Walked& w = Walk();
    struct Expect {
        const char* sight;
        const char* control;
        const char* name;
    };
    const Expect expected[] = {
        // The EQ's boxes are stops while the EQ is on.
        {"editor-type0-tab0-markers", "TxtEqFreq(2)", "InL EQ band 3 frequency, Hz"},
        {"editor-type0-tab0-markers", "TxtEqGain(0)", "InL EQ band 1 gain, dB"},
        {"editor-type0-tab0-markers", "TxtEqQ(11)", "InL EQ band 12 Q"},
        {"editor-type0-tab0-markers", "UDEqQ(11)", "InL EQ band 12 Q arrows"},
        {"editor-type0-tab1-markers", "TxtEqFreq(2)", "InR EQ band 3 frequency, Hz"},
        {"editor-type0-tab4-markers", "TxtEqFreq(13)", "Sub EQ band 2 frequency, Hz"},
        {"editor-type0-tab0", "CheckNGByp", "InL Noise Gate Bypass"},
        {"editor-type0-tab9", "ImgMute(0)", "InL Mute"},
        {"editor-type0-tab9", "ImageStandBy", "Standby"},
        {"editor-type0-tab9", "ImgNameTab(0)", "InL"},
        {"editor-type3-tab2-markers", "TxtEqFreq(0)", "In2L EQ band 1 frequency, Hz"},
        {"editor-type3-tab9", "ImgMute(6)", "Sub Mute"},
        {"editor-type3-tab4", "TextRoutOut(1)", "Left Routing In 1 R level, dB"},
        {"editor-type0-tab0-markers", "Slider2(2)", "InL EQ band 3 gain fader"},
        {"editor-type0-tab0-markers", "ImageBtn(8)", "Copy outputs"},
        {"editor-type0-tab0-markers", "ImageBtn(11)", "Copy inputs"},
        // The buttons of a band and of the channel page say the channel on view; a caption that
        // shows a setting is read with it.
        {"editor-type0-tab0", "LblEQsByp(0)", "InL EQ band 1 bypass"},
        {"editor-type0-tab4", "LblEQsByp(16)", "Sub EQ band 5 bypass"},
        {"editor-type0-tab0", "ImgBtnCursor", "InL Cursor"},
        {"editor-type0-tab0-markers", "LblEQType(0)", "InL EQ band 1 filter type Bell"},
        {"editor-type0-tab2-markers", "LblEQType(12)", "Left EQ band 1 filter type Bell"},
        {"editor-type3-tab0", "LblShowCursor", "In1L Cursor"},
        {"editor-type3-tab0", "LabelMeterSel(7)", "In1L meter point Before Gain"},
        {"editor-type3-tab4", "LabelMeterSel(7)", "Left meter point After Mute"},
        {"editor-type3-tab9", "LabelMeterSel(1)", "In1R meter point Before Gain"},
        {"editor-type3-tab9", "LabelMeterSel(6)", "Sub meter point After Mute"},
        // Abbreviated captions in words; value boxes with their units.
        {"editor-type0-tab9", "Label100(0)", "InL Noise Gate"},
        {"editor-type0-tab9", "Label100(12)", "InR Parametric EQ"},
        {"editor-type0-tab9", "Label100(15)", "InR Compressor"},
        {"editor-type0-tab9", "Label100(300)", "Sub High Pass and Low Pass Filters"},
        {"editor-type0-tab9", "ImageBtn(13)", "Load Project"},
        {"editor-type3-tab9", "Check4(1)", "Standby Mirroring Enable"},
        {"editor-type3-tab9", "TextRoutIn(2)", "In 1 L Digital L, dB"},
        {"editor-type3-tab9", "ImgCheckRoutIn(4)", "In 1 R Analog 1 L On"},
        {"editor-type3-tab8", "UpDown2(0)", "In1L Delay Adjust"},
        {"editor-type0-tab8", "UpDown2(0)", "InL Delay Adjust"},
        {"editor-type0-tab8", "Text2(0)", "InL Delay, ms"},
        {"editor-type0-tab9", "GainText(0)", "InL Gain, dB"},
        {"editor-type0-tab2-markers", "TextHpLpF(0)", "Left High Pass Filter Frequency, Hz"},
        {"editor-type0-tab0-markers", "TxtEqQ(0)", "InL EQ band 1 Q"},
        {"device-list", "MSFlexGrid1", "Device List"},
        // Named by what they are, not by a neighbouring caption.
        {"editor-type0-tab9", "ComboVoltage(0)", "Left Speaker Drive"},
        {"editor-type3-tab9", "ComboVoltage(1)", "Right Speaker Drive"},
        {"editor-type0-tab9", "SliderNoiseLev", "Noise Generator level fader"},
        {"editor-type0-tab9", "TextNoiseLev", "Noise Generator level, dBV"},
    };
    for (const Expect& e : expected) {
        ASSERT_TRUE(w.stops.count(e.sight)) << e.sight;
        const Stop* s = Find(w.stops.at(e.sight), e.control);
        ASSERT_NE(s, nullptr) << e.sight << ": " << e.control << " is no stop";
        EXPECT_EQ(s->name, e.name) << e.sight << ": " << e.control;
    }
}

// Every stop on a channel page says the channel on view, as its tab is called, in front.
TEST(FocusStops, EveryStopOfAChannelPageSaysItsChannel) {
    const Walked& w = Walk();
    int pages = 0;
    for (const auto& [sight, stops] : w.stops) {
        const auto tabAt = sight.find("-tab");
        if (!sight.starts_with("editor-") || tabAt == std::string::npos) continue;
        const int tab = std::stoi(sight.substr(tabAt + 4));
        if (tab >= 8) continue;  // the delay and level pages
        const Stop* tabStop = Find(stops, "ImgNameTab(" + std::to_string(tab) + ")");
        ASSERT_NE(tabStop, nullptr) << sight;
        ++pages;
        int onPage = 0;
        for (const Stop& s : stops) {
            if (!s.onChannelPage) continue;
            ++onPage;
            EXPECT_TRUE(s.name.starts_with(tabStop->name + " ")) << sight << ": " << s.control << " \"" << s.name << "\"";
        }
        EXPECT_GT(onPage, 0) << sight;
    }
    EXPECT_GE(pages, 4);
}

// What each value box of the editors counts in, from the captions under the dynamics' columns, the
// crossover's "Frequency [Hz]", the delay frames' "Delay [ ms ]", the noise generator's "Level [dBV]",
// and the gains, EQ bands and routing cells in dB and Hz. "" : the box's value has no unit (a Q).
const std::map<std::string, std::string> kUnits = {
    {"NGText(0)", "dBV"},  {"NGText(1)", "ms"},     {"NGText(2)", "ms"},    {"CmpText(0)", "dBV"},
    {"CmpText(1)", "In:Out"}, {"CmpText(2)", "%"},  {"CmpText(3)", "sec"},  {"CmpText(4)", "ms"},
    {"CmpText(5)", "dB"},  {"LimText(1)", "dBV"},   {"LimText(4)", "sec"},  {"LimText(5)", "ms"},
    {"TxtEqGain", "dB"},   {"TxtEqFreq", "Hz"},     {"TxtEqQ", ""},         {"TextHpLpF", "Hz"},
    {"Text2", "ms"},       {"GainText", "dB"},      {"TextNoiseLev", "dBV"}, {"TextRoutIn", "dB"},
    {"TextRoutOut", "dB"},
};

const std::string* ExpectedUnit(const std::string& control) {
    if (auto it = kUnits.find(control); it != kUnits.end()) return &it->second;
    if (auto it = kUnits.find(control.substr(0, control.find('('))); it != kUnits.end()) return &it->second;
    return nullptr;
}

// Each value box of every editor page says its unit after its name, once, and no two boxes or stops
// of a window share a name. The box counts are the pages' as a person counts them.
TEST(FocusStops, EveryValueBoxOfTheEditorsSaysItsUnit) {
    const Walked& w = Walk();
    const std::map<std::string, size_t> counts = {
        {"editor-type0-tab9", 6}, {"editor-type0-tab0", 45}, {"editor-type3-tab9", 24}, {"editor-type3-tab0", 45}};
    for (const auto& [sight, n] : counts) {
        ASSERT_TRUE(w.boxes.count(sight)) << sight;
        EXPECT_EQ(w.boxes.at(sight).size(), n) << sight;
    }
    int boxes = 0;
    for (const auto& [sight, found] : w.boxes) {
        if (!sight.starts_with("editor-")) continue;
        std::map<std::string, std::string> byName;
        for (const Stop& s : w.stops.at(sight)) byName[s.name] = s.control;
        for (const Stop& box : found) {
            const std::string at = sight + ": " + box.control + " \"" + box.name + "\"";
            const std::string* unit = ExpectedUnit(box.control);
            ASSERT_NE(unit, nullptr) << at << " is a value box the table lacks";
            ++boxes;
            if (unit->empty()) {
                EXPECT_EQ(box.name.find(", "), std::string::npos) << at;
            } else {
                EXPECT_TRUE(box.name.ends_with(", " + *unit)) << at;
                EXPECT_EQ(box.name.find('['), std::string::npos) << at << ": the caption's bracket read as well";
            }
            auto [it, added] = byName.emplace(box.name, box.control);
            EXPECT_TRUE(added || it->second == box.control) << at << " shares its name with " << it->second;
        }
    }
    EXPECT_GT(boxes, 1000);
}

// The response graphs of the editors and of View All: no key acts on them, and neither Tab nor
// assistive technology finds a focus stop there.
TEST(FocusStops, NoGraphIsAFocusStop) {
    const Walked& w = Walk();
    int graphs = 0;
    for (const auto& [sight, stops] : w.stops) {
        for (const Stop& s : stops) EXPECT_NE(s.kind, ControlKind::PictureBox) << sight << ": " << s.control;
    }
    for (const auto& [sight, focusable] : w.graphFocusable) {
        if (!sight.starts_with("editor-") && !sight.starts_with("view-all-")) continue;
        ++graphs;
        EXPECT_FALSE(focusable) << sight;
    }
    EXPECT_GT(graphs, 40);
}

// No stop is read by one of the abbreviated captions the windows show: each has words of its own.
TEST(FocusStops, NoStopIsReadByAnAbbreviation) {
    const Walked& w = Walk();
    const char* const abbreviations[] = {"HiShQ", "LoShQ", "HP-Q", "LP-Q", "BG",  "AG",   "AC",  "AM",
                                         "BL",    "AL",    "NG",   "PEQ",  "Cmp", "HP/LP", "Byp", "Prj",
                                         "Stby",  "Adj",   "ANA",  "DIG",  "Thr", "ReleaseTime"};
    for (const auto& [sight, stops] : w.stops) {
        for (const Stop& s : stops) {
            const std::string padded = " " + s.name + " ";
            for (const char* a : abbreviations) {
                std::string word = " ";
                word.append(a).append(" ");
                EXPECT_EQ(padded.find(word), std::string::npos)
                    << sight << ": " << s.control << " \"" << s.name << "\"";
            }
        }
    }
}

TEST(FocusStops, SwitchesAreChecksAndTheTabInFrontIsSelected) {
    const Walked& w = Walk();
    for (const auto& [sight, stops] : w.stops) {
        if (!sight.starts_with("editor-")) continue;
        const auto tabAt = sight.find("-tab");
        int selected = 0, tabs = 0;
        for (const Stop& s : stops) {
            if (!IsTab(s.control)) continue;
            ++tabs;
            EXPECT_EQ(s.role, QAccessible::PageTab) << sight << ": " << s.control;
            if (s.state.selected) {
                ++selected;
                if (tabAt != std::string::npos && sight.find("-markers") == std::string::npos) {
                    EXPECT_EQ(s.control, "ImgNameTab(" + sight.substr(tabAt + 4) + ")") << sight;
                }
            }
        }
        // In standby the tab bar is covered: no tab is a stop.
        if (tabs > 0) {
            EXPECT_EQ(selected, 1) << sight;
        }
    }
    // The editors in standby show the standby switch checked; otherwise it is not.
    for (const char* sight : {"editor-type0-standby", "editor-type3-standby"}) {
        const Stop* standby = Find(w.stops.at(sight), "ImageStandBy");
        ASSERT_NE(standby, nullptr) << sight;
        EXPECT_TRUE(standby->state.checkable && standby->state.checked) << sight;
    }
    const Stop* awake = Find(w.stops.at("editor-type0-tab9"), "ImageStandBy");
    ASSERT_NE(awake, nullptr);
    EXPECT_TRUE(awake->state.checkable);
    EXPECT_FALSE(awake->state.checked);
}

TEST(FocusStops, AfterAPageIsChosenTheFocusIsOnThePageUnderItsName) {
    const Walked& w = Walk();
    struct Expect {
        const char* sight;
        const char* page;  // the tab's name
    };
    const Expect expected[] = {{"editor-type0-tab9", "Level"}, {"editor-type0-tab8", "Delay"},
                               {"editor-type0-tab0", "InL"},   {"editor-type0-tab3", "Right"},
                               {"editor-type3-tab4", "Left"},  {"editor-type3-tab9", "Level"}};
    for (const Expect& e : expected) {
        ASSERT_TRUE(w.focusAfterTab.count(e.sight)) << e.sight << ": no focus";
        const std::string& focused = w.focusAfterTab.at(e.sight);
        const std::vector<Stop>& stops = w.stops.at(e.sight);
        ASSERT_FALSE(stops.empty()) << e.sight;
        // The focus is on a stop of the Tab cycle (no hidden sink), on the page, not the tab bar.
        EXPECT_NE(Find(stops, focused), nullptr) << e.sight << ": " << focused;
        EXPECT_FALSE(IsTab(focused)) << e.sight;
        const std::vector<std::string>& context = w.focusContext.at(e.sight);
        EXPECT_NE(std::find(context.begin(), context.end(), e.page), context.end())
            << e.sight << ": " << ::testing::PrintToString(context);
    }
}

// A dialog's Tab goes as a person reads it: frame by frame, and the buttons of a row from the left.
// The walk is a cycle; it is compared from the expected first stop on.
TEST(FocusStops, DialogsAreWalkedAsTheyAreRead) {
    const Walked& w = Walk();
    std::vector<std::string> sleep;
    for (const char* group : {"Time", "Attack Time", "Release Time", "Wake-Up", "Gating Threshold"}) {
        for (const char* byte : {"1", "2", "3"}) {
            sleep.push_back(std::string(group) + " byte " + byte + " fader");
            sleep.push_back(std::string(group) + " byte " + byte);
        }
    }
    struct Expect {
        const char* sight;
        std::vector<std::string> names;
    };
    const Expect expected[] = {
        {"select-port-usb", {"USB", "Check", "COM Select", "Exit", "OK"}},
        {"select-port-tcp",
         {"TCP/IP", "with one device", "IP device octet 1", "IP device octet 2", "IP device octet 3",
          "IP device octet 4", "Exit", "OK"}},
        {"select-port-tcp-several",
         {"TCP/IP", "with several devices", "From octet 1", "From octet 2", "From octet 3", "From octet 4",
          "To octet 4", "Exit", "OK"}},
        {"copy-inputs-type0", {"Input Sorce", "Input Destination", "Cancel", "Confirm"}},
        {"copy-outputs-type3", {"Output Sorce", "Output Destination", "Cancel", "Confirm"}},
        {"store-type0", {"Select position", "Edit Name", "Memory Program", "Cancel", "Store"}},
        {"recall-type0", {"Memory Program", "Cancel", "Recall"}},
        {"trigger-type0",
         {"Input Trigger Enable Trigger", "Input Trigger Configure Mode", "Output Trigger Standby Mirroring",
          "Output Trigger Configure Mode", "Cancel", "Confirm"}},
        {"ip-type0",
         {"New IP address octet 1", "New IP address octet 2", "New IP address octet 3", "New IP address octet 4",
          "New gateway octet 1", "New gateway octet 2", "New gateway octet 3", "New gateway octet 4",
          "New subnet mask octet 1", "New subnet mask octet 2", "New subnet mask octet 3", "New subnet mask octet 4",
          "Save", "Cancel"}},
        {"sleep-type0", sleep},
        {"project-save-type0", {"Yes", "No"}},
    };
    for (const Expect& e : expected) {
        ASSERT_TRUE(w.stops.count(e.sight)) << e.sight;
        std::vector<std::string> names;
        for (const Stop& s : w.stops.at(e.sight)) names.push_back(s.name);
        const auto first = std::find(names.begin(), names.end(), e.names.front());
        ASSERT_NE(first, names.end()) << e.sight << ": " << ::testing::PrintToString(names);
        std::rotate(names.begin(), first, names.end());
        EXPECT_EQ(names, e.names) << e.sight;
    }
}

}  // namespace
}  // namespace sonvela::screens

int main(int argc, char** argv) {
    sonvela::screens::UseScreen(96);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (std::getenv("FOCUS_STOPS_DUMP") != nullptr) {
        for (const std::string& sight : sonvela::screens::Walk().order) {
            for (const auto& s : sonvela::screens::Walk().stops.at(sight)) {
                std::printf("%s\t%s\t%d\t%s\t%s\n", sight.c_str(), s.control.c_str(), static_cast<int>(s.role),
                            s.name.c_str(), s.value.c_str());
            }
        }
        return 0;
    }
    return RUN_ALL_TESTS();
}
