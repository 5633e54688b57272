#include "commands/keep_image.h"

#include <algorithm>
#include <array>
#include <string>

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
#include "curves/curves.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

uint8_t Bit(uint32_t value, size_t bit) { return (value >> bit) & 1U; }

// A 16-bit big-endian frequency held to its range by `clamp` and written back.
template <class Clamp>
int32_t FrequencyAt(const Family& fam, int32_t at, Clamp clamp) {
    uint8_t& hi = fam.At(at);
    uint8_t& lo = fam.At(at + 1);
    const auto hz = static_cast<int32_t>(clamp(hi * 256 + lo));
    hi = static_cast<uint8_t>(hz >> 8);
    lo = static_cast<uint8_t>(hz & 0xFF);
    return hz;
}

void DecodeBandBypass(const Family& fam, DevRec& d) {
    for (int16_t ch = 0; ch < fam.L.channels; ++ch) {
        const uint32_t mask = fam.At(fam.L.bandBypassOfs, ch) * 256U + fam.At(fam.L.bandBypassOfs, ch, 1);
        const auto base = static_cast<size_t>(Family::Entry(fam.L.eqBandBase, ch));
        const auto last = static_cast<size_t>(Family::Entry(fam.L.eqBandLast, ch));
        for (size_t k = 0; k <= last; ++k) d.EqBandBypass.at(base + k) = Bit(mask, k);
    }
}

void DecodeBands(const Family& fam, DevRec& d) {
    for (size_t band = 0; band < fam.L.eqBandOfs.size(); ++band) {
        const int32_t p = fam.L.eqBandOfs[band];
        uint8_t& type = fam.At(p);
        type = static_cast<uint8_t>(EqFilterType(type));
        d.EqType.at(band) = type;
        d.EqFreq.at(band) = FrequencyAt(fam, p + 1, EqClampHz);
        uint8_t& q = fam.At(p + 3);
        q = std::min(q, kLastQIndex);
        d.EqQ[band] = EqQValue(type, q);
        uint8_t& gain = fam.At(p + 4);
        gain = static_cast<uint8_t>(std::min<int32_t>(gain, kEqGainLast));
        d.EqGain[band] = d.EqBandBypass[band] != 0 ? 0.0 : EqGainDb(gain);
    }
}

void DecodeCrossovers(const Family& fam, DevRec& d) {
    for (size_t k = 0; k < fam.L.xoverOfs.size(); ++k) {
        const int32_t x = fam.L.xoverOfs[k];
        d.XoverFreq.at(k) = FrequencyAt(fam, x, XoverHzOf);
        uint8_t& slope = fam.At(x + 2);
        slope = std::min(slope, kLastSlopeCode);
        d.XoverSlope[k] = slope;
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
    const int16_t slot = fam.Slot();
    DevRec& d = fam.Dev();
    const auto channels = fam.L.channels;

    DecodeBandBypass(fam, d);
    DecodeBands(fam, d);
    DecodeCrossovers(fam, d);

    uint8_t& drive = fam.At(fam.L.voltageByte);
    drive = SpeakerDriveShownByte(drive);

    SetDelayUnit(s, slot, fam.DataAt(fam.L.delayUnitData));
    for (int16_t ch = 0; ch < channels; ++ch) {
        // Each delay held to the channel's longest and to its fine steps.
        const int32_t o = Family::Entry(fam.L.delayOfs, ch);
        StoreDelay(s, slot, ch, DelayWhole(fam.At(o), fam.At(o + 1)), fam.At(o + 2));
    }
    for (int16_t ch = 0; ch < channels; ++ch) StoreGain(s, slot, ch, fam.At(fam.L.gainOfs, ch));
    // The input mixer's cells, each held to its scale.
    for (int16_t ch = 0; ch < channels; ++ch) {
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

    // An output's sum adds its crossover curves, so they come first.
    for (int16_t k = 0; k < static_cast<int16_t>(fam.L.xoverOfs.size()); ++k) RecalcXoverResp(s, slot, k);
    for (int16_t ch = 0; ch < channels; ++ch) RecalcChannelBands(s, slot, ch);

    // The link byte keeps only the bits the family has.
    StoreDeviceParam(fam, kChannelLinksParam, DeviceValue(fam, kChannelLinksParam));
    for (size_t ch = 0; ch < static_cast<size_t>(channels); ++ch) s.Slots[slot].ChannelName[ch] = std::string(fam.L.chanNames[ch]);
}

}  // namespace sonvela
