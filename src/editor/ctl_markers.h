#pragma once
// The band markers on the editor's response graph: dragging one moves its band's frequency and,
// for bell and shelving bands, its gain; the band's boxes and curve follow the marker and the band
// is sent once, when the marker is released (BandMarkers_MouseDown/MouseMove/MouseUp). The model
// takes the band only when the device took it: a release that failed or was lost shows the model
// again. One body serves both editor windows.

#include <cstdint>
#include <string>

namespace sonvela {

struct GraphScale;
struct Shared;
class EditorForm;

// "Freq=<f>Hz; Gain=<g>dB" with the locale's numbers.
std::string MarkerReadout(const Shared& s, double freq, double gain);

// The gain of a marker dragged to top y on a graph of scale g, in 0.1 dB steps, within -15..+15 dB.
double MarkerGain(const GraphScale& g, double top);

// Hooks the handlers to window f.
void WireMarkerHandlers(EditorForm& f);

}  // namespace sonvela
