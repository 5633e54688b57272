#pragma once
// The parameters of an EQ band and of a crossover filter, one row each, addressed by channel and
// band: an EQ band by its row on the channel (0 .. the channel's last band: the control index less
// the page's first, commands/eq_band.h), a crossover filter by k (0 high-pass, 1 low-pass) of an
// output.
//
// One request frame carries every value of a band (CmdSetEqBand: filter type, on/off state,
// frequency, Q and gain; CmdSetXover: frequency and slope code), so the rows of a band share its
// BandFrame: which bands a channel has, where a band's bytes begin, the request of all the band's
// values, the band's curve and its link group. A row holds its value's place among the band's bytes
// (read and written there by its shape: the image is the value's one home), its value in its unit
// (what the curves and the editors' readouts take), how a value is held to its limits, what a typed
// number (or list item) snaps to, the text its control shows and the value of a typed text, and its
// byte scale where it has one. A band's store and copy are each one loop over its rows, and its
// curve takes their units.
// The setter of a row and of a band, the links of a band (LinkBand, linking/links_copy.cpp), the
// channel copy's bands and the editors' shows of a band (editor/band_views.cpp) are each one body
// over these rows; SetEqBand and SetXover call it.
//
// A parameter of a band is added as a row here (in its frame's rows and request), its control's
// binding in the editor's table of its frame (BandBindings, editor/band_views.cpp) and its bytes in
// the simulator.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commands/eq_encoding.h"
#include "commands/params.h"
#include "curves/curve_store.h"
#include "curves/response.h"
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
    int16_t (*count)(const Family& fam, ChannelId ch);
    // The image position of the first byte of band `row` of channel ch.
    int32_t (*first)(const Family& fam, ChannelId ch, int16_t row);
    // The one request of held values v for band `row` of channel ch.
    Request (*request)(const Family& fam, ChannelId ch, int16_t row, const BandValues& v);
    // What a store of the band keeps beside its rows' bytes; nullptr for nothing.
    void (*stored)(const Family& fam, ChannelId ch, int16_t row);
    // Marks the band's curve stale in the curve store (with its channel's sum): every write of its
    // bytes does, and it is computed from the model when next read.
    void (*stale)(const Family& fam, ChannelId ch, int16_t row);
};

// How a band value sits in the image.
enum class BandBytes : uint8_t {
    Byte,     // one byte at `plus` from the band's first
    Word,     // two bytes from `plus`, big-endian (a frequency in whole Hz)
    MaskBit,  // bit `row` of the channel's 16-bit big-endian mask at its entry of `mask` (an EQ
              // band's on/off state, 1 off)
};
struct BandPlace {
    BandBytes shape;
    int16_t plus = 0;
    std::span<const int16_t> FamilyLayout::*mask = nullptr;
};

struct BandParam {
    const char* name;
    const BandFrame* frame;
    std::size_t at;  // its place in BandValues and in the frame's rows
    // The byte scale a typed entry and a slider use; nullptr where the value is not such a byte.
    const ByteScale* scale;
    // Where its value sits: its image byte(s), the one home.
    BandPlace place;
    // The value in its unit, from the band's held values: Hz, dB (0 while the band is off), the Q
    // number (on the band's filter type), the filter type's index, 1 off, the slope code.
    double (*unit)(const BandValues& v);
    // v held to its limits, as it is sent and kept.
    ParamValue (*held)(const Family& fam, ChannelId ch, int16_t row, ParamValue v);
    // The value of a typed number (a list's item): the nearest the band shows, within the limits;
    // it reads the band's other values where the shown numbers depend on them (the Q on the filter
    // type, the slope on the steeper code an image may hold).
    ParamValue (*typed)(const Family& fam, ChannelId ch, int16_t row, double x);
    // What its control shows of the band's values v as they read held: the frequency in whole
    // Hz, the gain in dB and the Q (on v's filter type) in the locale's form, the filter type's
    // name, the slope's list item. nullptr for the on/off state, which "Byp" shows by its colour.
    std::string (*text)(const Shared& s, const BandValues& v);
    // The value of a person's text, through `typed`; nullopt where the text is no number. nullptr
    // where no text is typed back (the gain's box reads through its byte scale, as a strip row's).
    std::optional<ParamValue> (*ofText)(const Family& fam, ChannelId ch, int16_t row, std::string_view text);
};

extern const BandFrame kEqBandFrame, kXoverFrame;
extern const BandParam kBandTypeParam, kBandBypassParam, kBandFreqParam, kBandQParam, kBandGainParam;
extern const BandParam kXoverFreqParam, kXoverSlopeParam;
// Both frames, EQ band first.
extern const std::array<const BandFrame*, 2> kBandFrames;

// The EQ gain scale: byte b = 0..60 for -15..+15 dB in 0.5 dB steps, slider step 61 - b; a typed
// gain snaps to the nearest half dB (a tie to the lower), the ends holding the rest.
inline constexpr ByteScale kEqGainScale{kEqGainLast, EqGainDb, EqGainText, EqGainStep, EqGainByte, SnapToScale<kEqGainLast, EqGainDb>};

// Row p's value of band `row` of channel ch in the model, read at its place and held to the row's
// limits (the image keeps its bytes); and v, held, written there, the band's curve marked stale.
ParamValue BandValueOf(const Family& fam, const BandParam& p, ChannelId ch, int16_t row);
void PutBandValue(const Family& fam, const BandParam& p, ChannelId ch, int16_t row, ParamValue v);

// Channel ch's bands of frame f, and whether it has band `row`.
int16_t BandCount(const Family& fam, const BandFrame& f, ChannelId ch);
bool HasBand(const Family& fam, const BandFrame& f, ChannelId ch, int16_t row);
// Band `row` of channel ch as the model holds it, each value held to its row's limits: what the
// band's controls show and its curve takes.
BandValues BandValuesAt(const Family& fam, const BandFrame& f, ChannelId ch, int16_t row);

// Row p's text (p.text) of value v in a band of values `band`; "" for a row without a text.
std::string BandText(const Shared& s, const BandParam& p, const BandValues& band, ParamValue v);
// The texts of row p's values 0 .. last: a list's items.
std::vector<std::string> BandTexts(const Shared& s, const BandParam& p, ParamValue last);

// Band `row` of channel ch takes v, each value held: sent first in the frame's one request and
// stored in the model when the device took it. A band the channel lacks sends nothing; reaches no
// window. Its curve is marked stale by the store, as by every write of band bytes.
SendResult SetBandValues(const Family& fam, const BandFrame& f, ChannelId ch, int16_t row, const BandValues& v);
// The same kept in the model without a send (the setter's store).
void StoreBandValues(const Family& fam, const BandFrame& f, ChannelId ch, int16_t row, const BandValues& v);

// Band `row` of channel `to` takes channel from's as the model holds it, row by row, when both
// channels have it; nothing is sent (the channel copy). An EQ band's on/off bit travels with the
// channel's whole mask, which the channel copy takes first.
void CopyBand(const Family& fam, const BandFrame& f, ChannelId from, ChannelId to, int16_t row);

// Row p's value v goes out in its band's request, the band's other values as the model holds them;
// the model takes v only when the device took it. A band the channel lacks sends nothing.
SendResult SetBandParam(const Family& fam, const BandParam& p, ChannelId ch, int16_t row, ParamValue v);

// Filter k of output ch: the frequency (kept within 20..20000 Hz, whole Hz) and slope code (at most
// 12), sent first with CmdSetXover through the filter's rows, then its three image bytes when the
// device took it; nothing for a channel that is no output or k outside 0..1.
SendResult SetXover(Shared& s, SlotId slot, ChannelId ch, int16_t k, double hz, uint8_t slope);


// EQ band b's number across the slot (EqBandBase(ch) + row): what the curves are kept by.
int16_t EqBandNumber(const FamilyLayout& l, const BandRef& b);
// EQ band number `band` as its channel and row; nullopt for a band the layout lacks. A caller that
// has the channel already takes the row from its page (EqBandOfIndex) instead of this search.
std::optional<BandRef> EqBandRow(const FamilyLayout& l, int16_t band);
// Row p's value of EQ band number `band` in its unit (p.unit); 0 for a band the layout lacks.
double EqBandUnit(const Family& fam, const BandParam& p, int16_t band);

// What the curves take of a band, from its rows' units: EQ band number `band` (flat for one the
// layout lacks); the same with frequency hz and gain db in place of the model's (a band marker on its
// way); crossover filter `filter` (0..5: 2 x output + 0 high-pass, + 1 low-pass).
BandShape EqBandShape(const Family& fam, int16_t band);
BandShape EqBandShapeAt(const Family& fam, int16_t band, double hz, double db);
XoverShape XoverShapeOf(const Family& fam, int16_t filter);
// The model's curves for the curve store: a stale curve's shape read through the rows.
extern const CurveSource kModelCurves;
// Every curve of the family's slot marked stale (a whole image arrived); nothing is told.
void MarkCurvesStale(const Family& fam);
// EQ band number `band`'s and crossover filter k's curves marked stale: a marker's preview in their
// place is dropped, and the model's is computed when next read.
void RenewBandCurve(const Family& fam, int16_t band);
void RenewXoverCurve(const Family& fam, int16_t k);

}  // namespace sonvela
