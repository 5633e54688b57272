#pragma once
// The choice made in the main window's filter-type menu ("Filter Type"), which an editor pops up
// over the type caption of a band after storing the band's number within its channel in the
// window's SelEqBand.

#include <array>
#include <cstdint>

namespace sonvela {

struct Shared;
namespace ui {
class Form;
}

// The menu's items, by filter type code.
inline constexpr std::array<const char*, 6> kFilterTypeItems = {"Bell",        "Hi-Shelving Q", "Lo-Shelving Q",
                                                                "High Pass Q", "Low Pass Q",    "Notch Filter"};

// Applies filter type `index` (0..5) to the band `editor` selected (its SelEqBand) of CurChannel of
// the slot of `editor`, the window in front whose type caption popped the menu up (the main window finds it by CurDevice): an
// unreadable frequency text is first restored from the image; the band's own type changes nothing
// more; another type is sent with the band's gain at 0 dB and its frequency kept within 20..20000
// Hz, stored only when the device took it, then the band shows the model and is linked and redrawn.
void ShapeEqFilter_Click(Shared& s, ui::Form& editor, int16_t index);

}  // namespace sonvela
