#pragma once
// The one way a change to a slot's model reaches that slot's editor. The code that changed the model
// (a setter's caller, a link, a channel copy, the refresh) tells what changed; the editor layer
// renders it on the slot's editor with the parameter's show. A slot whose editor was never made
// renders nothing.

#include <cstdint>

#include "shell/slot.h"

namespace sonvela {

struct Shared;

// The parameter that changed.
enum class ModelPart : uint8_t {
    StripParam,       // one channel-strip parameter of channel ch, stored by a link or a copy: `row` says which
    EqCursor,         // the EQ cursor switch of the page shown
    InputMixer,       // the input mixer's cells of input ch
    Curve,            // the stored response curve of channel ch (drawn when ch is the channel on view)
    // Many at once.
    ChannelPage,      // every block of the channel page on view
    ChannelSettings,  // what a channel copy stored on channel ch: delay, gain, polarity, mute, an output's speaker drive
};

struct ModelChange {
    ModelPart part;
    ChannelId ch = kAllChannels[0];  // the channel, where the parameter has one
    // StripParam: the parameter's place among the strip's rows (kStripParams, commands/params.h),
    // so that a new row needs no part of its own here.
    uint8_t row = 0;
};

// Renders `change` on the editor of `slot` through the registry of its device type's family.
// Nothing without a registry or while the slot's editor was never made.
void TellEditor(Shared& s, SlotId slot, const ModelChange& change);
// True while the editor of `slot` (of its device type's family) is loaded; false without a
// registry or while its editor was never made.
bool EditorLoaded(const Shared& s, SlotId slot);

}  // namespace sonvela
