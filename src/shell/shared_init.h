#pragma once
// The state-only steps of start-up and of the main window's load. Windows,
// menus, timers and the transport objects are set up by their own owners.

#include "shell/state.h"

namespace sonvela {

inline constexpr const char* kDemoDspVersion = "1.1.5-B";
inline constexpr const char* kDemoFwVersion = "1.0.4";

// Start-up: DevType of every slot 0; the program version (the project's, CMakeLists.txt) and the
// demo version texts.
void ApplyStartupState(Shared& s);

// Main window load: the program memory of the standard
// models: bytes 0..351 of programs 0..63 of every slot from DefaultImageStd
// (byte 352, program 64 and all of ProgImage860R stay 0).
void ApplyMainLoadState(Shared& s);

}  // namespace sonvela
