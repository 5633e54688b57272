#include "commands/keep_image.h"

#include <algorithm>
#include <array>
#include <string>

#include "commands/band_params.h"
#include "commands/delay.h"
#include "commands/device_wide.h"
#include "commands/eq_band.h"
#include "commands/family.h"
#include "commands/gain.h"
#include "commands/input_source.h"
#include "commands/output_senders.h"
#include "commands/params_dynamics.h"
#include "commands/polarity_mute.h"
#include "commands/routing.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

// Every band of every channel (its EQ bands, an output's crossover filters) held to its rows'
// limits in its own bytes: a band copied onto itself takes its held values.
void KeepBands(const Family& fam) {
    for (const BandFrame* f : kBandFrames) {
        for (const ChannelId ch : ChannelsOf(fam.L)) {
            for (int16_t row = 0; row < BandCount(fam, *f, ch); ++row) CopyBand(fam, *f, ch, ch, row);
        }
    }
}

// The input choices the family has (source, analog pair, digital receiver in working memory, or
// the receiver in the device data): outside their options they read as option 0.
void KeepInputs(const Family& fam) {
    const auto pick = [](uint8_t& v, uint8_t last) {
        if (v > last) v = 0;
    };
    if (fam.L.sourceByte != kNoByte) pick(fam.At(fam.L.sourceByte), 2);
    if (fam.L.analogModeByte != kNoByte) pick(fam.At(fam.L.analogModeByte), 1);
    if (fam.L.digitalModeByte != kNoByte) pick(fam.At(fam.L.digitalModeByte), 1);
    if (fam.L.digitalInputData != kNoByte) pick(fam.DataAt(fam.L.digitalInputData), 1);
}

// The line-output trigger (of a type with trigger settings) and standby mirroring, where the
// family has it, as 0 or 1.
void KeepTrigger(const Family& fam, const DeviceType& type) {
    if (!fam.L.inputTrigger && !type.TriggerSettings) return;
    StoreDeviceParam(fam, kLineOutParam, DeviceValue(fam, kLineOutParam));
    if (fam.L.inputTrigger) StoreDeviceParam(fam, kStbyMirrorParam, DeviceValue(fam, kStbyMirrorParam));
}

}  // namespace

void KeepImage(const Family& fam) {
    Shared& s = fam.S();
    const SlotId slot = fam.Slot();
    const auto channels = fam.L.channels;

    KeepBands(fam);

    uint8_t& drive = fam.At(fam.L.voltageByte);
    drive = SpeakerDriveShownByte(drive);

    SetDelayUnit(s, slot, fam.DataAt(fam.L.delayUnitData));
    for (const ChannelId ch : ChannelsOf(fam.L)) {
        // Each delay held to the channel's longest and to its fine steps.
        const int32_t o = Family::Entry(fam.L.delayOfs, ch);
        StoreDelay(s, slot, ch, DelayWhole(fam.At(o), fam.At(o + 1)), fam.At(o + 2));
    }
    for (const ChannelId ch : ChannelsOf(fam.L)) StoreGain(s, slot, ch, fam.At(fam.L.gainOfs, ch));
    // The input mixer's cells, each held to its scale.
    for (const ChannelId ch : ChannelsOf(fam.L)) {
        if (HasParam(fam, *kInputMixerBlock.rows[0], ch)) StoreParamBlock(fam, kInputMixerBlock, ch, BlockValuesAt(fam, kInputMixerBlock, ch));
    }
    const bool noiseOn = fam.L.noiseOnData != kNoByte && fam.DataAt(fam.L.noiseOnData) != 0;
    StoreNoiseGenerator(s, slot, {noiseOn, fam.DataAt(fam.L.noiseTypeData), fam.DataAt(fam.L.noiseLevelData)});
    KeepInputs(fam);

    for (const int16_t FamilyLayout::*flags : {&FamilyLayout::polarityByte, &FamilyLayout::muteByte}) {
        uint8_t& bits = fam.At(fam.L.*flags);
        bits = ChannelBits(channels, bits);
    }
    KeepTrigger(fam, TypeOf(s, slot));

    RecalcAllCurves(fam);

    // The link byte keeps only the bits the family has.
    StoreDeviceParam(fam, kChannelLinksParam, DeviceValue(fam, kChannelLinksParam));
    for (const ChannelId ch : ChannelsOf(fam.L)) s.Slot(slot).ChannelName[ch.Index()] = std::string(fam.L.chanNames[ch.Index()]);
}

}  // namespace sonvela
