#pragma once
// The slot's model after its image was replaced (a read, a preset, a recall): the image decoded into
// DevData and every byte held to its range, so that the image holds what an editor shows. Nothing is
// sent and no window is reached; one body for both families.

namespace sonvela {

class Family;

// Decodes the image of the family's slot into DevData (channel flags, EQ bands and their bypass,
// crossover filters, delay unit, noise generator, channel links), holds every byte to its range
// (delays, gains, speaker drive, mixer cells, input choices, trigger), rebuilds the polarity and
// mute bytes from their flags, recomputes every curve and sets the channel names.
void KeepImage(const Family& fam);

}  // namespace sonvela
