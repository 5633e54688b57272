#include "editor_std/editor_look.h"

namespace sonvela {

void ApplyDarkLook(ui::Form& form, uint32_t back, uint32_t fore) {
    for (ui::Control* c : form.Controls()) {
        switch (c->Kind()) {
        case ui::ControlKind::Frame:
        case ui::ControlKind::Label:
        case ui::ControlKind::CheckBox:
        case ui::ControlKind::OptionButton:
            if (c->BackColor() == ui::kButtonFace) c->SetBackColor(back);
            if (c->ForeColor() == ui::kWindowText) c->SetForeColor(fore);
            break;
        default:
            break;
        }
    }
}

void FillItems(ui::ComboBox& box, std::span<const char* const> items) {
    for (const char* item : items) box.AddItem(item);
}

void AddRow(ui::Form& form, ui::ControlKind kind, const char* name, int16_t index, ui::ContainerRef in,
            double left, double top, double width, double height, std::initializer_list<ui::PropSetting> props) {
    const ui::ControlRow row{kind, name, index, in, left, top, width, height, props};
    form.AddControls(std::span<const ui::ControlRow>(&row, 1));
}

}  // namespace sonvela
