#pragma once
// What both editor windows and the routines that write their controls share: the state colours and
// the travel of the drawn thumbs.

#include <cstdint>

namespace sonvela {

// Colours of the editor windows.
inline constexpr uint32_t kEdOn = 0x80FF;       // orange: switched on, selected
inline constexpr uint32_t kEdOff = 0xC0C0C0;    // grey: switched off, not selected
inline constexpr uint32_t kEdBack = 0x404040;   // window and frame background
inline constexpr uint32_t kEdGraphBack = 0x202020;
inline constexpr uint32_t kEdRed = 0xFF;
inline constexpr uint32_t kEdGreen = 0xFF00;
inline constexpr uint32_t kEdYellow = 0xFFFF;
inline constexpr uint32_t kEdBlue = 0xFF0000;

// Thumb travel (Top of the thumb at the slider's Min, and the distance to its Max), twips.
inline constexpr double kGainThumbTop = 360, kGainThumbTravel = 1220;       // GainSl, SlNoiseLev
inline constexpr double kDynThumbTop = 480, kDynThumbTravel = 2020;         // NGSl, CmpSl, LimSl
inline constexpr double kEqThumbTop = 720, kEqThumbTravel = 1200;           // ImgEQGain

}  // namespace sonvela
