/*
 * Fills one channel with settings worked out from a seed, so that a copy test can tell source and
 * destination apart. The blocks, EQ bands and bypass bits go straight into image and device
 * through the caller's put. Delay, gain, polarity, mute and an output's voltage go through the
 * real senders, and the controls must be set before those run. The layout supplies the offsets, so
 * the same code serves both families.
 */
#pragma once
// Settings of a channel's own for the channel copy tests of either family: image bytes (written by
// `put` into the image and the device alike), DevData and the editor's controls, which the
// senders then write back into image and device.

#include <cstdint>
#include <functional>
#include <span>

#include "fired_controls.h"
#include "commands/delay.h"
#include "commands/family.h"
#include "commands/gain.h"
#include "commands/params.h"
#include "commands/sender_support.h"
#include "editor/delay_view.h"
#include "editor/output_senders_view.h"
#include "editor/param_views.h"
#include "shell/state.h"
#include "shell/tables.h"
#include "ui/ui.h"
#include "../shell/channel_numbers.h"

namespace sonvela::testing_support {

// Control writes as a refresh makes them: set by code, they raise no handler.
template <class Write>
void Quietly(Write write) {
    write();
}

// Holds references and a span only, so the layout, state, form and device record must outlive the
// call it is passed to.
struct CopySubject {
    const FamilyLayout& L;
    Shared& s;
    SlotId slot;
    ui::Form& form;
    // Must view the same bytes that put writes: the shared bypass bytes are read here, changed and
    // written back.
    std::span<const uint8_t> dsp;
    DevRec& dev;
    std::function<void(std::size_t, uint8_t)> put;
};

inline void MakeDistinctOf(const CopySubject& t, int16_t ch, uint8_t seed) {
    const bool output = ch >= t.L.firstOutput;
    const auto c = static_cast<std::size_t>(ch);
    const auto pos = [](std::span<const int16_t> table, std::size_t i) { return static_cast<std::size_t>(table[i]); };
    if (output) {
        // The remainder keeps a value below its limit: seed 60 gives 60, 11 and 20.
        constexpr uint8_t kLimMax[] = {150, 49, 40};
        for (std::size_t i = 0; i < 3; ++i) t.put(pos(t.L.limOfs, c) + i, static_cast<uint8_t>(seed % kLimMax[i]));
        for (std::size_t f = 0; f < 2; ++f) {
            // Two filters for each output, counted from the first one: channel 4 with first output
            // 2 gives 4 and 5.
            const auto k = 2 * (c - static_cast<std::size_t>(t.L.firstOutput)) + f;
            const auto x = pos(t.L.xoverOfs, k);
            t.put(x, 0);
            // The filters are 40 Hz apart; with the high byte 0, the seed must stay at 215 or less
            // for the second to fit.
            t.put(x + 1, static_cast<uint8_t>(seed + 40 * f));
            t.put(x + 2, static_cast<uint8_t>(1 + f));
        }
    } else {
        // The first byte switches the gate's bypass on; 0 to 5 fits the three others.
        for (std::size_t i = 0; i < 4; ++i) t.put(pos(t.L.inBase, c) + i, static_cast<uint8_t>(i == 0 ? 1 : seed % 6));
        constexpr uint8_t kCmpMax[] = {150, 30, 100, 29, 29, 24};
        for (std::size_t i = 0; i < 6; ++i) t.put(pos(t.L.cmpOfs, c) + i, static_cast<uint8_t>(seed % kCmpMax[i]));
    }
    const auto base = pos(t.L.eqBandBase, c);
    // The table holds the last index, not a count, hence the inclusive end.
    for (std::size_t k = 0; k <= pos(t.L.eqBandLast, c); ++k) {
        const auto o = pos(t.L.eqBandOfs, base + k);
        // Frequency 768 + seed + k, so neighbouring bands differ. Type and Q, at o and o + 3, stay
        // as they were.
        t.put(o + 1, 0x03);
        t.put(o + 2, static_cast<uint8_t>(seed + k));
        t.put(o + 4, static_cast<uint8_t>(20 + k));
    }
    // Bit 1 of the mask's low byte, the second band.
    t.put(pos(t.L.bandBypassOfs, c) + 1, 2);
    const auto dyn = static_cast<std::size_t>(t.L.dynBypassByte);
    // These bytes are shared by the channels, so the bit is added to what is there.
    t.put(dyn, static_cast<uint8_t>(t.dsp[dyn] | BitMask[c]));
    const auto eqByp = static_cast<std::size_t>(t.L.eqBypassByte);
    t.put(eqByp, static_cast<uint8_t>(t.dsp[eqByp] | BitMask[c]));

    Quietly([&] {
        t.form.Array<ui::UpDown>("UpDown2")[ch].SetValue(seed);
        t.form.Array<ui::UpDown>("UpDown1")[ch].SetValue(seed % 48);
        t.form.Array<ui::Slider>("Slider1")[ch].SetValue(seed % 145);
        t.form.Array<ui::CheckBox>("Check2")[ch].SetValue(1);
        // The voltage boxes are counted by output, not by channel.
        if (output) t.form.Array<ui::ComboBox>("ComboVoltage")[static_cast<int16_t>(ch - t.L.firstOutput)].SetListIndex(1);
    });
    EXPECT_TRUE(SendStripParam(t.s, t.slot, kDelayParam, Ch(ch)).Applied());
    EXPECT_TRUE(SendStripParam(t.s, t.slot, kGainParam, Ch(ch)).Applied());
    EXPECT_TRUE(SendStripParam(t.s, t.slot, kPolarityParam, Ch(ch)).Applied());
    if (output) {
        EXPECT_TRUE(SendStripParam(t.s, t.slot, kSpeakerDriveParam, Ch(ch)).Applied());
    }
    EXPECT_TRUE(SendStripValue(t.s, t.slot, kMuteParam, Ch(ch), 1).Applied());
}

}  // namespace sonvela::testing_support
