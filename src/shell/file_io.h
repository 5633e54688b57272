#pragma once
// Whole-file reads and writes of the program's own files (presets, projects, init.cfg): a read never
// creates or removes a file and never waits, a write never leaves a half-written one.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sonvela {

enum class FileRead { Ok, NotFound, Failed };

// Reads at most `maxBytes` from the front of the file at `path` into `out` (which then holds what
// was read: fewer bytes for a shorter file). NotFound when no file has that name; Failed for any
// other fault, `out` then empty. Only a regular file is read: a folder, a pipe, a device node or a
// file without read permission is Failed, found out without waiting for a writer.
FileRead ReadFilePrefix(const std::string& path, std::size_t maxBytes, std::vector<uint8_t>& out);

// Makes `bytes` the whole content of the file at `path`: they go into a new file in the same
// folder, which is flushed to disk and then renamed over the old one. False when any step fails;
// the old file is then as it was and the new one is gone.
// - A symbolic link (or a chain of them) stays: the file it leads to is the one replaced, by a new
//   file in that file's folder. A name with other hard links gets the new file; the others keep
//   the old one.
// - In a sticky folder that everybody may write to (/tmp), a link is followed only when it is this
//   user's or the folder owner's, at the name's end or on its way: a link another user planted
//   there is False, with nothing written.
// - Only a regular file is replaced: a folder, a pipe or a device node under the name is False.
// - The new file takes the old one's permission bits without set-user-id, set-group-id and sticky;
//   a file that did not exist gets the process's default.
// - The new file has no name until it is complete where the file system allows it; otherwise, or
//   once complete, it has a short random name beside the old one, locked while the save runs. A
//   named one that an earlier, interrupted save of the same file by this user left behind is
//   removed; a file of another user, or one whose name only looks alike, stays.
bool ReplaceFile(const std::string& path, std::span<const uint8_t> bytes);

namespace file_io_detail {

// How ReplaceFile makes its new file: Unnamed falls back to Named where the file system refuses
// unnamed files. Named is always the named form (for tests of that form).
enum class TempForm { Unnamed, Named };
bool ReplaceFile(const std::string& path, std::span<const uint8_t> bytes, TempForm form);

// The two calls that make a save durable and put it in place, replaceable so that tests can see
// their order and make them fail. Both return 0 or -1 with errno set, as the system calls do.
struct PlaceCalls {
    int (*Fsync)(int fd);
    int (*Rename)(const char* from, const char* to);
};
PlaceCalls& Calls();

}  // namespace file_io_detail

}  // namespace sonvela
