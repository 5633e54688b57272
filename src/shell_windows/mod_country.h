#pragma once
// ModCountry: window sizes and the user locale, on the window layer's services.

#include <cstdint>
#include <string>

namespace sonvela::ui {
class Runtime;
}

namespace sonvela {

struct WindowMetrics {
    int32_t WinW = 0;     // outer width in pixels
    int32_t WinH = 0;     // outer height in pixels
    int32_t ClientW = 0;
    int32_t ClientH = 0;
    int32_t FrameW = 0;   // WinW - ClientW: borders
    int32_t FrameH = 0;   // WinH - ClientH: caption, menu bar and borders
    int16_t Failed = 0;   // -1 when a rectangle could not be read; the sizes are then 0
};

// Locale item of the decimal separator.
inline constexpr int32_t kLocaleDecimalSep = 14;

WindowMetrics GetWindowMetrics(ui::Runtime& rt, int32_t hWnd);

// Gives the window a client area of W x H pixels; position, Z order and activation stay.
// Nothing happens when its rectangles cannot be read.
void SetClientSize(ui::Runtime& rt, int32_t hWnd, int32_t W, int32_t H);

// The locale text of item LcType (only the decimal separator is known) without its terminator;
// "" when the query reports no characters. Lcid 0 is the user's default locale, the only one
// there is.
std::string GetLocaleString(ui::Runtime& rt, int32_t Lcid, int32_t LcType);

}  // namespace sonvela
