#pragma once
// The editor's side of the routing rows (commands/routing.h): an output's routing choice or routing
// cells on its channel page, the input mixer's cells. Each block is bound to its controls by their
// form names (editor/binding.h), with one show, refresh, reading and send per kind of control. The
// shows put the slot's model on the editor and send nothing; the handlers read the control that
// fired into an edit, which the operation sets through the row and shows.

#include <cstdint>
#include <optional>

#include "editor/edit.h"
#include "link/transaction.h"
#include "shell/slot.h"

namespace sonvela {

class EditorFamily;
struct ParamBlock;
struct Shared;

// Channel ch's rows of block b on their controls and the block diagram's lines; nothing for a
// channel without the block. An output's controls are its channel page's.
void ShowRouting(const EditorFamily& fam, const ParamBlock& b, ChannelId ch);
// Output ch's routing, the block its family has, on the page's controls and its lines.
void ShowPageRouting(const EditorFamily& fam, ChannelId ch);
// What the refresh shows of every channel's routing: the block diagram's lines of every output,
// and every mixer cell whole.
void ShowRoutingDiagram(const EditorFamily& fam);
// Every mixer line of the block diagram from the image and the noise generator's switch.
void ShowMixerLines(const EditorFamily& fam);

// The edit output ch's routing control k makes as it stands (the choice k 0: its box; a cell k
// 0..3: its box and spinner); none for an input, a k its block lacks or without the window.
std::optional<ChannelEdit> OutputRoutingEdit(const EditorFamily& fam, ChannelId ch, int16_t k);
// The edit of mixer cell `idx` (4 * input + source): its level from SliderRoutIn(idx), its on bit
// from the image, switched where `toggle`; none outside the mixer or without the window.
std::optional<ChannelEdit> MixerCellEdit(const EditorFamily& fam, int16_t idx, bool toggle);
// A routing row's edit: sent, stored when the device took it, and shown. Nothing without an edit
// (NothingSent); Refused without the window.
SendResult SendRouting(const EditorFamily& fam, const std::optional<ChannelEdit>& e);

}  // namespace sonvela
