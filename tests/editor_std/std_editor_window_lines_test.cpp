// The lines of the block diagram and the delay page, after the load of each device type: wherever a
// line passes through a control beside it, that control lies above the line and hides it; a
// transparent caption is crossed only where a picture above the line lies under the caption.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "editor_std/editors_std.h"
#include "editor_std/std_editor_window.h"
#include "shell/state.h"
#include "ui/headless/headless_backend.h"

namespace sonvela {
namespace {

struct Box {
    double left, top, right, bottom;
};

Box BoxOf(const ui::Control& c) { return {c.Left(), c.Top(), c.Left() + c.Width(), c.Top() + c.Height()}; }

bool Contains(const Box& outer, const Box& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// True when the segment runs a positive length through the inside of the box (touching an edge or
// ending on it does not count).
bool Crosses(const ui::Line& l, const Box& b) {
    double t0 = 0, t1 = 1;
    const double dx = l.X2() - l.X1(), dy = l.Y2() - l.Y1();
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {l.X1() - b.left, b.right - l.X1(), l.Y1() - b.top, b.bottom - l.Y1()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] <= 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
    }
    return t1 - t0 > 1e-9;
}

class LinesTest : public testing::TestWithParam<int16_t> {
protected:
    LinesTest() {
        editors = std::make_unique<EditorsStd>(rt, *s);
        s->Slots[3].DevType = GetParam();
        f = &editors->Form(*SlotId::Of(3));
        f->Load();
    }
    ui::HeadlessBackend hb;
    ui::Runtime rt{hb};
    std::unique_ptr<Shared> s = std::make_unique<Shared>();
    std::unique_ptr<EditorsStd> editors;
    StdEditorWindow* f = nullptr;
};

// Whatever the routing, so every line counts, shown or not; controls count while shown.
TEST_P(LinesTest, EveryControlALineCrossesHidesIt) {
    int lines = 0;
    for (ui::Control* c : f->Controls()) {
        const auto* line = dynamic_cast<const ui::Line*>(c);
        if (line == nullptr) continue;
        ++lines;
        const std::string lineName = line->Name() + "(" + std::to_string(line->Index()) + ")";
        for (ui::Control* other : f->Controls()) {
            if (other == c || other->Container() != c->Container() || !other->Visible()) continue;
            if (dynamic_cast<const ui::Line*>(other) != nullptr || other->Kind() == ui::ControlKind::Timer) continue;
            if (!Crosses(*line, BoxOf(*other))) continue;
            const std::string at = lineName + " crosses " + other->Name() + "(" + std::to_string(other->Index()) + ")";
            const auto* label = dynamic_cast<const ui::Label*>(other);
            if (label != nullptr && label->BackStyle() == 0) {
                // A transparent caption: a picture above the line must lie under all of it.
                bool covered = false;
                for (ui::Control* under : f->Controls()) {
                    covered = covered || (under->Kind() == ui::ControlKind::Image && under->Container() == c->Container() &&
                                          under->Visible() && under->ZRank() > line->ZRank() &&
                                          Contains(BoxOf(*under), BoxOf(*label)));
                }
                EXPECT_TRUE(covered) << at;
            } else {
                EXPECT_GT(other->ZRank(), line->ZRank()) << at;
            }
        }
    }
    EXPECT_EQ(lines, 5 + 12 + 3);  // BlockRowLines(10..14), LineRoutL / LineRoutR(0..5), DelayRowLines(0..2)
}

INSTANTIATE_TEST_SUITE_P(Types, LinesTest, testing::Values(0, 1, 2));

}  // namespace
}  // namespace sonvela
