#pragma once
// The caption of a slot's editor window: the medium, the device's model and what was loaded last.

#include <string>
#include <string_view>

#include "shell/slot.h"

namespace sonvela {

struct Shared;

// What the caption says was loaded: a program of the device (on opening, after a store or a
// recall) or a preset file.
inline constexpr std::string_view kProgramLoaded = " - program loaded: ";
inline constexpr std::string_view kFileLoaded = " - file loaded: ";

// Over USB (LinkMode 0) "USB " + the model name + `loaded` + `name`; over TCP/IP "IP:" + the slot's
// IpAddress + " " + the model name + `loaded` + `name`. The model name keeps its blank on each side.
std::string EditorCaption(const Shared& s, SlotId slot, std::string_view loaded, std::string_view name);

}  // namespace sonvela
