// Shared value types, constants and exceptions of the window layer.
#pragma once

#include <compare>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace sonvela::ui {

// A point of a polyline, in a picture box's user scale. Unset when default-initialised (DrawPoint{}
// is 0, 0): a buffer for a curve's points is written whole, not cleared first. A plain value, so that
// the curves place their points without reaching a control.
struct DrawPoint {
  double x, y;
};

// Colours are 0xBBGGRR numbers; system colours carry the high bit.
inline constexpr uint32_t kButtonFace = 0x8000000F;
inline constexpr uint32_t kWindowBackground = 0x80000005;
inline constexpr uint32_t kWindowText = 0x80000008;
inline constexpr uint32_t kBlack = 0x000000;
inline constexpr uint32_t kWhite = 0xFFFFFF;

// Mouse buttons and shift state as the events report them.
inline constexpr int16_t kLeftButton = 1;
inline constexpr int16_t kRightButton = 2;
inline constexpr int16_t kMiddleButton = 4;
inline constexpr int16_t kShiftMask = 1;
inline constexpr int16_t kCtrlMask = 2;
inline constexpr int16_t kAltMask = 4;

// Key codes for KeyDown / KeyUp.
inline constexpr int16_t kKeyBack = 8;
inline constexpr int16_t kKeyTab = 9;
inline constexpr int16_t kKeyReturn = 13;
inline constexpr int16_t kKeyEscape = 27;
inline constexpr int16_t kKeyPageUp = 33;
inline constexpr int16_t kKeyPageDown = 34;
inline constexpr int16_t kKeyEnd = 35;
inline constexpr int16_t kKeyHome = 36;
inline constexpr int16_t kKeyLeft = 37;
inline constexpr int16_t kKeyUp = 38;
inline constexpr int16_t kKeyRight = 39;
inline constexpr int16_t kKeyDown = 40;
inline constexpr int16_t kKeyDelete = 46;
inline constexpr int16_t kKeyF4 = 115;

// The key code of the key that types `ch` (a Latin-1 character) on the usual layout: letters
// their upper-case code (65-90), digits 48-57 (their shifted symbols the digit's code), space 32,
// punctuation the usual codes (';' 186, '=' 187, ',' 188, '-' 189, '.' 190, '/' 191, '`' 192,
// '[' 219, '\\' 220, ']' 221, '\'' 222, each with its shifted symbol), Backspace 8, Tab 9,
// CR and LF 13, Esc 27. 0 when no key of that layout types it.
int16_t KeyCodeForChar(int16_t ch);

// Mouse pointers. The custom pointer's shape is the control's (or form's) MouseIcon picture.
inline constexpr int16_t kPointerDefault = 0;
inline constexpr int16_t kPointerArrow = 1;
inline constexpr int16_t kPointerCross = 2;
inline constexpr int16_t kPointerHourglass = 11;
inline constexpr int16_t kPointerArrowHourglass = 13;
inline constexpr int16_t kPointerCustom = 99;

// Form window states.
inline constexpr int16_t kStateNormal = 0;
inline constexpr int16_t kStateMinimized = 1;
inline constexpr int16_t kStateMaximized = 2;

// Reasons passed to QueryUnload.
inline constexpr int16_t kUnloadControlMenu = 0;  // the user's close box
inline constexpr int16_t kUnloadCode = 1;         // Unload called by code
inline constexpr int16_t kUnloadMdiForm = 4;      // the MDI main window closes its children

// Message boxes.
enum class MsgButtons : uint8_t { OK, OKCancel, YesNo };
enum class MsgIcon : uint8_t { None, Critical, Exclamation, Information };
enum class MsgResult : uint8_t { OK = 1, Cancel = 2, Yes = 6, No = 7 };

// A picture is identified by a key that the drawing backend knows how to paint; the size is in pixels.
// Copying a picture between controls and comparing two is all the program does with them.
struct Picture {
  std::string key;
  int32_t widthPx = 0;
  int32_t heightPx = 0;
  bool Empty() const { return key.empty(); }
  friend bool operator==(const Picture&, const Picture&) = default;
};

// A rectangle in screen pixels (right and bottom exclusive), as the window queries report it.
struct PixelRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// A caption as it is shown and measured: "&&" is a literal "&", a single "&" marks the access key
// and is not shown.
std::string ShownCaption(const std::string& caption);

// Thrown by End() to unwind the running handlers; the dispatch point catches it.
struct EndRequest {};

// Thrown by a file dialog's ShowOpen/ShowSave when the user cancels and CancelError is set.
class DialogCancelled : public std::runtime_error {
 public:
  DialogCancelled() : std::runtime_error("Cancel was selected.") {}
};

}  // namespace sonvela::ui
