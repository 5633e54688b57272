#pragma once
// The band markers on the editor's response graph: dragging one moves its band's frequency and,
// for bell and shelving bands, its gain; the band's boxes and curve follow the marker and the band
// is sent once, when the marker is released. Not guarded by UiUpdating.

#include <cstdint>
#include <string>

namespace sonvela {

struct Shared;
class FrmNorvik;

// X and Y are in graph units inside the marker.
void Label5_MouseDown(FrmNorvik& f, int16_t row, int16_t button, int16_t shift, double x, double y);
void Label5_MouseMove(FrmNorvik& f, int16_t row, int16_t button, int16_t shift, double x, double y);
void Label5_MouseUp(FrmNorvik& f, int16_t row, int16_t button, int16_t shift, double x, double y);

// "Freq=<f>Hz; Gain=<g>dB" with the locale's numbers.
std::string MarkerReadout(const Shared& s, double freq, double gain);

// The gain of a marker dragged to top y, in 0.1 dB steps, within -15..+15 dB.
double MarkerGain(const Shared& s, double top);

void WireMarkerHandlers(FrmNorvik& f);

}  // namespace sonvela
