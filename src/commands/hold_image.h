#pragma once
// A whole image and the model. A device read keeps every byte as the device gave it: the refresh
// only reads the image (TakeImage), and every show holds what it reads. A file's working memory (a
// preset, a project's stored program) is held to its rows' ranges before it goes to the device
// (HoldWorkingMemory), so the device, the image, the screen and a save right after agree. Nothing is
// sent and no window is reached; one body for both families.

#include <span>

#include "shell/slot.h"

namespace sonvela {

class Family;
struct Shared;

// Every working-memory byte a row describes, held to that row's range in its own bytes, each to the
// row's nearest legal value: the EQ bands and crossover filters, every strip row of every channel (delays, gains, polarity and mute, whose bytes lose the
// bits past the family's channels, the speaker drive), the dynamics blocks, an output's routing, the
// input choices the family keeps there, the line output where the family or type has it and the
// link byte to the family's link bits. Bytes no row describes stay as they are: the spare bytes, the
// program name and number, the bits of a band-bypass mask past the channel's bands and of the
// channel EQ and dynamics bypass bytes past the family's channels. The
// device data and the editor state are not touched.
void HoldWorkingMemory(const Family& fam);

// The same on a stored program's bytes (`dsp`, the family's working-memory layout) of `slot`'s
// family and type.
void HoldWorkingMemory(Shared& s, SlotId slot, std::span<uint8_t> dsp);

// The slot's model after its image was replaced (a read, a preset, a recall): every curve
// recomputed from the values held as they are read, and the channel names set. The image is only
// read.
void TakeImage(const Family& fam);

}  // namespace sonvela
