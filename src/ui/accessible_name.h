// The name assistive technology gives a control, by one rule for every form: the control's own
// accessible name when the program set one; else what a sighted user reads at it: its caption, the
// label beside it and the caption of the frame around it; else its tool tip.
#pragma once

#include <string>
#include <string_view>

namespace sonvela::ui {

class Control;

// A frame that names its controls (Frame::NamesItsControls: a channel page named by its channel, a
// band's column by its band) puts its accessible name in front of the names of the controls inside
// it, outermost first: "InL" + "EQ band 3" + "frequency". Texts (labels) are read as they stand,
// but for a caption that acts as a button, which is such a control; one whose caption tells its
// setting (StaticControl::CaptionInName) is read by its name and then its caption.
// Kinds that show their caption are called by it (check boxes and option buttons with a word like
// "Bypass" get the label on their left or their frame's caption in front). Images are called by the
// caption label lying on, under or beside them, else by their tool tip. Value boxes, drop-downs,
// sliders and up-downs are called by their tool tip, else by their frame's caption and the label on
// their left or above them; a list by its frame's caption and that label, else by its tool tip. The result is as shown ("&&" as "&", no access-key marks).
// A whole caption the form gives a spoken form for (Form::SetSpokenForms) is read as that form.
std::string DescriptiveName(const Control& c);

// What assistive technology calls the control: its descriptive name, then its unit after a comma
// ("InL Noise Gate threshold, dBV"), so that a box showing a bare number says what it counts.
std::string SpokenName(const Control& c);

// The unit a caption gives in brackets ("Thr [dBV]", "Delay [ ms ]"), trimmed; empty for none.
std::string CaptionUnit(std::string_view caption);

// "a b", without repeating a part that the other already holds as whole words (case-insensitive).
std::string JoinNameParts(const std::string& a, const std::string& b);

}  // namespace sonvela::ui
