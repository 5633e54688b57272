// The audit's checks of texts, each shown a small window with the fault it names and one without:
// texts that do not fit, faint captions, weak colour pairs, controls assistive technology cannot
// name; reading the contrast leaves the window as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/qt/qt_backend.h"
#include "ui/runtime.h"
#include "screen_audit_fixture.h"

namespace sonvela::screens {
namespace {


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
        narrow.SetToolTipText("Frequency");  // named: only its room is at fault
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


// Texts on a dark face and on a white one: thin light strokes at a small size, a mid grey that only
// large bold text may use, and a caption fainter than its own disabled form.
class ContrastForm : public ui::Form {
public:
    explicit ContrastForm(ui::Runtime& rt) : ui::Form(rt, "FrmContrast") {}
    ui::Frame dark{*this, "FrameDark"};
    ui::Frame white{*this, "FrameWhite"};
    ui::Label thin{*this, "LblThin", &dark};
    ui::Label clear{*this, "LblClear", &dark};
    ui::Label greySmall{*this, "LblGreySmall", &white};
    ui::Label greyLarge{*this, "LblGreyLarge", &white};
    ui::Label faint{*this, "LblFaint", &white};
    ui::Label black{*this, "LblBlack", &white};

protected:
    void Design() override {
        SetCaption("Contrast");
        SetClientSizeTwips(7000, 4000);
        Ground(dark, 0, 3000, 4000, 0x404040);
        Ground(white, 3000, 4000, 4000, 0xFFFFFF);
        Text(thin, 120, 2000, 240, "+ 9 dBV", 0xC0C0C0);  // 5.7:1 as a colour
        thin.SetFontSize(5.25);
        Text(clear, 600, 2000, 300, "+ 9 dBV", 0xFFFFFF);
        Text(greySmall, 120, 3000, 300, "Release", 0x888888);  // 3.5:1
        Text(greyLarge, 600, 3800, 600, "Release", 0x888888);
        greyLarge.SetFontSize(14);
        greyLarge.SetFontBold(true);
        Text(faint, 1500, 3000, 300, "Bell", 0xF4F4F4);
        Text(black, 2000, 3000, 300, "Bell", 0x000000);
    }
};

// The backend draws a disabled caption fainter than its enabled form; a control that shows its
// disabled caption in a fixed dark grey instead (as a style's disabled palette may) stands in for
// the fault on a light ground.
class FixedGreyWhenDisabled : public QWidget {
public:
    FixedGreyWhenDisabled(const ui::Label& label, QWidget& over) : QWidget(&over), label_(label) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(over.rect());
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (isEnabled()) return;
        QPainter p(this);
        p.setFont(parentWidget()->font());
        p.setPen(QColor(0x40, 0x40, 0x40));
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(label_.Caption()));
    }

private:
    const ui::Label& label_;
};

TEST(ScreenAudit, NamesTextsThatReadBelowTheirContrastAndCaptionsFainterThanDisabled) {
    ui::QtBackend backend;
    ui::Runtime rt(backend);
    ContrastForm form(rt);
    // Each reading shows the form anew (and unloads it): the stand-in goes onto each new window.
    auto faults = [&](const std::string& rule) {
        form.Show();
        new FixedGreyWhenDisabled(form.faint, *ui::QtBackend::WidgetOf(form.faint));
        return RuleFaults(form, rule);
    };
    const std::vector<std::string> contrast = faults("contrast");
    const std::vector<std::string> fainter = faults("fainter than disabled");
    struct Case {
        const char* control;
        bool low, fainter;
    };
    for (const Case& c : {Case{"LblThin", true, false}, Case{"LblClear", false, false},
                          Case{"LblGreySmall", true, false}, Case{"LblGreyLarge", false, false},
                          Case{"LblFaint", true, true}, Case{"LblBlack", false, false}}) {
        EXPECT_EQ(Names(contrast, c.control), c.low) << c.control << ::testing::PrintToString(contrast);
        EXPECT_EQ(Names(fainter, c.control), c.fainter) << c.control << ::testing::PrintToString(fainter);
    }
}

// colours) is kept and noted; the same colours set too small for their strokes, the orange on
// another ground, another colour as weak on the editors' ground and the legend red on it are
// faults.
class KeptPairForm : public ui::Form {
public:
    explicit KeptPairForm(ui::Runtime& rt) : ui::Form(rt, "FrmKept") {}
    ui::Frame ground{*this, "FrameGround"};
    ui::Frame other{*this, "FrameOther"};
    ui::Label kept{*this, "LblKept", &ground};
    ui::CheckBox keptCheck{*this, "ChkKept", &ground};
    ui::Label tiny{*this, "LblTiny", &ground};
    ui::Label grey{*this, "LblGrey", &ground};
    ui::Label offGround{*this, "LblOffGround", &other};

protected:
    void Design() override {
        SetCaption("Kept");
        SetClientSizeTwips(7000, 3000);
        Ground(ground, 0, 3500, 3000, 0x404040);
        Ground(other, 3500, 3500, 3000, 0x505050);
        Text(kept, 120, 3000, 300, "Sleeping", 0x80FF);
        keptCheck.Move(120, 600, 1500, 255);
        keptCheck.SetCaption("Bypass");
        keptCheck.SetBackColor(0x404040);
        keptCheck.SetForeColor(0x80FF);
        Text(tiny, 1200, 3000, 300, "Sleeping", 0x80FF);
        tiny.SetFontSize(4.5);
        Text(grey, 1800, 3000, 300, "Sleeping", 0x808080);  // 2.6:1
        Text(offGround, 120, 3000, 300, "Sleeping", 0x80FF);  // 3.2:1 as colours
    }
};

TEST(ScreenAudit, NotesTextsInTheWindowsOwnWeakColourPairsAndFailsThemWhenSetTooSmall) {
    ui::QtBackend backend;
    ui::Runtime rt(backend);
    KeptPairForm form(rt);
    const Findings found = FindingsOf(form);
    struct Case {
        const char* control;
        bool fault, note;
    };
    for (const Case& c : {Case{"LblKept", false, true}, Case{"ChkKept", false, true}, Case{"LblTiny", true, false},
                          Case{"LblGrey", true, false}, Case{"LblOffGround", true, false}}) {
        EXPECT_EQ(Names(found.faults, c.control), c.fault) << c.control << ::testing::PrintToString(found.faults);
        EXPECT_EQ(Names(found.notes, c.control), c.note) << c.control << ::testing::PrintToString(found.notes);
    }
}

// Reading the contrast takes texts away and disables controls for a moment: the window is left as
// it was, and its handlers hear nothing of it.
class RestoreForm : public ui::Form {
public:
    explicit RestoreForm(ui::Runtime& rt) : ui::Form(rt, "FrmRestore") {}
    ui::Label sized{*this, "LblSized"};
    ui::TextBox value{*this, "TxtValue"};
    ui::CheckBox check{*this, "ChkOption"};
    ui::CommandButton button{*this, "CmdOk"};
    int changes = 0, clicks = 0;

protected:
    void Design() override {
        SetCaption("Restore");
        SetClientSizeTwips(4000, 2400);
        sized.Move(120, 120);
        sized.SetAutoSize(true);
        sized.SetCaption("Release [ms]");
        value.Move(120, 600, 1500, 300);
        value.SetText("1000");
        value.SetForeColor(0x000080);
        check.Move(120, 1100, 2000, 255);
        check.SetCaption("Inverted");
        button.Move(120, 1600, 1200, 400);
        button.SetCaption("OK");
        value.OnChange = [this] { ++changes; };
        check.OnClick = [this] { ++clicks; };
        button.OnClick = [this] { ++clicks; };
    }
};

TEST(ScreenAudit, ReadingTheContrastLeavesTheWindowAsItWas) {
    ui::QtBackend backend;
    ui::Runtime rt(backend);
    RestoreForm form(rt);
    form.Show();
    QCoreApplication::processEvents();
    const double width = form.sized.Width();
    AuditWindow({"form", ui::QtBackend::WindowOf(form), &form});
    EXPECT_EQ(form.sized.Caption(), "Release [ms]");
    EXPECT_TRUE(form.sized.AutoSize());
    EXPECT_DOUBLE_EQ(form.sized.Width(), width);
    EXPECT_EQ(form.value.Text(), "1000");
    EXPECT_EQ(form.value.ForeColor(), 0x000080u);
    EXPECT_EQ(form.check.Caption(), "Inverted");
    EXPECT_EQ(form.button.Caption(), "OK");
    for (const ui::Control* c : form.Controls()) {
        EXPECT_TRUE(ui::QtBackend::WidgetOf(*c)->isEnabled()) << c->Name();
    }
    EXPECT_EQ(form.changes, 0);
    EXPECT_EQ(form.clicks, 0);
    form.Unload();
}

// A value box and a list with nothing at them to name them are unnamed; a value box with the label
// on its left, a check box by its caption, a list by its tool tip and a disabled box are not faults.
class NamesForm : public ui::Form {
public:
    explicit NamesForm(ui::Runtime& rt) : ui::Form(rt, "FrmNames") {}
    ui::TextBox bare{*this, "TxtBare"};
    ui::ListBox bareList{*this, "LstBare"};
    ui::Label gainLabel{*this, "LblGain"};
    ui::TextBox labelled{*this, "TxtLabelled"};
    ui::CheckBox check{*this, "ChkBypass"};
    ui::ListBox tipped{*this, "LstTipped"};
    ui::TextBox disabled{*this, "TxtDisabled"};

protected:
    void Design() override {
        SetCaption("Names");
        SetClientSizeTwips(6000, 4000);
        bare.Move(3600, 120, 900, 300);
        bareList.Move(3600, 600, 1500, 900);
        gainLabel.Move(120, 120, 900, 240);
        gainLabel.SetCaption("Gain");
        labelled.Move(1080, 120, 900, 300);
        check.Move(120, 600, 1500, 255);
        check.SetCaption("Bypass");
        tipped.Move(120, 1200, 1500, 900);
        tipped.SetToolTipText("Programs");
        disabled.Move(3600, 2400, 900, 300);
        disabled.SetEnabled(false);
    }
};

TEST(ScreenAudit, NamesControlsAPersonCanActOnThatAssistiveTechnologyCannotName) {
    ui::QtBackend backend;
    ui::Runtime rt(backend);
    NamesForm form(rt);
    const std::vector<std::string> faults = RuleFaults(form, "unnamed");
    for (const auto& [control, unnamed] : std::vector<std::pair<const char*, bool>>{
             {"TxtBare", true}, {"LstBare", true}, {"TxtLabelled", false}, {"ChkBypass", false},
             {"LstTipped", false}, {"TxtDisabled", false}}) {
        EXPECT_EQ(Names(faults, control), unnamed) << control << ::testing::PrintToString(faults);
    }
}

// An opaque label where a check box stands (the check box, a window of its own, stacks over the
// label's text), two texts running into each other; a caption lying on a button picture and two
// labels whose boxes overlap but whose texts stand apart are as they should be.
}  // namespace
}  // namespace sonvela::screens
