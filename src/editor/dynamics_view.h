#pragma once
// The editor's side of the dynamics blocks (their rows in commands/params_dynamics.h, encodings in
// commands/dynamics.h). Each row is bound to its control in the shape of editor/binding.h: a
// block's switch to its bypass box (CheckNGByp, CheckCmp, CheckLimByp) with the frame it disables,
// a value to its column (thumb, hidden slider, box: one element of the block's arrays on whatever
// channel the page shows), shown through the row's value and scale.

#include <cstdint>

#include "commands/params.h"
#include "link/transaction.h"
#include "shell/slot.h"

namespace sonvela {

class EditorFamily;
struct ChannelParam;
struct ChannelEdit;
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

// The edit channel ch's control of dynamics row `row` makes as it stands after its event (the page
// shows channel ch): a column's byte from its slider's step, a switch's tick. Value 0 without the
// window or the block on the channel.
ChannelEdit DynamicsEditOf(const EditorFamily& fam, const ChannelParam& row, ChannelId ch);

// An edit of a dynamics row (a block's switch or one of its values) on the edit's channel, both
// families: the noise gate and the limiter go whole, the edited row's value among the model's; a
// compressor row goes alone. Shown after: the switch look where the block shows it, the column
// edited (the limiter: its three). Nothing for a channel without the block, Refused without the
// window.
SendResult SendDynamics(const EditorFamily& fam, const ChannelEdit& e);
// Block b of channel ch taking `values` whole (each held by its row), shown as SendDynamics shows an
// edit of `row` (nullptr: the noise gate's switch look alone).
SendResult SendDynamicsBlock(const EditorFamily& fam, const ParamBlock& b, ChannelId ch, const BlockValues& values,
                             const ChannelParam* row);
// What SendDynamics shows after an edit of `row` on channel ch, alone.
void ShowDynamicsRow(const EditorFamily& fam, const ChannelParam& row, ChannelId ch);

}  // namespace sonvela
