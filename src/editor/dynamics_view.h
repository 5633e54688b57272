#pragma once
// The editor's side of the dynamics blocks (their rows in commands/params_dynamics.h, encodings in
// commands/dynamics.h): the control of each row, the bypass boxes CheckNGByp, CheckCmp,
// CheckLimByp with their frames and each block's sliders, texts and knobs, shown through the
// row's value and scale.

#include <cstdint>

#include "link/transaction.h"
#include "shell/slot.h"

namespace sonvela {

class EditorFamily;
struct ChannelParam;
struct ParamBlock;
struct Shared;
struct ValueFamily;

// Shows of channel ch on the slot's editor (nothing without one): the noise gate's bypass look and
// column k (0..2; other k no column); the compressor's bypass look (DynFlag) and column k;
// the limiter's bypass look and its three columns.
void ShowNoiseGate(const EditorFamily& fam, ChannelId ch, int16_t k);
void ShowCompressorBypass(const EditorFamily& fam, ChannelId ch);
void ShowCompressor(const EditorFamily& fam, ChannelId ch, int16_t k);
void ShowLimiterBypass(const EditorFamily& fam, ChannelId ch);
void ShowLimiter(const EditorFamily& fam, ChannelId ch);
// Block b's switch box and hidden sliders take channel ch's values (raising nothing), for the page
// to show them.
void PutDynamicsControls(const EditorFamily& fam, const ParamBlock& b, ChannelId ch);
// The row that control `index` of a dynamics value family shows; nullptr where there is none.
const ChannelParam* DynamicsRowOf(const ValueFamily& family, int16_t index);

// The editor's operations on the channel its page shows (its CurChannel), both families: read the
// controls, set, show.
// The noise gate: the bypass and all three value bytes go on every call; k names the column shown.
SendResult SendNoiseGate(Shared& s, SlotId slot, int16_t k);
SendResult SendCompressorOnOff(Shared& s, SlotId slot);
SendResult SendCompressor(Shared& s, SlotId slot, int16_t k);
SendResult SendLimiterBypass(Shared& s, SlotId slot);
SendResult SendLimiter(Shared& s, SlotId slot);

}  // namespace sonvela
