/*
 * Design helpers that work on a form's finished control list, plus two small ones that fill a
 * combo box and add a single control. ApplyDarkLook and NameChannelControls walk the controls
 * present at the time of the call, so controls added later are not touched.
 */
#include "editor_std/editor_look.h"

#include <string>

#include "ui/accessible_name.h"

namespace sonvela {

void ApplyDarkLook(ui::Form& form, uint32_t back, uint32_t fore) {
    for (ui::Control* c : form.Controls()) {
        switch (c->Kind()) {
        case ui::ControlKind::Frame:
        case ui::ControlKind::Label:
        case ui::ControlKind::CheckBox:
        case ui::ControlKind::OptionButton:
            // Background and text colour are tested separately, so a row that set just one of them
            // keeps that one and still takes the other.
            if (c->BackColor() == ui::kButtonFace) c->SetBackColor(back);
            if (c->ForeColor() == ui::kWindowText) c->SetForeColor(fore);
            break;
        default:
            break;
        }
    }
}

namespace {

// True when the frames of `strip`'s array differ in caption: each names its own row already.
bool NamesItsChannel(ui::Form& form, const ui::Control& strip) {
    for (const ui::Control* c : form.Controls()) {
        if (c->Name() == strip.Name() && c->Caption() != strip.Caption()) return true;
    }
    return false;
}

}  // namespace

void NameChannelControls(ui::Form& form, std::span<const std::string_view> channels, const ui::Control& channelPage) {
    for (ui::Control* c : form.Controls()) {
        switch (c->Kind()) {
        case ui::ControlKind::TextBox:
        case ui::ControlKind::ComboBox:
        case ui::ControlKind::ListBox:
        case ui::ControlKind::CheckBox:
        case ui::ControlKind::UpDown:
        case ui::ControlKind::Slider:
        case ui::ControlKind::Image:
            break;
        default:
            continue;
        }
        const ui::Control* strip = nullptr;
        bool onChannelPage = false;
        // The walk goes outward, so strip ends up as the innermost indexed container. It does not
        // stop there, because the channel page may lie further out.
        for (const ui::Control* in = c->Container(); in != nullptr; in = in->Container()) {
            if (in == &channelPage) onChannelPage = true;
            // The pages are an array too: their index is no channel.
            if (strip == nullptr && in->Index() >= 0 && in->Name() != channelPage.Name()) strip = in;
        }
        if (onChannelPage || strip == nullptr || NamesItsChannel(form, *strip)) continue;
        const auto ch = static_cast<size_t>(strip->Index());
        // An index beyond the given names, such as 5 with five names, leaves the control's name
        // alone.
        if (ch >= channels.size()) continue;
        c->SetAccessibleName(ui::JoinNameParts(std::string(channels[ch]), ui::DescriptiveName(*c)));
    }
}

void FillItems(ui::ComboBox& box, std::span<const char* const> items) {
    for (const char* item : items) box.AddItem(item);
}

void AddRow(ui::Form& form, ui::ControlKind kind, const char* name, int16_t index, ui::ContainerRef in,
            double left, double top, double width, double height, std::initializer_list<ui::PropSetting> props) {
    // A table of one row, held on the stack: the span is valid only during the call below.
    const ui::ControlRow row{kind, name, index, in, left, top, width, height, props};
    form.AddControls(std::span<const ui::ControlRow>(&row, 1));
}

}  // namespace sonvela
