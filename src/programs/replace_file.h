#pragma once
// Writing a whole file so that a failure never leaves it half written.

#include <cstdint>
#include <span>
#include <string>

namespace sonvela {

// Writes `bytes` into a new file beside `path` and renames it into place: afterwards `path` holds
// exactly these bytes (a longer old file is replaced whole), or the result is false and `path` is
// as it was (the temporary file is removed). A new file gets the usual permissions (umask).
bool ReplaceFile(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace sonvela
