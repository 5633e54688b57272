#pragma once
// What the editor windows of both families share in their design: the dark look and the fixed
// lists of their combo boxes.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "ui/ui.h"

namespace sonvela {

// Crossover slope items, index = slope code.
inline constexpr std::array<const char*, 9> kSlopeItems = {
    "Bypass",       "- 6 dB/oct BW", "-12dB/oct BW", "-12dB/oct LR", "-12dB/oct BS",
    "-18dB/oct BW", "-24dB/oct BW",  "-24dB/oct LR", "-24dB/oct BS"};
// Speaker drive items, index = the output's drive code.
inline constexpr std::array<const char*, 2> kVoltageItems = {"16 Ohm - 100V", "4-8 Ohm - 70V"};

// Frames, labels, check boxes and options that the rows left at the system colours take the
// window's background and the grey caption colour.
void ApplyDarkLook(ui::Form& form, uint32_t back, uint32_t fore);

// Value boxes, lists, check boxes, up-downs, sliders and thumbs in a frame of one channel (an element whose
// index is the channel: a gain strip, a delay or polarity frame) carry the channel's name in front
// of what assistive technology calls them ("InL Gain"). The channel page is left out: its rows are
// bands and its channel is the one on view. `channelPage` is element 0 of the pages' array.
void NameChannelControls(ui::Form& form, std::span<const std::string_view> channels, const ui::Control& channelPage);

void FillItems(ui::ComboBox& box, std::span<const char* const> items);

// Adds one control written in code, as a row of a table (see ui/form_table.h): for the rows a loop
// makes.
void AddRow(ui::Form& form, ui::ControlKind kind, const char* name, int16_t index, ui::ContainerRef in,
            double left, double top, double width, double height, std::initializer_list<ui::PropSetting> props);

}  // namespace sonvela
