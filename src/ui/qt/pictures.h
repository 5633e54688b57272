// Pictures are drawn by code, by key: no image file of any kind is loaded. A key names a painter;
// keys without one get a neutral placeholder, so a missing drawing is visible but harmless.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

class QColor;
class QPainter;
class QRectF;

namespace sonvela::ui {

// Paints the picture into `target` (device pixels of the painter).
using PicturePainter = std::function<void(QPainter& painter, const QRectF& target)>;

// True when `key` has a painter of its own, false for the placeholder.
bool HasPicture(const std::string& key);
// The built-in keys: "knob", "fader", "fader_knob", "fader_knob_focus", "button", "button_down",
// "button_block", "dialog_button" (the toolkit's own push-button face), "tab_on", "tab_off", "mute_on", "mute_off", "standby_on", "standby_off",
// "standby_cover", "led_off", "led_green", "led_yellow", "led_red", "splash", "icon", "about",
// "fader_track" and "cmpbase" (a fader's travel: its end stops lie on the picture's top and bottom
// edge), "search" (a search for devices), and the
// editors' toolbar: "tool_load", "tool_save", "tool_store", "tool_recall", "tool_copy_in",
// "tool_copy_out", "tool_load_prj", "tool_save_prj", "tool_version", "tool_view_all". Keys starting
// with "led_", "knob", "fader" or "button" fall back to the drawing of their family.
std::vector<std::string> BuiltInPictureKeys();
void PaintPicture(QPainter& painter, const QRectF& target, const std::string& key);

namespace detail {
// The toolbar pictures, kept in a file of their own.
void AddToolPictures(std::map<std::string, PicturePainter>& table);
// A rounded plate filled from `from` at its start to `to` at its end (across when `across`, else
// down), with a one-pixel `edge`.
void Plate(QPainter& p, const QRectF& c, const QColor& from, const QColor& to, bool across, const QColor& edge,
           double radius);
}  // namespace detail

}  // namespace sonvela::ui
