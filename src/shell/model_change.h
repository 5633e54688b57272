#pragma once
// The one way a change to a slot's model reaches that slot's editor. The code that changed the model
// (a setter's caller, a link, a channel copy, the refresh) tells what changed; the editor layer
// renders it on the slot's editor with the parameter's show. A slot whose editor was never made
// renders nothing.

#include <cstdint>

namespace sonvela {

struct Shared;

// The parameter that changed.
enum class ModelPart : uint8_t {
    Gain,
    // EQ (k: the band's row within the channel, for a band and its bypass)
    EqBand,
    EqBandBypass,
    EqChannelBypass,
    EqCursor,
};

struct ModelChange {
    ModelPart part;
    int16_t ch = 0;  // the channel, where the parameter has one
    int16_t k = 0;   // the parameter's index within the channel (band, knob, cell), where it has one
};

// Renders `change` on the editor of `slot` through the registry of its device type's family.
// Nothing without a registry, for a slot outside 0..32, or while the slot's editor was never made.
void TellEditor(Shared& s, int16_t slot, const ModelChange& change);

}  // namespace sonvela
