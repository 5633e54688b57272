// What assistive technology reads of a text box, a slider and an up-down: every question about the
// text answers within it (and answers at all), the whole text is one run, the caret's moves and an
// entered value are told, a value reads as the program shows it, and Tab into a box selects its text.
#include <QAccessible>

#include <algorithm>
#include <string>
#include <vector>

#include "qt_test_support.h"
#include "ui/qt/qt_accessible.h"

namespace sonvela::ui::testing {
namespace {

class BoxesForm : public Form {
 public:
  explicit BoxesForm(Runtime& rt) : Form(rt, "FrmBoxes") {}

  TextBox first{*this, "Text1"};
  TextBox second{*this, "Text2"};
  Slider level{*this, "Slider1"};
  UpDown steps{*this, "UpDown1"};

 protected:
  void Design() override {
    SetClientSizeTwips(6000, 3000);
    first.Move(150, 150, 2000, 375);
    first.SetToolTipText("First");
    second.Move(150, 750, 2000, 375);
    second.SetToolTipText("Second");
    level.Move(150, 1350, 3000, 450);
    level.SetToolTipText("Level");
    level.SetMin(1);
    level.SetMax(145);
    steps.Move(3300, 1350, 300, 450);
    steps.SetToolTipText("Steps");
  }
};

// What the program told assistive technology.
struct Told {
  QAccessible::Event type;
  QObject* object;
  int cursor = -1;    // caret and text update events
  QVariant value;     // value change events
  QString removed, inserted;  // text update events
};

class TextAccessibilityTest : public QtUiTest {
 protected:
  BoxesForm f{rt};
  std::vector<Told> told;

  void SetUp() override {
    ShowAndWait(f);
    self_ = this;
    backend.SetAccessibilityListener(&TextAccessibilityTest::Capture);
  }
  void TearDown() override {
    backend.SetAccessibilityListener(nullptr);
    self_ = nullptr;
    QtUiTest::TearDown();
  }

  static QAccessibleInterface* Of(const Control& c) {
    return QAccessible::queryAccessibleInterface(QtBackend::WidgetOf(c));
  }
  std::vector<Told> ToldOf(const Control& c, QAccessible::Event type) const {
    std::vector<Told> out;
    for (const Told& t : told) {
      if (t.object == QtBackend::WidgetOf(c) && t.type == type) out.push_back(t);
    }
    return out;
  }

 private:
  static inline TextAccessibilityTest* self_ = nullptr;
  static void Capture(QAccessibleEvent* e) {
    if (self_ == nullptr) return;
    Told t{e->type(), e->object(), -1, {}, {}, {}};
    if (e->type() == QAccessible::TextCaretMoved || e->type() == QAccessible::TextUpdated) {
      t.cursor = static_cast<QAccessibleTextCursorEvent*>(e)->cursorPosition();
    }
    if (e->type() == QAccessible::ValueChanged) t.value = static_cast<QAccessibleValueChangeEvent*>(e)->value();
    if (e->type() == QAccessible::TextUpdated) {
      t.removed = static_cast<QAccessibleTextUpdateEvent*>(e)->textRemoved();
      t.inserted = static_cast<QAccessibleTextUpdateEvent*>(e)->textInserted();
    }
    self_->told.push_back(t);
  }
};

const QAccessible::TextBoundaryType kBoundaries[] = {
    QAccessible::CharBoundary, QAccessible::WordBoundary,      QAccessible::SentenceBoundary,
    QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};

TEST_F(TextAccessibilityTest, EveryQuestionAboutTheTextAnswersWithinIt) {
  const std::string texts[] = {"", "0", "-1.5", "2000", "192.168.0.1", "My Program 1", "  Hall  B "};
  for (const std::string& text : texts) {
    f.first.SetText(text);
    QAccessibleTextInterface* t = Of(f.first)->textInterface();
    ASSERT_NE(t, nullptr);
    const int size = static_cast<int>(text.size());
    ASSERT_EQ(t->characterCount(), size);
    EXPECT_EQ(t->text(0, size).toStdString(), text);
    EXPECT_EQ(t->text(0, -1).toStdString(), text);
    EXPECT_EQ(t->text(-3, size + 4).toStdString(), text);
    for (int offset = -2; offset <= size + 2; ++offset) {
      SCOPED_TRACE("\"" + text + "\" at " + std::to_string(offset));
      for (QAccessible::TextBoundaryType type : kBoundaries) {
        SCOPED_TRACE(type);
        using Ask = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*, int*) const;
        for (Ask ask : {&QAccessibleTextInterface::textAtOffset, &QAccessibleTextInterface::textBeforeOffset,
                        &QAccessibleTextInterface::textAfterOffset}) {
          int start = -9, end = -9;
          const QString piece = (t->*ask)(offset, type, &start, &end);
          EXPECT_LE(0, start);
          EXPECT_LE(start, end);
          EXPECT_LE(end, size);
          EXPECT_EQ(piece, t->text(start, end));
        }
      }
      int start = -9, end = -9;
      t->attributes(offset, &start, &end);
      if (offset >= -2 && offset <= size) {
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, size);
      } else {
        EXPECT_TRUE(0 <= start && start <= end && end <= size);
      }
      const QRect r = t->characterRect(offset);
      EXPECT_EQ(r.isEmpty(), offset < 0 || offset >= size);
    }
    // The pieces of every kind, read one after the other, are the whole text.
    for (QAccessible::TextBoundaryType type : kBoundaries) {
      SCOPED_TRACE(type);
      QString all;
      int start = 0, end = 0;
      for (int at = 0, guard = 0; at < size && guard <= size; at = end, ++guard) {
        all += t->textAtOffset(at, type, &start, &end);
        ASSERT_EQ(start, at);
        ASSERT_GT(end, at);
      }
      EXPECT_EQ(all.toStdString(), text);
    }
  }
}

TEST_F(TextAccessibilityTest, WordsAndCharactersAreThoseAPersonReads) {
  struct Case {
    std::string text;
    QAccessible::TextBoundaryType type;
    int offset;
    QString at, before, after;
  };
  const Case cases[] = {
      // The word at the end of the text, as word navigation asks for it: the last word.
      {"-1.5", QAccessible::WordBoundary, 4, "-1.5", "", ""},
      {"-1.5", QAccessible::WordBoundary, -1, "-1.5", "", ""},
      {"2000", QAccessible::WordBoundary, 2, "2000", "", ""},
      {"0", QAccessible::WordBoundary, 1, "0", "", ""},
      {"192.168.0.1", QAccessible::WordBoundary, 11, "192.168.0.1", "", ""},
      {"My Program 1", QAccessible::WordBoundary, 0, "My", "", " "},
      {"My Program 1", QAccessible::WordBoundary, 2, " ", "My", "Program"},
      {"My Program 1", QAccessible::WordBoundary, 5, "Program", " ", " "},
      {"My Program 1", QAccessible::WordBoundary, 12, "1", " ", ""},
      // Characters: the last one is read, at the end there is none.
      {"-1.5", QAccessible::CharBoundary, 3, "5", ".", ""},
      {"-1.5", QAccessible::CharBoundary, 4, "", "5", ""},
      {"2000", QAccessible::CharBoundary, 0, "2", "", "0"},
      {"0", QAccessible::CharBoundary, 0, "0", "", ""},
      {"0", QAccessible::CharBoundary, -1, "", "0", ""},
      // One line: line, paragraph and the whole text are all of it; a number's points end no sentence.
      {"My Program 1", QAccessible::LineBoundary, 12, "My Program 1", "", ""},
      {"192.168.0.1", QAccessible::SentenceBoundary, 4, "192.168.0.1", "", ""},
      {"-1.5", QAccessible::ParagraphBoundary, 0, "-1.5", "", ""},
      {"-1.5", QAccessible::NoBoundary, 2, "-1.5", "", ""},
      {"", QAccessible::WordBoundary, 0, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\" at " + std::to_string(c.offset) + " type " + std::to_string(c.type));
    f.first.SetText(c.text);
    QAccessibleTextInterface* t = Of(f.first)->textInterface();
    int start = 0, end = 0;
    EXPECT_EQ(t->textAtOffset(c.offset, c.type, &start, &end), c.at);
    EXPECT_EQ(t->textBeforeOffset(c.offset, c.type, &start, &end), c.before);
    EXPECT_EQ(t->textAfterOffset(c.offset, c.type, &start, &end), c.after);
  }
  // -2 is the caret.
  f.first.SetText("My Program 1");
  f.first.SetSelStart(4);
  int start = 0, end = 0;
  EXPECT_EQ(Of(f.first)->textInterface()->textAtOffset(-2, QAccessible::WordBoundary, &start, &end),
            QString("Program"));
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, 10);
}

TEST_F(TextAccessibilityTest, TheCaretsMovesAndAnEnteredValueAreTold) {
  rt.UserFocus(f.first);
  rt.UserType("-1.5");
  QWidget* box = QtBackend::WidgetOf(f.first);
  ASSERT_EQ(f.first.Text(), "-1.5");
  EXPECT_EQ(ToldOf(f.first, QAccessible::TextUpdated).size(), 4u);

  // Left and Home move the caret, each told where it now stands.
  told.clear();
  QTest::keyClick(box, Qt::Key_Left);
  QTest::keyClick(box, Qt::Key_Home);
  std::vector<int> caret;
  for (const Told& t : ToldOf(f.first, QAccessible::TextCaretMoved)) caret.push_back(t.cursor);
  EXPECT_EQ(caret, (std::vector<int>{3, 0}));

  // Typing at the front: the text is told, and the caret after what was typed.
  told.clear();
  QTest::keyClick(box, Qt::Key_1);
  ASSERT_EQ(f.first.Text(), "1-1.5");
  ASSERT_FALSE(ToldOf(f.first, QAccessible::TextUpdated).empty());
  ASSERT_FALSE(ToldOf(f.first, QAccessible::TextCaretMoved).empty());
  EXPECT_EQ(ToldOf(f.first, QAccessible::TextCaretMoved).back().cursor, 1);

  // Enter takes the value: the whole text is told as written anew, which a screen reader reads (a
  // value change of a box, which has no value interface, the bridge would drop).
  told.clear();
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_TRUE(ToldOf(f.first, QAccessible::ValueChanged).empty());
  const std::vector<Told> updates = ToldOf(f.first, QAccessible::TextUpdated);
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0].removed, QString("1-1.5"));
  EXPECT_EQ(updates[0].inserted, QString("1-1.5"));
}

// What Enter's handler makes of the typed text is told once, as the value the box then holds: a
// number above the range becomes its end (a gain of 20 held at 12). Told as the correction and then
// again as the same text, a screen reader dropped the first and took the second for an echo. A
// handler that keeps the key and rewrites the box leaves it told once the key is done, and the
// next key the person types is told as before.
TEST_F(TextAccessibilityTest, AnEnteredValueIsToldOnceAsTheBoxHoldsIt) {
  bool keep = false;
  f.first.OnKeyPress = [&](int16_t& key) {
    if (key != kKeyReturn) return;
    if (std::stod(f.first.Text()) > 12) f.first.SetText("12");
    f.first.SetText(f.first.Text());  // the sender writes the box again
    if (keep) {
      f.first.SetText("0");
      key = 0;
    }
  };
  QWidget* box = QtBackend::WidgetOf(f.first);
  rt.UserFocus(f.first);
  struct Case {
    const char* typed;
    bool keep;
    QString removed, inserted;
  };
  const Case cases[] = {{"20", false, "20", "12"}, {"7", false, "7", "7"}, {"30", true, "30", "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    keep = c.keep;
    f.first.SetText("");
    rt.UserType(c.typed);
    told.clear();
    QTest::keyClick(box, Qt::Key_Return);
    const std::vector<Told> updates = ToldOf(f.first, QAccessible::TextUpdated);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].removed, c.removed);
    EXPECT_EQ(updates[0].inserted, c.inserted);
    EXPECT_EQ(updates[0].cursor, c.inserted.size());
  }
  EXPECT_EQ(rt.EnteringBox(), nullptr);
  told.clear();
  QTest::keyClick(box, Qt::Key_5);
  ASSERT_EQ(f.first.Text(), "05");
  ASSERT_EQ(ToldOf(f.first, QAccessible::TextUpdated).size(), 1u);
  EXPECT_EQ(ToldOf(f.first, QAccessible::TextUpdated)[0].inserted, QString("05"));
}

// The slider stands for a scale that falls as it rises (step 25 is 0 dB, each step half a dB less).
ValueReading FallingDb() {
  return {[](int32_t v) { return 12.5 - v / 2.0; },
          [](int32_t v) {
            const double db = 12.5 - v / 2.0;
            return QString::number(db, 'f', 1).toStdString() + " dB";
          }};
}

TEST_F(TextAccessibilityTest, ASliderReadsTheValueItStandsFor) {
  f.level.SetReading(FallingDb());
  f.level.SetValue(25);
  QAccessibleInterface* level = Of(f.level);
  ASSERT_NE(level->valueInterface(), nullptr);
  EXPECT_EQ(level->text(QAccessible::Value), QString("0.0 dB"));
  EXPECT_DOUBLE_EQ(level->valueInterface()->currentValue().toDouble(), 0.0);
  EXPECT_DOUBLE_EQ(level->valueInterface()->minimumValue().toDouble(), -60.0);
  EXPECT_DOUBLE_EQ(level->valueInterface()->maximumValue().toDouble(), 12.0);
  EXPECT_DOUBLE_EQ(level->valueInterface()->minimumStepSize().toDouble(), 0.5);

  // The keys step the raw value down the scale: Down lowers what is read, and each step is told.
  rt.UserFocus(f.level);
  told.clear();
  QWidget* w = QtBackend::WidgetOf(f.level);
  QTest::keyClick(w, Qt::Key_Down);
  QTest::keyClick(w, Qt::Key_Down);
  EXPECT_EQ(level->text(QAccessible::Value), QString("-1.0 dB"));
  std::vector<double> values;
  for (const Told& t : ToldOf(f.level, QAccessible::ValueChanged)) values.push_back(t.value.toDouble());
  EXPECT_EQ(values, (std::vector<double>{-0.5, -1.0}));
  QTest::keyClick(w, Qt::Key_Up);
  EXPECT_EQ(level->text(QAccessible::Value), QString("-0.5 dB"));

  // Increase raises the value read; a value set is the one read.
  level->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
  EXPECT_EQ(level->text(QAccessible::Value), QString("0.0 dB"));
  EXPECT_EQ(f.level.Value(), 25);
  level->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
  EXPECT_EQ(f.level.Value(), 26);
  level->valueInterface()->setCurrentValue(6.0);
  EXPECT_EQ(f.level.Value(), 13);
  EXPECT_EQ(level->text(QAccessible::Value), QString("6.0 dB"));
}

TEST_F(TextAccessibilityTest, AnUpDownReadsTheValueItStandsFor) {
  f.steps.SetMax(40);
  f.steps.SetValue(10);
  f.steps.SetReading({[](int32_t v) { return v * 0.25; },
                      [](int32_t v) { return QString::number(v * 0.25, 'f', 2).toStdString() + " ms"; }});
  QAccessibleInterface* steps = Of(f.steps);
  EXPECT_EQ(steps->text(QAccessible::Value), QString("2.50 ms"));
  EXPECT_DOUBLE_EQ(steps->valueInterface()->maximumValue().toDouble(), 10.0);
  EXPECT_DOUBLE_EQ(steps->valueInterface()->minimumStepSize().toDouble(), 0.25);
  steps->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
  EXPECT_EQ(steps->text(QAccessible::Value), QString("2.75 ms"));
  EXPECT_DOUBLE_EQ(steps->valueInterface()->currentValue().toDouble(), 2.75);
}

// A reading whose text shows finer than a step moves it tells a step no coarser than the text's
// last decimal, on either decimal separator; a text without decimals leaves the step as it is.
TEST_F(TextAccessibilityTest, AnUpDownWhoseTextIsFinerTellsTheTextsStep) {
  struct Case {
    const char* text;
    double step;
  };
  const Case cases[] = {{"1.041 ms", 0.001}, {"1,041 ms", 0.001}, {"0.35742 m", 0.00001}, {"1.5 ms", 0.1}, {"2 ms", 0.25},
                        {"-3.25 dB", 0.01}};
  f.steps.SetMax(40);
  f.steps.SetValue(10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ValueReading r{[](int32_t v) { return v * 0.25; }, [t = std::string(c.text)](int32_t) { return t; }};
    r.finerText = true;
    f.steps.SetReading(r);
    EXPECT_NEAR(Of(f.steps)->valueInterface()->minimumStepSize().toDouble(), c.step, 1e-12);
  }
}

TEST_F(TextAccessibilityTest, TabIntoABoxSelectsItsTextSoTypingReplacesIt) {
  f.first.SetText("-60");
  f.second.SetText("1");
  rt.UserFocus(f.steps);
  // Forwards from the up-down (the last stop) round to the first box, and on to the second.
  QTest::keyClick(QtBackend::WidgetOf(f.steps), Qt::Key_Tab);
  ASSERT_EQ(rt.FocusedControl(), &f.first);
  EXPECT_EQ(f.first.SelStart(), 0);
  EXPECT_EQ(f.first.SelLength(), 3);
  QTest::keyClicks(QtBackend::WidgetOf(f.first), "-6");
  EXPECT_EQ(f.first.Text(), "-6");
  QTest::keyClick(QtBackend::WidgetOf(f.first), Qt::Key_Tab);
  ASSERT_EQ(rt.FocusedControl(), &f.second);
  QTest::keyClicks(QtBackend::WidgetOf(f.second), "40");
  EXPECT_EQ(f.second.Text(), "40");
  // Backwards as well.
  QTest::keyClick(QtBackend::WidgetOf(f.second), Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(rt.FocusedControl(), &f.first);
  QTest::keyClicks(QtBackend::WidgetOf(f.first), "12");
  EXPECT_EQ(f.first.Text(), "12");
}

// A text set while the window was hidden, unheard, is not told as typed when the box takes the focus
// later: the screen reader reads the box and its selection, not the text a second time.
TEST_F(TextAccessibilityTest, ATextSetUnheardIsNotToldAgainAtTheFocus) {
  f.Hide();
  f.first.SetText("-60");
  ShowAndWait(f);
  rt.UserFocus(f.steps);
  told.clear();
  QTest::keyClick(QtBackend::WidgetOf(f.steps), Qt::Key_Tab);
  ASSERT_EQ(rt.FocusedControl(), &f.first);
  EXPECT_TRUE(ToldOf(f.first, QAccessible::TextUpdated).empty());
  EXPECT_FALSE(ToldOf(f.first, QAccessible::TextSelectionChanged).empty());
}

// A screen reader names the box before it reads what is selected in it: the focus is told first, once.
TEST_F(TextAccessibilityTest, TabIntoABoxTellsItsFocusOnceBeforeItsSelection) {
  f.first.SetText("-60");
  rt.UserFocus(f.steps);
  told.clear();
  QTest::keyClick(QtBackend::WidgetOf(f.steps), Qt::Key_Tab);
  ASSERT_EQ(rt.FocusedControl(), &f.first);
  std::vector<QAccessible::Event> ofBox;
  for (const Told& t : told) {
    if (t.object == QtBackend::WidgetOf(f.first)) ofBox.push_back(t.type);
  }
  ASSERT_FALSE(ofBox.empty());
  EXPECT_EQ(ofBox.front(), QAccessible::Focus);
  EXPECT_EQ(std::count(ofBox.begin(), ofBox.end(), QAccessible::Focus), 1);
  EXPECT_NE(std::find(ofBox.begin(), ofBox.end(), QAccessible::TextSelectionChanged), ofBox.end());
}

}  // namespace
}  // namespace sonvela::ui::testing
