#pragma once
// Senders of the dynamics blocks of the current channel: the noise gate and the compressor of an
// input, the limiter of an output. Each works on CurDevice and CurChannel(CurDevice), reads the
// editor's controls, shows the value, writes the image bytes and sends the block's frame (nothing
// is sent while EditorBusy is -1, so the same call refreshes). Device type 3 goes to the 860R body.

#include <cstdint>

namespace sonvela {

struct Shared;

// Noise gate of an input: the bypass byte and all three value bytes are rebuilt and sent on every
// call; k (0 threshold, 1 release, 2 attack) names the column whose text and knob are refreshed.
void SendNoiseGate(Shared& s, int16_t k);
void SendNoiseGateStd(Shared& s, int16_t k);
void SendNoiseGate860R(Shared& s, int16_t k);

// Compressor of an input: the bypass switch, and parameter k 0..5 (threshold, ratio, knee, release,
// attack, make-up; any other k only sends the six bytes as they stand).
void SendCompressorOnOff(Shared& s);
void SendCompressorOnOffStd(Shared& s);
void SendCompressorOnOff860R(Shared& s);
void SendCompressor(Shared& s, int16_t k);
void SendCompressorStd(Shared& s, int16_t k);
void SendCompressor860R(Shared& s, int16_t k);

// Limiter of an output: the bypass switch, and its three parameters together.
void SendLimiterBypass(Shared& s);
void SendLimiterBypassStd(Shared& s);
void SendLimiterBypass860R(Shared& s);
void SendLimiter(Shared& s);
void SendLimiterStd(Shared& s);
void SendLimiter860R(Shared& s);

}  // namespace sonvela
