#pragma once
// The value every row holds (a channel's, a band's, a device-wide setting's) and a scale of bytes
// shown as numbers, shared by the rows that carry one (commands/params.h, commands/band_params.h)
// and the values that define one (commands/gain.h).

#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/snap.h"

namespace sonvela {

struct Shared;

// A row's value in its unit as the model holds it: a byte, a flag, a list item, whole Hz, the
// delay's whole ms times 256 plus its fine steps.
using ParamValue = int32_t;

// A scale of bytes 0..last shown as numbers: the shown number and text of a byte, the keyboard
// slider's step of a byte and back, and the typed number snapped to the nearest shown number (a tie
// to the lower, outside the ends to the end).
struct ByteScale {
    int32_t last;
    double (*number)(uint8_t b);
    std::string (*text)(const Shared& s, uint8_t b);
    int32_t (*step)(uint8_t b);
    uint8_t (*byteOfStep)(int32_t step);
    double (*snap)(double x);
};

// A typed number snapped to the nearest of Number(0) .. Number(Last), a scale rising with the byte:
// the snapping grid of a byte scale is its own shown numbers, so it is never written twice.
template <int32_t Last, double (*Number)(uint8_t)>
double SnapToScale(double x) {
    const auto at = [](std::size_t b) { return Number(static_cast<uint8_t>(b)); };
    return at(NearestCandidateIndex(x, static_cast<std::size_t>(Last) + 1, at));
}

}  // namespace sonvela
