#pragma once
// The dynamics blocks as parameter rows (ChannelParam, commands/params.h): the noise gate and the
// compressor of an input, the limiter of an output. A block is one request frame that carries its
// switch and all its values, so each row's request is the block's frame with the value given in
// its place and the block's other values as the model holds them; StoreParam and SetParam serve
// these rows as they serve the strip's. A link or a whole page sends a block at once
// (SetParamBlock). The encodings the scales read are in commands/dynamics.h.
//
// A value row keeps the image byte (its value: the byte as the image holds it; held: 0..last) and
// carries its scale (a list's number is its entry's; the knee's snapping takes a half to the even
// neighbour); a switch row keeps 1 for bypassed. Their model part is the channel page: the controls that show them
// belong to the page's channel.
//
// A dynamics parameter is added as a row here (in its block's frame order), its control's row in
// the editor (editor/dynamics_view.cpp, editor/value_rows.cpp) and its byte in the simulator.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "commands/params.h"
#include "link/transaction.h"

namespace sonvela {

class Family;

// The rows of the noise gate (switch, threshold, release, attack), the compressor (switch,
// threshold, ratio, knee, release, attack, make-up) and the limiter (switch, threshold, release,
// attack).
extern const ChannelParam kNgBypassParam, kNgThresholdParam, kNgReleaseParam, kNgAttackParam;
extern const ChannelParam kCmpBypassParam, kCmpThresholdParam, kCmpRatioParam, kCmpKneeParam, kCmpReleaseParam,
    kCmpAttackParam, kCmpMakeUpParam;
extern const ChannelParam kLimBypassParam, kLimThresholdParam, kLimReleaseParam, kLimAttackParam;

// The most rows a block has.
inline constexpr std::size_t kMaxBlockRows = 7;
// A block's values in the order of its rows (the first rows.size() count).
using BlockValues = std::array<ParamValue, kMaxBlockRows>;

struct ParamBlock {
    const char* name;
    // Its switch first, then its values in the frame's order.
    std::span<const ChannelParam* const> rows;
    // The frame of channel ch carrying `values` (each held by its row).
    Request (*request)(const Family& fam, ChannelId ch, const BlockValues& values);
};

extern const ParamBlock kNoiseGateBlock, kCompressorBlock, kLimiterBlock;
extern const std::array<const ParamBlock*, 3> kDynamicsBlocks;

// Channel ch's values of block b as the model holds them, each held by its row.
BlockValues BlockValuesAt(const Family& fam, const ParamBlock& b, ChannelId ch);

// The request of row I of block B: the block's frame with v in its place and the other values as
// the model holds them.
template <const ParamBlock& B, std::size_t I>
Request BlockRowRequest(const Family& fam, ChannelId ch, ParamValue v) {
    BlockValues values = BlockValuesAt(fam, B, ch);
    values[I] = v;
    return B.request(fam, ch, values);
}
// Channel ch takes `values` in the model, each held by its row; nothing is sent. Nothing for a
// channel without the block.
void StoreParamBlock(const Family& fam, const ParamBlock& b, ChannelId ch, const BlockValues& values);
// The block's one frame of `values` (each held) goes out; the model takes them all only when the
// device took it. A channel without the block sends nothing. Reaches no window.
SendResult SetParamBlock(const Family& fam, const ParamBlock& b, ChannelId ch, const BlockValues& values);

}  // namespace sonvela
