/*
 * Checks that a pointer shape put on a form for one scope is taken back when the scope ends, by
 * its closing brace or by an exception.
 */
#include "ui/pointer_scope.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "ui_test_support.h"

namespace sonvela::ui::testing {
namespace {

class PointerScopeTest : public UiTest {
 protected:
  SampleForm f{rt};
  void SetUp() override { f.Show(); }
};

TEST_F(PointerScopeTest, DefaultPointerComesBackOnEveryWayOut) {
  {
    const PointerScope busy(&f, kPointerArrowHourglass);
    EXPECT_EQ(f.MousePointer(), kPointerArrowHourglass);
  }
  EXPECT_EQ(f.MousePointer(), kPointerDefault);

  EXPECT_THROW(
      {
        const PointerScope busy(&f, kPointerArrowHourglass);
        throw std::runtime_error("work failed");
      },
      std::runtime_error);
  EXPECT_EQ(f.MousePointer(), kPointerDefault);
}

TEST_F(PointerScopeTest, NullWindowIsNoWindow) { const PointerScope busy(nullptr, kPointerArrowHourglass); }

TEST_F(PointerScopeTest, WindowReopenedMeanwhileKeepsItsNewPointer) {
  {
    const PointerScope busy(&f, kPointerArrowHourglass);
    // The form is closed and shown anew while busy still points at it, so the end of the scope
    // must not undo the cross set since.
    f.Unload();
    f.Show();
    f.SetMousePointer(kPointerCross);
  }
  EXPECT_EQ(f.MousePointer(), kPointerCross);
}

}  // namespace
}  // namespace sonvela::ui::testing
