/*
 * Turns a form into plain strings, a header for the form and then one line per control, so that
 * two windows can be compared with vector equality or line by line. It only reads the form.
 */
#pragma once
// What an editor window shows, control by control, as text lines: for comparing a window built
// ahead with one built on demand. The meter timer's element is left out: it is numbered by slot.

#include <sstream>
#include <string>
#include <vector>

#include "ui/controls.h"
#include "ui/form.h"

namespace sonvela::test {

// Lines follow the order of Controls(), so the same controls created in another order compare as
// different. Describe both windows in the same state: the header holds loaded and visible, so an
// unopened window never equals an open one.
inline std::vector<std::string> DescribeControls(const ui::Form& f) {
    std::vector<std::string> lines;
    std::ostringstream head;
    head << f.Name() << " loaded=" << f.Loaded() << " visible=" << f.Visible() << " caption=" << f.Caption()
         << " size=" << f.Width() << "x" << f.Height() << " active="
         << (f.ActiveControl() != nullptr ? f.ActiveControl()->Name() + "(" + std::to_string(f.ActiveControl()->Index()) + ")"
                                          : std::string("-"));
    lines.push_back(head.str());
    for (const ui::Control* c : f.Controls()) {
        // Skips timers of every name, before any text is built, so they leave no gap line.
        if (c->Kind() == ui::ControlKind::Timer) continue;
        std::ostringstream o;
        // The index tells apart controls that share a name; "-" stands for no container.
        o << c->Name() << "(" << c->Index() << ") " << ui::KindName(c->Kind()) << " in="
          << (c->Container() != nullptr ? c->Container()->Name() + "(" + std::to_string(c->Container()->Index()) + ")"
                                        : std::string("-"))
          << " at=" << c->Left() << "," << c->Top() << " " << c->Width() << "x" << c->Height()
          << " visible=" << c->Visible() << " enabled=" << c->Enabled() << " fore=" << c->ForeColor()
          << " back=" << c->BackColor() << " caption=" << c->Caption() << " tip=" << c->ToolTipText()
          << " name=" << c->AccessibleName() << " tab=" << c->TabIndex() << "/" << c->TabStop();
        // Separate tests, not an else chain: a control matching none keeps the common properties
        // only, so a difference in its own state would go unnoticed.
        if (const auto* t = dynamic_cast<const ui::TextBox*>(c)) o << " text=" << t->Text();
        if (const auto* b = dynamic_cast<const ui::CheckBox*>(c)) o << " value=" << b->Value();
        if (const auto* b = dynamic_cast<const ui::OptionButton*>(c)) o << " value=" << b->Value();
        if (const auto* l = dynamic_cast<const ui::ListControl*>(c)) o << " index=" << l->ListIndex() << " text=" << l->Text();
        if (const auto* s = dynamic_cast<const ui::Slider*>(c)) o << " value=" << s->Value();
        if (const auto* u = dynamic_cast<const ui::UpDown*>(c)) o << " value=" << u->Value();
        if (const auto* s = dynamic_cast<const ui::StaticControl*>(c)) o << " checked=" << s->Checked();
        lines.push_back(o.str());
    }
    return lines;
}

}  // namespace sonvela::test
