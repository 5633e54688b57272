#pragma once
// Senders of the dynamics blocks of the current channel: the noise gate and the compressor of an
// input, the limiter of an output. Each works on `slot` and CurChannel(slot), reads the
// editor's controls, shows the value, writes the image bytes and sends the block's frame (nothing
// is sent while EditorBusy is -1, so the same call refreshes). Device type 3 goes to the 860R body.

#include <cstdint>

#include "link/transaction.h"

namespace sonvela {

// Noise gate of an input: the bypass byte and all three value bytes are rebuilt and sent on every
// call; k (0 threshold, 1 release, 2 attack) names the column whose text and knob are refreshed.
SendResult SendNoiseGate(Shared& s, int16_t slot, int16_t k);
SendResult SendNoiseGateStd(Shared& s, int16_t slot, int16_t k);
SendResult SendNoiseGate860R(Shared& s, int16_t slot, int16_t k);

// Compressor of an input: the bypass switch, and parameter k 0..5 (threshold, ratio, knee, release,
// attack, make-up; any other k only sends the six bytes as they stand).
SendResult SendCompressorOnOff(Shared& s, int16_t slot);
SendResult SendCompressorOnOffStd(Shared& s, int16_t slot);
SendResult SendCompressorOnOff860R(Shared& s, int16_t slot);
SendResult SendCompressor(Shared& s, int16_t slot, int16_t k);
SendResult SendCompressorStd(Shared& s, int16_t slot, int16_t k);
SendResult SendCompressor860R(Shared& s, int16_t slot, int16_t k);

// Limiter of an output: the bypass switch, and its three parameters together.
SendResult SendLimiterBypass(Shared& s, int16_t slot);
SendResult SendLimiterBypassStd(Shared& s, int16_t slot);
SendResult SendLimiterBypass860R(Shared& s, int16_t slot);
SendResult SendLimiter(Shared& s, int16_t slot);
SendResult SendLimiterStd(Shared& s, int16_t slot);
SendResult SendLimiter860R(Shared& s, int16_t slot);

}  // namespace sonvela
