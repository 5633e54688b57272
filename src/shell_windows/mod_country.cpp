#include "shell_windows/mod_country.h"

#include "ui/runtime.h"

namespace sonvela {

WindowMetrics GetWindowMetrics(ui::Runtime& rt, int32_t hWnd) {
    ui::PixelRect client;
    ui::PixelRect window;
    // Both queries run whatever the first one gives.
    const bool clientOk = rt.GetClientRect(hWnd, client);
    const bool windowOk = rt.GetWindowRect(hWnd, window);
    WindowMetrics m;
    if (!clientOk || !windowOk) {
        m.Failed = -1;
        return m;
    }
    m.WinW = window.right - window.left;
    m.WinH = window.bottom - window.top;
    m.ClientW = client.right - client.left;
    m.ClientH = client.bottom - client.top;
    m.FrameW = m.WinW - m.ClientW;
    m.FrameH = m.WinH - m.ClientH;
    return m;
}

void SetClientSize(ui::Runtime& rt, int32_t hWnd, int32_t W, int32_t H) {
    const WindowMetrics m = GetWindowMetrics(rt, hWnd);
    if (m.Failed != 0) return;
    rt.SetWindowSize(hWnd, W + m.FrameW, H + m.FrameH);  // result not examined
}

std::string GetLocaleString(ui::Runtime& rt, int32_t /*Lcid*/, int32_t LcType) {
    if (LcType != kLocaleDecimalSep) return "";
    std::string buffer;
    const int32_t n = rt.LocaleDecimalSeparator(buffer);
    if (n <= 1) return "";  // failed query (0) or an empty item
    return buffer.substr(0, static_cast<std::size_t>(n - 1));
}

}  // namespace sonvela
