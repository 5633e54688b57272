#pragma once
// Value controls of the editor windows and the key filters of their text boxes.
//
// A value control is three pieces that hold one value: a drawn thumb the user drags up and down, a
// keyboard slider kept out of sight that holds the step value 1..N+1 (the arrow and page keys step
// it), and a value box that takes a typed number. Every change, by any of the three, runs one path:
// the step value is set, then the family's sender (which writes the image byte, the box text and
// the thumb position and sends the frame), then its link call, then its curve update. The families
// (gain, noise level, noise gate, compressor, limiter, EQ gain) differ only in data: a ValueFamily
// row picks their controls, track, steps, typed-entry rule, sender, link call and curve update.
// Both editor windows bind these controls alike and the senders serve the window's own slot, so
// one set of rows drives the standard window and the 860R window.
//
// The handlers carry the families' control names: GainSl_MouseDown/MouseMove/MouseUp/DblClick,
// GainSliders_GotFocus/LostFocus/Change and GainText_KeyPress are ThumbMouseDown ... BoxKeyPress run
// with GainFamily(), and likewise SlNoiseLev / SliderNoiseLev / TextNoiseLev, NGSl / SliderNG /
// NGText, CmpSl / SliderCmp / CmpText, LimSl / SliderLim / LimText and ImgEQGain / EqGainSliders /
// TxtEqGain. They act on the window whose event runs, and the senders on that window's own
// slot.
//
// Key filters are data as well (KeyFilter): which keys pass, which become the locale's decimal
// separator, and what a refused key or an unreadable Enter turns into ("?", a blank, or itself) with
// which message. The boxes that are not value controls (delay, crossover and EQ frequency, Q) use
// FilterKey, RefuseText and ReadTypedNumber (commands/number_text.h) with their own filter.

#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "commands/number_text.h"
#include "link/transaction.h"
#include "shell/slot.h"
#include "shell/state.h"

namespace sonvela {

struct EditorControls;
class EditorForm;
class EditorFamily;
class Family;
struct ChannelParam;
struct FaderTrack;
enum class StripKind : uint8_t;
template <class Row, class Kind, class Extra>
struct Binding;
using StripBinding = Binding<ChannelParam, StripKind, FaderTrack>;
namespace ui {
class Control;
class Image;
class Slider;
class TextBox;
struct ValueReading;
}  // namespace ui

// ---- Messages -------------------------------------------------------------------------------------
inline constexpr const char* kWarningTitle = "Warning";
inline constexpr const char* kIncorrectValue = "  Incorrect value";
inline constexpr const char* kIncorrectFValue = "  Incorrect f value";
inline constexpr const char* kIncorrectFrequency = "  Incorrect frequency value";
inline constexpr const char* kIncorrectQValue = "  Incorrect Q value";

// Shows `text` in an OK box titled "Warning" without an icon, owned by the editor window.
void ShowWarning(EditorForm& f, const char* text);

// ---- Key filters ----------------------------------------------------------------------------------
inline constexpr int16_t kKeepKey = -1;  // the key goes on as it is

struct KeyFilter {
    std::string_view passes;     // besides the digits and Backspace, characters that pass unchanged
    bool separator;              // ',' and '.' type the locale's decimal separator (else refused)
    const char* refusedText;     // message for a refused key; nullptr shows none
    int16_t refusedKey;          // what a refused key becomes: a character, or kKeepKey
    const char* unreadableText;  // message for Enter on text that is no finite number
    int16_t unreadableKey;       // what that Enter becomes: a character, or kKeepKey
};

// Value boxes of the value controls: signs and the clipboard keys pass; anything else is refused
// with "  Incorrect value" and typed as "?".
inline constexpr KeyFilter kValueBoxKeys{"-+\x03\x16\x18\x1A", true, kIncorrectValue, '?', kIncorrectValue, '?'};
// Delay box: a blank passes; a refused key becomes a blank without a message; an unreadable Enter
// shows the message and goes on as Enter.
inline constexpr KeyFilter kDelayBoxKeys{" ", true, nullptr, ' ', kIncorrectValue, kKeepKey};
// Crossover frequency box: digits and the separator only.
inline constexpr KeyFilter kXoverFreqKeys{"", true, kIncorrectFValue, '?', kIncorrectFValue, '?'};
// EQ frequency box: whole Hz; a refused key shows the message and is still typed.
inline constexpr KeyFilter kEqFreqKeys{"", false, kIncorrectValue, kKeepKey, kIncorrectValue, kKeepKey};
// Q box: a refused key shows its message and becomes a blank.
inline constexpr KeyFilter kEqQKeys{"", true, kIncorrectQValue, ' ', kIncorrectQValue, ' '};

enum class KeyAction { Typed, Apply };

// One key press in a box with filter `k`: Enter (13) gives Apply and stays as it is; every other key
// passes, becomes the separator, or is refused (its message shown first); Typed then.
KeyAction FilterKey(EditorForm& f, const KeyFilter& k, int16_t& keyAscii);
// Enter on text that cannot be read: the filter's message, and Enter becomes its unreadable key.
void RefuseText(EditorForm& f, const KeyFilter& k, int16_t& keyAscii);

// A frequency box's typed text held to lo..hi Hz: a number above hi is replaced by hi's text, then
// one below lo by lo's (whole Hz). False, the text kept, when it is no number.
bool HoldTypedHz(const Shared& s, ui::TextBox& box, int32_t lo, int32_t hi);

// ---- Drags ----------------------------------------------------------------------------------------
// One drag at a time per editor window (EditorForm::Drag: Dragging, DragY0, DragButton).
void BeginDrag(EditorForm& f, int16_t button, double y);
// True while a drag may move `source`: Dragging is set, the button that began it is still held and
// `source` still holds the mouse. When the drag has been lost it is ended and false returned.
bool DragGoesOn(EditorForm& f, const ui::Control& source, int16_t button);
// Any mouse release, a lost capture, a failed exchange and the window's closing end the window's
// drag: Dragging and MarkerMoved are cleared (a marker's release reads MarkerMoved before it ends it).
void CancelDrag(EditorForm& f);

// ---- Value families -------------------------------------------------------------------------------
// What a typed number becomes: limited to lo..hi, snapped (to a grid value or a list index), and
// turned into the step value stepAt0 + stepPerUnit * snapped, to the nearest whole number.
struct TypedEntry {
    char cutAt;              // only the text before the first of these counts ('\0': all)
    double lo, hi;
    double (*snap)(double);
    double stepAt0, stepPerUnit;
};
inline constexpr double kNoLimit = std::numeric_limits<double>::infinity();

struct ValueParam {
    int16_t first, last;  // the control indexes it serves
    int32_t steps;        // N: the keyboard slider runs 1..N + 1
    TypedEntry entry;
    const char* unit;     // read after the value ("dB"); "" for none
};

// The three pieces of one value control.
struct ValuePieces {
    ui::Image& thumb;
    ui::Slider& slider;
    ui::TextBox& box;
};

// What a value control's event leaves: control `index` on byte b, on channel ch (a strip fader's
// own channel, else the channel its page shows).
struct ValueEdit {
    int16_t index;
    ChannelId ch;
    uint8_t b;
};

struct ValueFamily {
    const char* name;
    // The pieces of control `index` (0 for a family of single controls). Throws std::out_of_range
    // for an index the window lacks.
    ValuePieces (*pieces)(const ValueFamily& v, const EditorControls& c, int16_t index);
    double trackTop, travel;  // twips: the thumb's top runs trackTop .. trackTop + travel
    std::span<const ValueParam> params;
    int32_t resetStep;  // step value a double click on the thumb gives; 0: no double click
    // The byte step value `step` of control `index` stands for.
    uint8_t (*byteOfStep)(const ValueFamily& v, int16_t index, int32_t step);
    SendResult (*send)(const ValueFamily& v, const EditorFamily& fam, const ValueEdit& e);
    // The model's value of control `index` on show.
    void (*show)(const ValueFamily& v, const EditorFamily& fam, ChannelId ch, int16_t index);
    SendResult (*link)(const ValueFamily& v, const EditorFamily& fam, const ValueEdit& e);  // may be null
    void (*curve)(const EditorFamily& fam, const ValueEdit& e);                            // may be null
    // The image byte of control `index` on channel ch: the value the device has until a send
    // carries another (step value = N + 1 - byte).
    uint8_t (*held)(const ValueFamily& v, const Family& fam, ChannelId ch, int16_t index);
    // The value box's text for byte b of control `index`.
    std::string (*text)(const ValueFamily& v, const Shared&, int16_t index, uint8_t b);
    // Whether control `index` is a channel's own (a strip fader: its index is its channel) rather
    // than one of the page's channel.
    bool perChannel;
    // A strip fader's binding (editor/param_views.h), whose row and pieces its functions read;
    // nullptr for the other families.
    const StripBinding* strip = nullptr;
};

// The value family of each strip fader, made from its binding and row as the program first asks
// for one (editor/value_rows.cpp), and strip row p's (std::out_of_range for a row without a fader).
std::span<const ValueFamily> StripFaderFamilies();
const ValueFamily& StripFaderFamily(const ChannelParam& p);
// The gain faders' (GainSl, GainSliders, GainText: the channels).
const ValueFamily& GainFamily();
extern const ValueFamily kNoiseLevelFamily;  // SlNoiseLev, SliderNoiseLev, TextNoiseLev: index 0
extern const ValueFamily kNoiseGateFamily;   // NGSl, SliderNG, NGText: 0 threshold, 1 release, 2 attack
extern const ValueFamily kCompressorFamily;  // CmpSl, SliderCmp, CmpText: 0..5
extern const ValueFamily kLimiterFamily;     // LimSl, SliderLim, LimText: 1, 4, 5
extern const ValueFamily kEqGainFamily;      // ImgEQGain, EqGainSliders, TxtEqGain: rows 0..16

// The pieces of a family's control `index` on window f.
ui::Image& ThumbOf(EditorForm& f, const ValueFamily& fam, int16_t index);
ui::Slider& SliderOf(EditorForm& f, const ValueFamily& fam, int16_t index);
ui::TextBox& BoxOf(EditorForm& f, const ValueFamily& fam, int16_t index);

// The parameter row of a control index; nullptr when the family has no such control (the
// handlers then do nothing).
const ValueParam* ParamOf(const ValueFamily& fam, int16_t index);
// Step value of a thumb top p on a track of N steps: the whole part of (p - top) / travel * N,
// plus 1. A hair (1e-7) is added first, so that a thumb the sender placed on step v reads back v.
int32_t StepOfThumbTop(double p, double trackTop, double travel, int32_t steps);
// Step value of typed text; false when the text is no finite number (or the rule reads nothing).
bool TypedStep(const Shared& s, const ValueParam& p, std::string_view text, int32_t& step);
// What assistive technology reads of the keyboard slider of control `index`: for step v the value
// its box shows for that step with the row's unit ("-1.5 dB"), and that number.
void SetSliderReading(EditorForm& f, const ValueFamily& fam, int16_t index, ui::Slider& slider);
// A reading for a control whose raw value v its box shows as text(v): that text with `unit` ("12 ms",
// "-6 dB"), and the number the text holds before `cutAt` (the raw value when it holds none).
ui::ValueReading BoxReading(const Shared& s, std::function<std::string(int32_t)> text, std::string unit, char cutAt = '\0');

// True when `r` failed (any drag is then ended): the running handler stops there.
bool ExchangeEnded(EditorForm& f, const SendResult& r);

// Takes back a user's edit that its send did not carry. The setter kept nothing the device did
// not take, so the model holds the device's value: `restore` puts the edited control (or the value
// the handler changed) back to it, and `show`, the parameter's show, puts the model's value on
// text, picture and control again. Nothing is sent again.
template <class Restore, class Show>
void TakeBackEdit(Restore restore, Show show) {
    restore();
    show();
}

// A check box's click carried by `send`: when the send fails the box goes back to the state it
// had before the click (a click toggles between clear and ticked) and `show` shows the model.
template <class Box, class Send, class Show>
SendResult SendClickedBox(Box& box, Send send, Show show) {
    SendResult r = send();
    if (r.Failed()) {
        const int16_t before = box.Value() == 1 ? 0 : 1;
        TakeBackEdit([&] { box.SetValue(before); }, show);
    }
    return r;
}

// The end of an event handler's work on a device: whatever the result, there is nothing left to
// do (a device that fell silent is told to the user once the event has been handled).
inline void Handled(const SendResult&) {}

// The change path of a value control whose keyboard slider the event left on `step`: its edit
// (ValueEdit) through the sender, link call and curve update; the first failed send ends it and is
// returned. When the edited control's own send fails, the control and the image go back to the
// value the device has.
SendResult ApplyValueChange(EditorForm& f, const ValueFamily& fam, int16_t index, int32_t step);

// The handlers of a family; index is the control index (0 for the single noise-level control).
void ThumbMouseDown(EditorForm& f, const ValueFamily& fam, int16_t index, int16_t button, double y);
void ThumbMouseMove(EditorForm& f, const ValueFamily& fam, int16_t index, int16_t button, double y);
void ThumbMouseUp(EditorForm& f);
void ThumbDblClick(EditorForm& f, const ValueFamily& fam, int16_t index);
void SliderGotFocus(EditorForm& f, const ValueFamily& fam, int16_t index);
void SliderLostFocus(EditorForm& f, const ValueFamily& fam, int16_t index);
void SliderChange(EditorForm& f, const ValueFamily& fam, int16_t index);
void BoxKeyPress(EditorForm& f, const ValueFamily& fam, int16_t index, int16_t& keyAscii);

// Hooks every value control of the window (and the dynamics bypass boxes) to its handlers, and
// ends a drag when the window closes (chained after the OnUnload handler set before it; a later
// OnUnload must chain this one in turn).
void WireValueControls(EditorForm& f);

}  // namespace sonvela
