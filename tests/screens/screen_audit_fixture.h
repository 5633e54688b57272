#pragma once
// What the audit's own tests share: the faults it finds in a small form while it is shown, and the
// frames and captions such forms are made of.

#include <QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "screen_walk.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/qt/qt_backend.h"

namespace sonvela::screens {

// The faults the audit finds in a form while it is shown, those of one rule.
inline std::vector<std::string> RuleFaults(ui::Form& form, const std::string& rule) {
    form.Show();
    QCoreApplication::processEvents();
    std::vector<std::string> out;
    for (const std::string& f : AuditWindow({"form", ui::QtBackend::WindowOf(form), &form})) {
        if (f.find(" " + rule + ":") != std::string::npos) out.push_back(f);
    }
    form.Unload();
    return out;
}

inline bool Names(const std::vector<std::string>& faults, const std::string& control) {
    return std::any_of(faults.begin(), faults.end(),
                       [&](const std::string& f) { return f.rfind("form: " + control + " ", 0) == 0; });
}

// A borderless frame of one colour, and a caption on it without a background of its own.
inline void Ground(ui::Frame& f, double left, double width, double height, uint32_t colour) {
    f.Move(left, 0, width, height);
    f.SetBorderStyle(0);
    f.SetBackColor(colour);
}
inline void Text(ui::Label& l, double top, double width, double height, const char* text, uint32_t colour) {
    l.SetBackStyle(0);
    l.Move(120, top, width, height);
    l.SetCaption(text);
    l.SetForeColor(colour);
}

// The faults and the notes the audit gives a form while it is shown.
struct Findings {
    std::vector<std::string> faults, notes;
};
inline Findings FindingsOf(ui::Form& form) {
    form.Show();
    QCoreApplication::processEvents();
    Findings out;
    out.faults = AuditWindow({"form", ui::QtBackend::WindowOf(form), &form}, &out.notes);
    form.Unload();
    return out;
}

// The orange of a setting in force on the editors' ground (&H80FF on &H404040, about 4.1:1 as

inline std::vector<std::string> Matching(const std::vector<std::string>& faults, const std::string& part) {
    std::vector<std::string> out;
    for (const std::string& f : faults)
        if (f.find(part) != std::string::npos) out.push_back(f);
    return out;
}

}  // namespace sonvela::screens
