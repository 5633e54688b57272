#pragma once
// The slot's model after its image was replaced (a read, a preset, a recall): the bytes below held to
// their ranges, so that the image holds what an editor shows, and the curves computed from it (the
// dynamics and an output's routing are read held, and held where a channel page keeps them,
// KeepChannelPage). Nothing is sent and no window is reached; one body for both families.

namespace sonvela {

class Family;

// Holds the EQ bands and the crossover filters of the family's slot to their rows' limits, every
// strip row of every channel through its row's store (delays, gains, polarity and mute, whose bytes
// lose the bits past the family's channels, speaker drive), holds every other byte to its range
// (delay unit, mixer cells, input choices, noise generator, trigger, the link byte to the family's
// link bits; the channel EQ and dynamics bypass bits are read where they are), recomputes every
// curve and sets the channel names. The LED mode, sleep and standby
// bytes stay as the device sent them: their rows hold them as they are read.
void KeepImage(const Family& fam);

}  // namespace sonvela
