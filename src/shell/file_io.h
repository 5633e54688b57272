#pragma once
// Whole-file reads and writes of the program's own files (presets, projects): a read never creates
// or removes a file, a write never leaves a half-written one.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sonvela {

enum class FileRead { Ok, NotFound, Failed };

// Reads at most `maxBytes` from the front of the file at `path` into `out` (which then holds what
// was read: fewer bytes for a shorter file). NotFound when no file has that name; Failed for any
// other fault (a folder, no permission, a read error), `out` then empty.
FileRead ReadFilePrefix(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>& out);

// Makes `bytes` the whole content of the file at `path`: they go into a new file beside it, which
// is flushed to disk and then renamed over the old one. False when any step fails; the old file is
// then as it was and the temporary file is gone. An existing file keeps its permission bits.
bool ReplaceFile(const std::string& path, std::span<const uint8_t> bytes);

}  // namespace sonvela
