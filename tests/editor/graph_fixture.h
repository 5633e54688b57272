/*
 * Opens a standard editor in slot 3 with no device behind it and gives tests its first graph and
 * the lines recorded on it. Nothing is opened until a test calls Open, so a test can also check
 * drawing without an editor.
 */
#pragma once
// A standard editor on the headless backend, opened as the device list opens it, without a link.

#include <gtest/gtest.h>

#include <memory>

#include "editor_std/editors_std.h"
#include "editor/graph_view.h"
#include "editor_std/std_editor_window.h"
#include "shell/state.h"
#include "ui/headless/headless_backend.h"

namespace sonvela::testing_support {

class GraphFixture : public testing::Test {
protected:
    static constexpr SlotId kSlot = *SlotId::Of(3);

    GraphFixture() {
        s_->DpiScale = 1.0;
    }

    StdEditorWindow& Open(int16_t type = 0) {
        s_->Slot(kSlot).DevType = type;
        StdEditorWindow& f = editors_.Form(kSlot);
        f.Show();
        s_->Slot(kSlot).LinkState.EditorOpen = true;
        s_->CurDevice = kSlot;
        return f;
    }

    Shared& S() { return *s_; }
    ui::PictureBox& Graph() { return editors_.Form(kSlot).GraphPicture[0]; }
    const std::vector<ui::DrawItem>& Drawn() { return Graph().DrawnItems(); }

    // The order matters: the runtime refers to the backend, and the editors refer to the runtime
    // and the shared state, so the editors must be destroyed first.
    ui::HeadlessBackend hb_;
    ui::Runtime rt_{hb_};
    std::unique_ptr<Shared> s_ = std::make_unique<Shared>();
    EditorsStd editors_{rt_, *s_};
};

}  // namespace sonvela::testing_support
