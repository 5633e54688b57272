#pragma once
// The channel's parameters, one row each: where a channel's value sits in the model (its place
// and shape in the family's layout), how a value is held to its scale, the frame that carries it,
// the model part the editor is told, which link group moves it and whether the channel copy takes
// it. A row is data alone but its limits (held): its value and store are those of its place's
// shape, and its request the strip's one body (its code) or its block's frame. The store and the
// setter, the links (linking/links_mirror.cpp), the channel copy's settings and the editors'
// rendering of a ModelChange (editor/param_views.cpp) are each one body over these rows.
//
// A parameter of the strip is added as a row in params.cpp (told to the editor as
// ModelPart::StripParam with its place in kStripParams), its binding in the editor's table
// (editor/param_views.cpp) and its command in the simulator (docs/architecture.md lists them all). The dynamics blocks' rows are in
// commands/params_dynamics.h, the routing's in commands/routing.h.
//
// An EQ band's and a crossover filter's values are rows addressed by channel and band beside these
// (BandParam, commands/band_params.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "commands/byte_scale.h"
#include "link/transaction.h"
#include "shell/device_types.h"
#include "shell/model_change.h"
#include "shell/snap.h"

namespace sonvela {

class Family;

// A channel's value (ParamValue, commands/byte_scale.h) as a row holds it: gain the byte; delay the
// whole milliseconds times 256 plus the fine steps; polarity and mute the flag (1 on, the channel's
// bit of the family's polarity or mute byte); speaker drive the output's drive item.

// Which link group moves a parameter: the edited channel's own (inputs or outputs), only the
// outputs' group, or none (a channel's routing stays its own).
enum class ParamLink : uint8_t { ChannelGroup, OutputGroup, None };

// How a row's value sits at its place in the family's layout; one value and one store body each
// serves every row of a shape, and one request body every strip row.
enum class ParamShape : uint8_t {
    ChannelByte,  // a byte per channel, at the channel's entry of a position table plus `plus` (gain,
                  // a dynamics block's values)
    DelayBytes,   // three bytes per channel from the channel's entry: whole ms high, low, fine steps
    ChannelBit,   // the channel's bit of one byte, the bits past the family's channels cleared as it is
                  // written (polarity, mute); the device takes the flag 0 or 1
    DriveField,   // two bits per output of one byte (the speaker drive); the device takes the byte
    SwitchByte,   // a byte per channel as ChannelByte, read as a switch: any but 0 is on (the gate's)
    SwitchBit,    // the channel's bit of one byte, its other bits as they are (the compressor's and
                  // the limiter's switches)
    OutputByte,   // a byte per output, at the output's entry of a position table (by its place among
                  // the outputs) plus `plus` (an output's routing)
    DataByte,     // a byte per channel of the device data, at `byte` + `stride` x the channel's
                  // number + `plus` (the input mixer's cells)
};

// Where a row's value sits: a per-channel position table of the layout (ChannelByte, DelayBytes,
// SwitchByte, OutputByte) or one byte of it (the bit shapes, DriveField; DataByte's first byte in
// the device data). A family whose layout leaves the place empty (no table, kNoByte) has no such
// parameter: nothing is sent or stored there.
struct ParamPlace {
    ParamShape shape;
    std::span<const int16_t> FamilyLayout::*table = nullptr;
    int16_t FamilyLayout::*byte = nullptr;
    const char* named = nullptr;  // the byte by its name among the family's place bytes, where
                                  // `byte` names no field (FamilyLayout::placeBytes)
    int16_t plus = 0;    // the byte's distance from the channel's entry
    int16_t stride = 0;  // DataByte: the bytes of one channel
};

// What a strip row's frame names besides its value: the channel in p1, or nothing (a value of the
// whole device, as the one drive byte of every output).
enum class ParamFrame : uint8_t { Channel, Device };

struct ParamBlock;

struct ChannelParam {
    const char* name;
    ModelPart part;  // what the editor is told of a change (StripParam for the strip's rows: ChangeOf)
    ParamLink link;
    bool copied;       // the channel copy takes it onto the destination
    bool outputsOnly;  // only the outputs have it
    // The byte scale a typed entry and a slider use; nullptr where the value is not one byte.
    const ByteScale* scale;
    // v held to channel ch's limits, as it is sent and kept.
    ParamValue (*held)(const Family& fam, ChannelId ch, ParamValue v);
    bool inputsOnly = false;  // only the inputs have it (the noise gate, the compressor)
    // The families that have it, by their layout's features; nullptr: every family.
    bool (*inFamily)(const FamilyLayout& L) = nullptr;
    // Its wire: the block whose one frame carries it with the block's other values (the dynamics,
    // the routing), or, for a strip row (no block), the command code and what its frame names
    // besides the value (whose bytes, the shape's, end at p8).
    const ParamBlock* block = nullptr;
    uint8_t code = 0;
    ParamFrame frame = ParamFrame::Channel;
    // Where its value sits in the model, and so how it is read and written.
    ParamPlace place;
};

// Channel ch's value of row p as the model holds it (at its place: the image or the device data).
ParamValue ValueOf(const Family& fam, const ChannelParam& p, ChannelId ch);
// The same held to the row's limits: what a show puts on the controls, the image keeping its bytes.
ParamValue HeldValueOf(const Family& fam, const ChannelParam& p, ChannelId ch);
// Held value v at row p's place for channel ch; unchecked (StoreParam checks and holds).
void PutValue(const Family& fam, const ChannelParam& p, ChannelId ch, ParamValue v);
// The request of row p's held value v for channel ch: a strip row's code with the channel in p1
// (unless its frame is the device's) and the value's bytes at the tail; a block's row the block's
// frame with v in the row's place and the block's other values as the model holds them.
Request RequestOf(const Family& fam, const ChannelParam& p, ChannelId ch, ParamValue v);

extern const ChannelParam kDelayParam, kGainParam, kPolarityParam, kSpeakerDriveParam, kMuteParam;
// The strip's rows, in the order the channel copy stores them and the editor shows them (a row
// needs no name here: the editor binds it by its name, StripRowNamed).
extern const std::span<const ChannelParam* const> kStripParams;
// The strip row named `name`; throws std::out_of_range for a name no row has.
const ChannelParam& StripRowNamed(std::string_view name);

// The change the editor is told when row p of channel ch changed: the row's part, with the row's
// place for a strip row.
ModelChange ChangeOf(const ChannelParam& p, ChannelId ch);
// The strip row a change names; nullptr for a change of another part or a place no row has.
const ChannelParam* StripRowOf(const ModelChange& change);
// True where channel ch of the family has row p's parameter (of the kind and family its row names,
// at a place the family's layout has).
bool HasParam(const Family& fam, const ChannelParam& p, ChannelId ch);
// The same from the family's layout alone, for what is built before any device is read (a window's
// controls).
bool HasParam(const FamilyLayout& L, const ChannelParam& p, ChannelId ch);

// Channel ch takes v, held to its scale, in the model; nothing is sent. Nothing for a channel
// without the parameter.
void StoreParam(const Family& fam, const ChannelParam& p, ChannelId ch, ParamValue v);
// Row p's request of v (held) for channel ch goes out; the model takes v only when the device took
// it. A channel without the parameter sends nothing; a channel outside the family's tables throws
// before anything is sent. Reaches no window.
SendResult SetParam(const Family& fam, const ChannelParam& p, ChannelId ch, ParamValue v);

// A block: rows whose values travel in one request frame (a dynamics block, a line of routing
// cells).
inline constexpr std::size_t kMaxBlockRows = 7;
// A block's values in the order of its rows (the first rows.size() count).
using BlockValues = std::array<ParamValue, kMaxBlockRows>;

struct ParamBlock {
    const char* name;
    // Its switch first (a dynamics block), then its values in the frame's order.
    std::span<const ChannelParam* const> rows;
    // The frame of channel ch carrying `values` (each held by its row).
    Request (*request)(const Family& fam, ChannelId ch, const BlockValues& values);
};

// Channel ch's values of block b as the model holds them, each held by its row.
BlockValues BlockValuesAt(const Family& fam, const ParamBlock& b, ChannelId ch);
// Channel ch takes `values` in the model, each held by its row; nothing is sent. Nothing for a
// channel without the block.
void StoreParamBlock(const Family& fam, const ParamBlock& b, ChannelId ch, const BlockValues& values);
// The block's one frame of `values` (each held) goes out; the model takes them all only when the
// device took it. A channel without the block sends nothing. Reaches no window.
SendResult SetParamBlock(const Family& fam, const ParamBlock& b, ChannelId ch, const BlockValues& values);

// The delay value of w whole ms and f fine steps (w held to 0..0xFFFF, f to 0..kDelayFineSteps).
ParamValue DelayValue(int32_t w, int32_t f);

}  // namespace sonvela
