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

extern const ParamBlock kNoiseGateBlock, kCompressorBlock, kLimiterBlock;
extern const std::array<const ParamBlock*, 3> kDynamicsBlocks;

// A block is set as a whole by SetParamBlock and a row of it by SetParam (commands/params.h).

}  // namespace sonvela
