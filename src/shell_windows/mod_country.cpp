#include "shell_windows/mod_country.h"

#include "ui/runtime.h"

namespace sonvela {

std::string GetLocaleString(ui::Runtime& rt, int32_t /*Lcid*/, int32_t LcType) {
    if (LcType != kLocaleDecimalSep) return "";
    std::string buffer;
    const int32_t n = rt.LocaleDecimalSeparator(buffer);
    if (n <= 1) return "";  // failed query (0) or an empty item
    return buffer.substr(0, static_cast<std::size_t>(n - 1));
}

}  // namespace sonvela
