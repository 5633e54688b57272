#pragma once
// The parameters of an EQ band and of a crossover filter, one row each, addressed by channel and
// band: an EQ band by its row on the channel (0 .. the channel's last band: the control index less
// the page's first, commands/eq_band.h), a crossover filter by k (0 high-pass, 1 low-pass) of an
// output.
//
// One request frame carries every value of a band (CmdSetEqBand: filter type, on/off state,
// frequency, Q and gain; CmdSetXover: frequency and slope code), so the rows of a band share its
// BandFrame: which bands a channel has, the request of all the band's values, their store, the
// band's curve and its link group. A row holds its value's place in the model, how a value is held
// to its limits, what a typed number (or list item) snaps to, and its byte scale where it has one.
// The setter of a row and of a band, the links of a band (LinkBand, linking/links_copy.cpp), the
// channel copy's bands and the editors' shows of a band (editor/band_views.cpp) are each one body
// over these rows; SetEqBand and SetXover call it.
//
// A parameter of a band is added as a row here (in its frame's rows and request), its control's
// row in the editor's table (band_views.cpp) and its bytes in the simulator.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "commands/eq_band.h"
#include "commands/params.h"
#include "link/transaction.h"

namespace sonvela {

class Family;

// Every value of one band, each at its row's `at`: an EQ band's filter type (0..5), on/off state
// (1 off), frequency (whole Hz), Q index and gain byte; a crossover filter's frequency (whole Hz)
// and slope code.
inline constexpr std::size_t kMostBandRows = 5;
using BandValues = std::array<ParamValue, kMostBandRows>;

struct BandParam;

// What the rows of one band share.
struct BandFrame {
    const char* name;
    ParamLink link;
    // The band's rows, in the order of their `at`.
    std::span<const BandParam* const> rows;
    // How many bands of the frame channel ch has (rows 0 .. count - 1); 0 for a channel without.
    int16_t (*count)(const Family& fam, int16_t ch);
    // The one request of held values v for band `row` of channel ch.
    Request (*request)(const Family& fam, int16_t ch, int16_t row, const BandValues& v);
    // Held values v into the model of band `row` of channel ch: DevData and the image bytes.
    void (*store)(const Family& fam, int16_t ch, int16_t row, const BandValues& v);
    // Band `row` of channel `to` takes channel from's as the model holds it, image bytes and DevData
    // values as they are (the curves are computed from DevData); nothing is sent (the channel copy).
    void (*copy)(const Family& fam, int16_t from, int16_t to, int16_t row);
    // The number of the band's curve in the curve store (an EQ band's number, a filter's 0..5),
    // its recomputation with its channel's sum (returning the channel), and the recomputation
    // that keeps the channel's sum, on the family's curve layout (the channel copy where the
    // layout's copyKeepsGraph says so).
    int16_t (*curve)(const Family& fam, int16_t ch, int16_t row);
    int16_t (*recalc)(Shared& s, int16_t slot, int16_t curve);
    void (*recalcKept)(Shared& s, int16_t slot, const CurveLayout& l, int16_t curve);
};

struct BandParam {
    const char* name;
    const BandFrame* frame;
    std::size_t at;  // its place in BandValues and in the frame's rows
    // The byte scale a typed entry and a slider use; nullptr where the value is not such a byte.
    const ByteScale* scale;
    // The value of band `row` of channel ch in the model.
    ParamValue (*value)(const Family& fam, int16_t ch, int16_t row);
    // v held to its limits, as it is sent and kept.
    ParamValue (*held)(const Family& fam, int16_t ch, int16_t row, ParamValue v);
    // The value of a typed number (a list's item): the nearest the band shows, within the limits;
    // it reads the band's other values where the shown numbers depend on them (the Q on the filter
    // type, the slope on the steeper code an image may hold).
    ParamValue (*typed)(const Family& fam, int16_t ch, int16_t row, double x);
};

extern const BandFrame kEqBandFrame, kXoverFrame;
extern const BandParam kBandTypeParam, kBandBypassParam, kBandFreqParam, kBandQParam, kBandGainParam;
extern const BandParam kXoverFreqParam, kXoverSlopeParam;
// Both frames, EQ band first.
extern const std::array<const BandFrame*, 2> kBandFrames;

// The EQ gain scale: byte b = 0..60 for -15..+15 dB in 0.5 dB steps, slider step 61 - b; a typed
// gain snaps to the nearest half dB (a tie to the lower), the ends holding the rest.
inline constexpr ByteScale kEqGainScale{kEqGainLast, EqGainDb, EqGainText, EqGainStep, EqGainByte, SnapToScale<kEqGainLast, EqGainDb>};

// Channel ch's bands of frame f, and whether it has band `row`.
int16_t BandCount(const Family& fam, const BandFrame& f, int16_t ch);
bool HasBand(const Family& fam, const BandFrame& f, int16_t ch, int16_t row);
// Band `row` of channel ch as the model holds it, each value held to its row's limits.
BandValues BandValuesAt(const Family& fam, const BandFrame& f, int16_t ch, int16_t row);

// Band `row` of channel ch takes v, each value held: sent first in the frame's one request and
// stored in the model when the device took it. A band the channel lacks sends nothing; reaches no
// window and leaves the curves alone.
SendResult SetBandValues(const Family& fam, const BandFrame& f, int16_t ch, int16_t row, const BandValues& v);

// Band `row` of channel `to` takes channel from's as the model holds it (the frame's copy), when
// both channels have it; nothing is sent.
void CopyBand(const Family& fam, const BandFrame& f, int16_t from, int16_t to, int16_t row);

// Row p's value v goes out in its band's request, the band's other values as the model holds them;
// the model takes v only when the device took it, and then the band's curve is recomputed and told
// (RecalcBand). A band the channel lacks sends nothing.
SendResult SetBandParam(const Family& fam, const BandParam& p, int16_t ch, int16_t row, ParamValue v);

// Recomputes the curve of band `row` of channel ch with its channel's sum and tells the slot's
// editor ModelChange{Curve, ch}; returns ch.
int16_t RecalcBand(const Family& fam, const BandFrame& f, int16_t ch, int16_t row);

}  // namespace sonvela
