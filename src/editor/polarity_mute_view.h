#pragma once
// The editor's side of polarity and mute (encodings and setters in commands/polarity_mute.h): the
// polarity boxes PolarityChecks and the mute buttons ImgMute.

#include <cstdint>

#include "link/transaction.h"
#include "shell/slot.h"

namespace sonvela {

class EditorFamily;
struct Shared;

// PolarityChecks(ch) and its colour from the stored flag (a greyed box that counts as inverted stays so).
void ShowPolarity(const EditorFamily& fam, ChannelId ch);
// The editor's polarity of channel ch from PolarityChecks(ch) (any state but clear is inverted).
SendResult SendPolarity(Shared& s, SlotId slot, ChannelId ch);

// The mute button ImgMute(ch) from the stored flag.
void ShowMute(const EditorFamily& fam, ChannelId ch);
// Channel ch muted (or not) through SetMute, then its button shown.
SendResult SendMute(Shared& s, SlotId slot, ChannelId ch, bool muted);

}  // namespace sonvela
