#pragma once
// The scale of one response graph, as its grid was last drawn (DrawGraphGrid): the curves and the
// band markers on that graph stand on it. Each graph keeps its own (each editor's, each View All
// window's), so a graph drawn at another size moves nothing on the others.

namespace sonvela {

struct GraphScale {
    double Width = 0.0;
    double Height = 0.0;
    double MidY = 0.0;             // half the scale height
    double DbSpan = 60.0;          // marker top-left to centre, in graph units
    double MarkerFreqScale = 0.0;  // graph units per decade: width / (log10 20000 - log10 20)
    // The scale the curves draw with: y = Y0 - DbScale * dB, x = log10(f / 20) * FreqScale.
    double Y0 = 0.0;               // y of 0 dB
    double DbScale = 0.0;          // graph units per dB
    double FreqScale = 0.0;        // graph units per decade
};

}  // namespace sonvela
