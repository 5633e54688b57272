#pragma once
// The main window's popup menus and file dialogs as the editors, the dialogs and the file commands
// reach them. The main window binds them once from its members of the same names and holds them in
// Shared (MainWindow) while it exists; nullptr there means no main window, and the callers then do
// nothing, as without a window to show a menu or a dialog on.

#include "shell/state.h"
#include "ui/ui.h"

namespace sonvela {

struct MainControls {
    template <class W>
    explicit MainControls(W& w)
        : ShapeEq(w.ShapeEq),
          ShapeEqFilter(w.ShapeEqFilter),
          MeterSel(w.MeterSel),
          MeterSelItem(w.MeterSelItem),
          PresetFileDialog(w.PresetFileDialog),
          CommonDialogPrj(w.CommonDialogPrj) {}

    ui::Menu& ShapeEq;                          // the filter types of an EQ band
    ui::ControlArray<ui::Menu>& ShapeEqFilter;  // 0..5
    ui::Menu& MeterSel;                         // the 860R's meter points
    ui::ControlArray<ui::Menu>& MeterSelItem;   // 0..2
    ui::CommonDialog& PresetFileDialog;         // preset files
    ui::CommonDialog& CommonDialogPrj;          // project files
};

// Binds a main window's controls and holds them in s.MainWindow for its own life.
class HeldMainControls {
public:
    template <class W>
    HeldMainControls(Shared& s, W& w) : s_(s), controls_(w) {
        s_.MainWindow = &controls_;
    }
    ~HeldMainControls() {
        if (s_.MainWindow == &controls_) s_.MainWindow = nullptr;
    }
    HeldMainControls(const HeldMainControls&) = delete;
    HeldMainControls& operator=(const HeldMainControls&) = delete;

private:
    Shared& s_;
    MainControls controls_;
};

}  // namespace sonvela
