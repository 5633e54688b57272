#pragma once
// Stands in for the main window: its popup menus and file dialogs, held in Shared as the main
// window holds them.

#include "editor/main_controls.h"
#include "shell/state.h"
#include "ui/ui.h"

namespace sonvela::testing_support {

class MainStandIn : public ui::Form {
public:
    MainStandIn(ui::Runtime& rt, Shared& s) : ui::Form(rt, "MDIFrmMain", ui::FormKind::MdiMain), held_(s, *this) {}
    ui::Menu MeterSel{*this, "MeterSel"};
    ui::ControlArray<ui::Menu> MeterSelItem{*this, "MeterSelItem", {0, 1, 2}, &MeterSel};
    ui::CommonDialog PresetFileDialog{*this, "CommonDialog1"};   // preset files
    ui::CommonDialog CommonDialogPrj{*this, "CommonDialogPrj"};  // project files
    ui::Menu ShapeEq{*this, "ShapeEq"};                           // filter types
    ui::ControlArray<ui::Menu> ShapeEqFilter{*this, "ShapeEqFilter", {0, 1, 2, 3, 4, 5}, &ShapeEq};

private:
    HeldMainControls held_;  // after the controls it binds
};

}  // namespace sonvela::testing_support
