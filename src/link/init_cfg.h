#pragma once
// init.cfg in the program folder: the connection choice of the set-up dialog's last OK, read again
// by both discovery windows (28 bytes, see InitCfgRec).

#include <string>

#include "shell/state.h"

namespace sonvela {

std::string InitCfgPath(const Shared& s);

// Reads the file's first 28 bytes into InitCfg; bytes the file does not hold read as 0, and a
// missing file is created empty. ComPort is kept within 1..64. While InitCfgUnsaved is set the
// file is stale, so InitCfg is left as the last OK stored it.
void ReadInitCfg(Shared& s);

// Replaces the file with InitCfg whole, in one step: a failure or a crash leaves the old file as it
// was. When the file cannot be written the program goes on with InitCfg in memory:
// InitCfgUnsaved is set (cleared again by a later successful write) and the result is false.
bool WriteInitCfg(Shared& s);

}  // namespace sonvela
