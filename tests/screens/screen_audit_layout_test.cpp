// The audit's checks of where things stand, each shown a small window with the fault it names and
// one without: controls over a sibling, lines and marks over texts, pictures without a drawing,
// meter headers astray, dialogs out of place or of another look, frame borders covered, focus stops
// out of sight.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "screen_walk.h"
#include "ui/controls.h"
#include "ui/dialog_button.h"
#include "ui/form.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"
#include "screen_audit_fixture.h"

namespace sonvela::screens {
namespace {

class OverlapForm : public ui::Form {
public:
    explicit OverlapForm(ui::Runtime& rt) : ui::Form(rt, "FrmOverlap") {}
    ui::CheckBox check{*this, "ChkCovered"};
    ui::Label opaque{*this, "LblOpaque"};
    ui::Image picture{*this, "ImgButton"};
    ui::Label onPicture{*this, "LblOnPicture"};
    ui::Label first{*this, "LblFirst"};
    ui::Label second{*this, "LblSecond"};
    ui::Label left{*this, "LblLeft"};
    ui::Label right{*this, "LblRight"};

protected:
    void Design() override {
        SetCaption("Overlap");
        SetClientSizeTwips(6000, 3000);
        check.Move(120, 120, 1500, 255);
        check.SetCaption("Covered");
        opaque.Move(120, 250, 1500, 240);
        opaque.SetCaption("Opaque");
        opaque.SetBackStyle(1);
        picture.Move(2400, 120, 1200, 420);
        picture.SetPicture({"button", 80, 28});
        picture.SetStretch(true);
        onPicture.Move(2400, 210, 1200, 240);
        onPicture.SetCaption("OK");
        onPicture.SetAlignment(2);
        onPicture.SetBackStyle(0);
        first.Move(120, 1000, 900, 240);
        first.SetCaption("In1R");
        first.SetBackStyle(0);
        second.Move(330, 1000, 900, 240);
        second.SetCaption("In2L");
        second.SetBackStyle(0);
        left.Move(120, 1600, 1500, 240);
        left.SetCaption("A");
        left.SetBackStyle(0);
        right.Move(600, 1600, 1500, 240);
        right.SetCaption("B");
        right.SetAlignment(1);
        right.SetBackStyle(0);
    }
};

TEST(ScreenAudit, NamesControlsThatCoverWhatASiblingShows) {
    ui::QtBackend backend;
    ui::Runtime rt(backend);
    OverlapForm form(rt);
    const std::vector<std::string> faults = RuleFaults(form, "overlap");
    for (const auto& [control, covers] : std::vector<std::pair<const char*, bool>>{
             {"ChkCovered", true}, {"LblSecond", true}, {"LblOnPicture", false}, {"LblRight", false}}) {
        EXPECT_EQ(Names(faults, control), covers) << control << ::testing::PrintToString(faults);
    }
    EXPECT_EQ(faults.size(), 2u) << ::testing::PrintToString(faults);
}

// A thumb lying wholly on its track picture and a picture box lying wholly on a picture are one
// drawing each; a thumb hanging a pixel over its track's edge covers it.
class PictureOnPictureForm : public ui::Form {
public:
    explicit PictureOnPictureForm(ui::Runtime& rt) : ui::Form(rt, "FrmPictureOnPicture") {}
    ui::Image track{*this, "ImgTrack"};
    ui::Image thumb{*this, "ImgThumb"};
    ui::Image base{*this, "ImgBase"};
    ui::PictureBox knob{*this, "PicKnob"};
    ui::Image edgeTrack{*this, "ImgEdgeTrack"};
    ui::Image overhang{*this, "ImgOverhang"};

protected:
    void Design() override {
        SetCaption("Pictures on pictures");
        SetClientSizeTwips(6000, 3000);
        auto place = [](ui::Image& i, double x, double y, double w, double h, const char* key) {
            i.Move(x, y, w, h);
            i.SetPicture({key, static_cast<int>(w / 15), static_cast<int>(h / 15)});
            i.SetStretch(true);
        };
        place(track, 300, 300, 300, 1800, "fader_track");
        place(thumb, 300, 900, 300, 300, "knob");
        place(base, 1500, 300, 900, 1800, "cmpbase");
        knob.Move(1800, 900, 300, 600);
        knob.SetPicture({"knob", 20, 40});
        place(edgeTrack, 3000, 300, 300, 1800, "fader_track");
        place(overhang, 3015, 1800, 300, 315, "knob");  // one pixel right of and below the track
    }
};

TEST(ScreenAudit, APictureLyingWhollyOnAPictureIsOneDrawing) {
    ui::QtBackend backend;
    ui::Runtime rt(backend);
    PictureOnPictureForm form(rt);
    const std::vector<std::string> faults = RuleFaults(form, "overlap");
    for (const auto& [control, covers] : std::vector<std::pair<const char*, bool>>{
             {"ImgThumb", false}, {"PicKnob", false}, {"ImgOverhang", true}}) {
        EXPECT_EQ(Names(faults, control), covers) << control << ::testing::PrintToString(faults);
    }
    EXPECT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
}

// A line through a caption made before it; a line made after a value box still runs behind it (a
// control with a window of its own stacks over lines), one made before an opaque frame runs behind
// it and its caption, another passes below a caption, another leads up to a caption.
class LineForm : public ui::Form {
public:
    explicit LineForm(ui::Runtime& rt) : ui::Form(rt, "FrmLines") {}
    ui::TextBox box{*this, "TxtUnder"};
    ui::Label crossed{*this, "LblCrossed"};
    ui::Label beside{*this, "LblBeside"};
    ui::Line over{*this, "LineOver"};
    ui::Line through{*this, "LineThrough"};
    ui::Line below{*this, "LineBelow"};
    ui::Line behind{*this, "LineBehind"};
    ui::Line leading{*this, "LineLeading"};
    ui::Label led{*this, "LblLed"};
    ui::Frame frame{*this, "FrameAbove"};
    ui::Label inFrame{*this, "LblInFrame", &frame};

protected:
    void Design() override {
        SetCaption("Lines");
        SetClientSizeTwips(6000, 3600);
        box.Move(120, 120, 1500, 300);
        box.SetText("1234");
        crossed.Move(120, 900, 1500, 240);
        crossed.SetCaption("Crossed");
        crossed.SetBackStyle(0);
        beside.Move(120, 2100, 1500, 240);
        beside.SetCaption("Beside");
        beside.SetBackStyle(0);
        auto place = [](ui::Line& l, double x1, double y1, double x2, double y2) {
            l.SetX1(x1), l.SetY1(y1), l.SetX2(x2), l.SetY2(y2);
        };
        place(over, 60, 270, 1800, 270);
        place(through, 60, 1020, 1800, 1020);
        place(below, 60, 2460, 1800, 2460);
        place(behind, 2000, 1500, 5000, 1500);
        // Up to the caption's first letter.
        led.Move(3000, 600, 1500, 240);
        led.SetCaption("In1L");
        led.SetBackStyle(0);
        led.SetAutoSize(true);
        place(leading, 2000, 720, 3000, 720);
        frame.Move(2500, 1200, 2000, 800);
        frame.SetBorderStyle(0);
        inFrame.Move(120, 180, 1500, 240);
        inFrame.SetCaption("Inside");
        inFrame.SetBackStyle(0);
    }
};

TEST(ScreenAudit, NamesLinesDrawnOverControlsOrThroughTexts) {
    ui::QtBackend backend;
    ui::Runtime rt(backend);
    LineForm form(rt);
    const std::vector<std::string> faults = RuleFaults(form, "line");
    auto has = [&](const std::string& part) {
        return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) { return f.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(has("form: LineThrough line: drawn over LblCrossed")) << ::testing::PrintToString(faults);
    EXPECT_TRUE(has("form: LineThrough line: crosses the text \"Crossed\" of LblCrossed"));
    EXPECT_FALSE(has("LineOver"));
    EXPECT_FALSE(has("LineBelow"));
    EXPECT_FALSE(has("LineBehind"));
    EXPECT_FALSE(has("LineLeading"));
}

// Marks on a graph with a grid: a number without a ground of its own, which the grid runs through,
// and one on its own ground; a two-digit number in a box too small for it; two numbers on one spot
// without grounds, mixing their digits; a mark whose ground hides another's digits, and two whose
// grounds only meet at their edges. One graph has a name, the other none.
class MarkerForm : public ui::Form {
public:
    explicit MarkerForm(ui::Runtime& rt) : ui::Form(rt, "FrmMarkers") {
        OnLoad = [this] {
            graph.SetBackColor(0);
            for (double y = 300; y < 1800; y += 300) graph.Line(0, y, 6000, y, 0x505050);
            for (double x = 300; x < 6000; x += 300) graph.Line(x, 0, x, 1800, 0x505050);
        };
    }
    ui::PictureBox graph{*this, "PicGraph"};
    ui::PictureBox named{*this, "PicNamed"};
    ui::Label crossed{*this, "LblCrossed", &graph};
    ui::Label grounded{*this, "LblGrounded", &graph};
    ui::Label small{*this, "LblSmall", &graph};
    ui::Label mixedBelow{*this, "LblMixedBelow", &graph};
    ui::Label mixedAbove{*this, "LblMixedAbove", &graph};
    ui::Label hiddenBelow{*this, "LblHiddenBelow", &graph};
    ui::Label hidingAbove{*this, "LblHidingAbove", &graph};
    ui::Label edgeBelow{*this, "LblEdgeBelow", &graph};
    ui::Label edgeAbove{*this, "LblEdgeAbove", &graph};

protected:
    void Design() override {
        SetCaption("Markers");
        SetClientSizeTwips(6600, 3000);
        graph.Move(120, 120, 6000, 1800);
        named.Move(120, 2100, 1200, 600);
        named.SetAccessibleName("Frequency response");
        auto mark = [](ui::Label& l, double left, double top, const char* number, bool ground) {
            l.Move(left, top, 120, 120);
            l.SetCaption(number);
            l.SetAlignment(2);
            l.SetFontSize(7);
            l.SetFontBold(true);
            l.SetForeColor(ground ? 0 : 0x80FF);
            l.SetBackStyle(ground ? 1 : 0);
            l.SetBackColor(0x80FF);
            l.SetBorderStyle(ground ? 1 : 0);
            l.SetGrowAboutCentre(true);
        };
        // Centred on grid crossings (300, 300) and (900, 300).
        mark(crossed, 240, 240, "10", false);
        mark(grounded, 840, 240, "12", true);
        mark(small, 1500, 1000, "10", true);
        small.SetGrowAboutCentre(false);
        mark(mixedBelow, 2400, 1000, "3", false);
        mark(mixedAbove, 2430, 1000, "6", false);
        mark(hiddenBelow, 3300, 1000, "3", true);
        mark(hidingAbove, 3330, 1000, "6", true);
        // Apart by their grounds' width less a pixel: the grounds meet, the digits stand clear.
        mark(edgeBelow, 4200, 1000, "3", true);
        mark(edgeAbove, 4200, 1000, "6", true);
    }

public:
    // Puts the second of the meeting marks where its ground overlaps the first's by one pixel.
    void MeetAtEdges() {
        const double twipsPerPx = 1440.0 / ui::QtBackend::WidgetOf(graph)->logicalDpiX();
        const QRect below = ui::QtBackend::WidgetOf(edgeBelow)->geometry();
        edgeAbove.Move(edgeBelow.Left() + (below.width() - 1) * twipsPerPx, edgeBelow.Top(), 120, 120);
    }
};

TEST(ScreenAudit, NamesMarksOnAGraphCrossedByItsLinesCutOrMixedAndGraphsWithoutName) {
    ui::QtBackend backend;
    ui::Runtime rt(backend);
    MarkerForm form(rt);
    form.Show();
    QCoreApplication::processEvents();
    form.MeetAtEdges();
    QCoreApplication::processEvents();
    const std::vector<std::string> faults = AuditWindow({"form", ui::QtBackend::WindowOf(form), &form});
    auto of = [&](const std::string& control, const std::string& rule) {
        return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) {
            return f.rfind("form: " + control + " " + rule, 0) == 0;
        });
    };
    EXPECT_TRUE(of("LblCrossed", "crossed:")) << ::testing::PrintToString(faults);
    EXPECT_FALSE(of("LblGrounded", "crossed:"));
    EXPECT_TRUE(of("LblSmall", "\"10\" needs"));
    EXPECT_TRUE(of("LblMixedAbove", "overlap: covers LblMixedBelow"));
    EXPECT_TRUE(of("LblHidingAbove", "overlap: covers LblHiddenBelow"));
    EXPECT_FALSE(of("LblEdgeAbove", "overlap:"));
    EXPECT_TRUE(of("PicGraph", "unnamed:"));
    EXPECT_FALSE(of("PicNamed", "unnamed:"));
    for (const char* whole : {"LblGrounded", "LblCrossed", "LblEdgeBelow", "LblEdgeAbove"}) {
        EXPECT_FALSE(of(whole, "\"")) << whole << " shows its number whole";
    }
    form.Unload();
}

class PictureForm : public ui::Form {
public:
    explicit PictureForm(ui::Runtime& rt) : ui::Form(rt, "FrmPictures") {}
    ui::Image missing{*this, "ImgMissing"};
    ui::Image drawn{*this, "ImgKnob"};

protected:
    void Design() override {
        SetCaption("Pictures");
        SetClientSizeTwips(3000, 1500);
        missing.Move(120, 120, 600, 600);
        missing.SetPicture({"nosuchdrawing", 32, 32});
        drawn.Move(1200, 120, 600, 600);
        drawn.SetPicture({"knob", 32, 32});
    }
};

TEST(ScreenAudit, NamesPicturesThatHaveNoDrawing) {
    ui::QtBackend backend;
    ui::Runtime rt(backend);
    PictureForm form(rt);
    const std::vector<std::string> faults = RuleFaults(form, "placeholder picture");
    ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
    EXPECT_EQ(faults[0].rfind("form: ImgMissing placeholder picture: \"nosuchdrawing\"", 0), 0u) << faults[0];
}

// Three LED ladders: the first with its header centred under it, the second with its header beside
// it, the third with two words under it.
class LadderForm : public ui::Form {
public:
    explicit LadderForm(ui::Runtime& rt) : ui::Form(rt, "FrmLadders") {}
    struct Ladder {
        Ladder(ui::Form& f, const std::string& n)
            : frame{f, n}, leds{ui::Shape{f, n + "Led0", &frame}, ui::Shape{f, n + "Led1", &frame}, ui::Shape{f, n + "Led2", &frame}} {}
        ui::Frame frame;
        ui::Shape leds[3];
        void Place(double left) {
            frame.Move(left, 60, 255, 400);
            frame.SetBorderStyle(0);
            for (int k = 0; k < 3; ++k) {
                leds[k].Move(0, 120.0 * k, 255, 135);
                leds[k].SetBackStyle(1);
                leds[k].SetBackColor(0x00FF00);
            }
        }
    };
    Ladder a{*this, "LadderA"}, b{*this, "LadderB"}, c{*this, "LadderC"};
    ui::Label headA{*this, "LblHeadA"}, headB{*this, "LblHeadB"}, headC{*this, "LblHeadC"};

protected:
    void Design() override {
        SetCaption("Ladders");
        SetClientSizeTwips(6000, 1500);
        a.Place(1000);
        b.Place(2500);
        c.Place(4000);
        for (ui::Label* l : {&headA, &headB, &headC}) l->SetBackStyle(0);
        headA.Move(1000 + 127.5 - 600, 480, 1200, 240);
        headA.SetCaption("A1");
        headA.SetAlignment(2);
        headB.Move(2900, 480, 1000, 240);
        headB.SetCaption("B1");
        headC.Move(4000 + 127.5 - 600, 480, 1200, 240);
        headC.SetCaption("I I");
        headC.SetAlignment(2);
    }
};

TEST(ScreenAudit, NamesMeterLaddersWithoutExactlyOneHeaderWordCentredOnThem) {
    ui::QtBackend backend;
    ui::Runtime rt(backend);
    LadderForm form(rt);
    const std::vector<std::string> faults = RuleFaults(form, "header");
    EXPECT_FALSE(Names(faults, "LadderA")) << ::testing::PrintToString(faults);
    EXPECT_TRUE(Names(faults, "LadderB")) << ::testing::PrintToString(faults);
    EXPECT_TRUE(Names(faults, "LadderC")) << ::testing::PrintToString(faults);
}

// The main window with its menu bar, a window that opens a dialog, and dialogs: one given a place in
// the screen's corner, one given none (placed over its owner), one far from its owner.
class MenuMain : public ui::Form {
public:
    explicit MenuMain(ui::Runtime& rt) : ui::Form(rt, "FrmMenuMain", ui::FormKind::MdiMain) {}
    ui::Menu connect{*this, "MnuConnect"};

protected:
    void Design() override {
        SetCaption("Main");
        connect.SetCaption("Connect");
    }
};

class PlacedDialog : public ui::Form {
public:
    PlacedDialog(ui::Runtime& rt, double leftPx, double topPx)
        : ui::Form(rt, "FrmPlaced", ui::FormKind::Dialog), leftPx_(leftPx), topPx_(topPx) {}
    ui::Label text{*this, "LblText"};

protected:
    void Design() override {
        SetCaption("Placed");
        SetBorderStyle(3);
        const double tpp = Rt().TwipsPerPixelX();
        Move(leftPx_ * tpp, topPx_ * tpp);
        SetClientSizeTwips(3000, 1500);
        text.Move(120, 120, 2000, 255);
        text.SetCaption("Are you sure ?");
    }

private:
    double leftPx_, topPx_;
};


TEST(ScreenAudit, NamesDialogsThatDoNotLieOverTheirOwnerOrCoverTheMenuBar) {
    ui::QtBackend backend;
    ui::Runtime rt(backend);
    MenuMain main(rt);
    main.Show();
    QCoreApplication::processEvents();
    QWidget* mainWindow = ui::QtBackend::WindowOf(main);
    const auto audit = [&](ui::Form& dialog, QWidget* owner) {
        dialog.Show();
        QCoreApplication::processEvents();
        auto faults = Matching(AuditWindow({"form", ui::QtBackend::WindowOf(dialog), &dialog, owner}), " placement:");
        dialog.Unload();
        return faults;
    };
    PlacedDialog corner(rt, 1, 1);  // where no window manager runs: over the menu bar
    const auto cornerFaults = audit(corner, mainWindow);
    ASSERT_EQ(cornerFaults.size(), 1u) << ::testing::PrintToString(cornerFaults);
    EXPECT_NE(cornerFaults[0].find("covers the main window's menu bar"), std::string::npos) << cornerFaults[0];

    PlacedDialog none(rt, 0, 0);  // no place of its own: over its owner
    EXPECT_TRUE(audit(none, mainWindow).empty());

    PlacedDialog owner(rt, 900, 700);
    owner.Show();
    QCoreApplication::processEvents();
    PlacedDialog far(rt, 100, 300);
    const auto farFaults = audit(far, ui::QtBackend::WindowOf(owner));
    ASSERT_EQ(farFaults.size(), 1u) << ::testing::PrintToString(farFaults);
    EXPECT_NE(farFaults[0].find("does not lie over the window that opened it"), std::string::npos) << farFaults[0];
    owner.Unload();
    main.Unload();
}

// A light dialog with a dark picture button and a check box on a dark bar of its own, beside a
// button and a check in the dialog's look.
class PatchedDialog : public ui::Form {
public:
    explicit PatchedDialog(ui::Runtime& rt) : ui::Form(rt, "FrmPatched", ui::FormKind::Dialog) {}
    ui::Image darkFace{*this, "ImgDark"};
    ui::Label darkCaption{*this, "LblDark"};
    ui::Image ownFace{*this, "ImgOwn"};
    ui::Label ownCaption{*this, "LblOwn"};
    ui::CheckBox barred{*this, "ChkBarred"};
    ui::CheckBox plain{*this, "ChkPlain"};

protected:
    void Design() override {
        SetCaption("Patched");
        SetBorderStyle(3);
        SetClientSizeTwips(4000, 2000);
        darkFace.SetPicture(ui::Picture{"button", 80, 28});
        darkFace.SetStretch(true);
        darkCaption.SetForeColor(ui::kWhite);
        ui::StyleDialogButton(ownFace, ownCaption);
        darkCaption.SetBackStyle(0);
        for (auto [face, caption, left, text] :
             {std::tuple{&darkFace, &darkCaption, 240.0, "No"}, std::tuple{&ownFace, &ownCaption, 2040.0, "Yes"}}) {
            face->Move(left, 1200, 1200, 420);
            caption->Move(left, 1275, 1200, 270);
            caption->SetAlignment(2);
            caption->SetCaption(text);
        }
        barred.Move(240, 240, 1800, 255);
        barred.SetCaption("Enable Trigger");
        barred.SetBackColor(0x202020);
        barred.SetForeColor(0xC0C0C0);
        plain.Move(240, 600, 1800, 255);
        plain.SetCaption("Standby Mirroring");
    }
};

TEST(ScreenAudit, NamesDarkFacesOnALightDialogAndMessageBoxButtonsOfAnotherLook) {
    ui::QtBackend backend;
    ui::Runtime rt(backend);
    PatchedDialog dialog(rt);
    const std::vector<std::string> faults = RuleFaults(dialog, "style");
    EXPECT_TRUE(Names(faults, "ImgDark")) << ::testing::PrintToString(faults);
    EXPECT_TRUE(Names(faults, "ChkBarred")) << ::testing::PrintToString(faults);
    EXPECT_EQ(faults.size(), 2u) << ::testing::PrintToString(faults);

    // A message box whose button was given a dark face with dim text, and one as the toolkit draws it.
    for (const bool patched : {true, false}) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Copy"), QStringLiteral("Are you sure ?"),
                        QMessageBox::Yes | QMessageBox::No);
        if (patched) box.button(QMessageBox::Yes)->setStyleSheet(QStringLiteral("background: #202020; color: #404040"));
        box.show();
        QCoreApplication::processEvents();
        const auto boxFaults = Matching(AuditWindow({"box", &box, nullptr}), " style:");
        if (patched) {
            ASSERT_EQ(boxFaults.size(), 2u) << ::testing::PrintToString(boxFaults);
            EXPECT_NE(boxFaults[0].find("a dark face on a light dialog"), std::string::npos) << boxFaults[0];
            EXPECT_NE(boxFaults[1].find("its text reads"), std::string::npos) << boxFaults[1];
        } else {
            EXPECT_TRUE(boxFaults.empty()) << ::testing::PrintToString(boxFaults);
        }
        box.hide();
    }
}

// A caption as wide as its frame on a ground of its own, one without a ground, and one inside the
// border lines.
class BorderForm : public ui::Form {
public:
    explicit BorderForm(ui::Runtime& rt) : ui::Form(rt, "FrmBorder") {}
    ui::Frame frame{*this, "FrameEq"};
    ui::Label wide{*this, "LblWide", &frame};
    ui::Label clear{*this, "LblClear", &frame};
    ui::Label inside{*this, "LblInside", &frame};

protected:
    void Design() override {
        SetClientSizeTwips(3000, 2400);
        frame.Move(120, 120, 1080, 1800);
        frame.SetCaption("EQ Filters");
        wide.Move(0, 850, 1080, 240);
        wide.SetCaption("EQ Flat");
        wide.SetAlignment(2);
        clear.Move(0, 1200, 1080, 240);
        clear.SetBackStyle(0);
        clear.SetCaption("Flat");
        inside.Move(120, 400, 600, 240);
        inside.SetCaption("Bypass");
    }
};

TEST(ScreenAudit, NamesGroundsThatCoverAFramesBorder) {
    ui::QtBackend backend;
    ui::Runtime rt(backend);
    BorderForm form(rt);
    form.Show();
    QCoreApplication::processEvents();
    const auto audit = [&] { return Matching(AuditWindow({"form", ui::QtBackend::WindowOf(form), &form}), " border:"); };
    // The window keeps every control within its frame's border lines.
    EXPECT_TRUE(audit().empty()) << ::testing::PrintToString(audit());
    // Without that, the wide caption's ground lies over both side lines.
    ui::QtBackend::WidgetOf(form.wide)->clearMask();
    const std::vector<std::string> faults = audit();
    ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
    EXPECT_EQ(faults[0].rfind("form: LblWide border: its ground covers the border of FrameEq", 0), 0u) << faults[0];
    form.Unload();
}

// Tab stops as a person meets them: a box and a check box whole and showing their focus; a box half
// beyond the window's edge; a keyboard slider whose thumb lies under a frame but for a strip of one
// twip, less than a pixel; and a page behind another, whose box is no stop at all.
class FocusWalkForm : public ui::Form {
public:
    explicit FocusWalkForm(ui::Runtime& rt) : ui::Form(rt, "FrmFocusWalk") {}
    ui::Frame page0{*this, "Page0"};
    ui::TextBox behind{*this, "TxtBehind", &page0};
    ui::Frame page1{*this, "Page1"};
    ui::TextBox whole{*this, "TxtWhole", &page1};
    ui::CheckBox check{*this, "ChkWhole", &page1};
    ui::Image dot{*this, "ImgDot", &page1};
    ui::Frame cover{*this, "FrameCover", &page1};
    ui::TextBox halfOut{*this, "TxtHalfOut"};
    ui::Frame holder{*this, "Holder"};
    ui::Slider keys{*this, "SldKeys", &holder};

protected:
    void Design() override {
        SetCaption("Focus");
        SetBackColor(0x404040);
        SetClientSizeTwips(6000, 3000);
        for (ui::Frame* p : {&page0, &page1}) {
            p->Move(0, 0, 4500, 2000);
            p->SetBorderStyle(0);
            p->SetBackColor(0x404040);
        }
        behind.Move(120, 120, 1200, 300);
        behind.SetToolTipText("Behind");
        whole.Move(120, 120, 1200, 300);
        whole.SetToolTipText("Whole");
        check.Move(120, 600, 1800, 300);
        check.SetCaption("Inverted");
        check.SetBackColor(0x404040);
        check.SetForeColor(0xC0C0C0);
        dot.Move(2400, 600, 600, 600);
        dot.SetBorderStyle(1);
        cover.Move(2400, 601, 600, 600);
        cover.SetBorderStyle(0);
        cover.SetBackColor(0x404040);
        halfOut.Move(5400, 2400, 1200, 300);
        halfOut.SetToolTipText("Half");
        holder.Move(7000, 0, 2000, 1000);
        keys.Move(0, 0, 1000, 300);
        keys.SetToolTipText("Level");
    }
};

TEST(ScreenAudit, TheFocusWalkNamesStopsOutOfSightOrWithoutAVisibleFocus) {
    ui::QtBackend backend;
    ui::Runtime rt(backend);
    FocusWalkForm form(rt);
    form.keys.SetFace(&form.dot);
    const std::vector<std::string> faults = RuleFaults(form, "focus");
    EXPECT_TRUE(Names(faults, "TxtHalfOut")) << ::testing::PrintToString(faults);
    EXPECT_TRUE(Names(faults, "SldKeys")) << ::testing::PrintToString(faults);
    EXPECT_FALSE(Names(faults, "TxtWhole")) << ::testing::PrintToString(faults);
    EXPECT_FALSE(Names(faults, "ChkWhole")) << ::testing::PrintToString(faults);
    EXPECT_FALSE(Names(faults, "TxtBehind")) << ::testing::PrintToString(faults);
    EXPECT_EQ(faults.size(), 2u) << ::testing::PrintToString(faults);
}

}  // namespace
}  // namespace sonvela::screens
