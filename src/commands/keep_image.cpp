#include "commands/keep_image.h"

#include <array>
#include <string>

#include "commands/band_params.h"
#include "commands/delay.h"
#include "commands/device_wide.h"
#include "commands/eq_band.h"
#include "commands/family.h"
#include "commands/input_source.h"
#include "commands/params.h"
#include "commands/params_dynamics.h"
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

// The device-wide rows a whole image holds, each where the family or its type has it: the line
// output (the input trigger's families and the types with trigger settings), the standby mirroring
// (the input trigger's families) and the link byte, to the family's link bits. The LED mode, sleep and standby rows are not here: their
// bytes stay as the device sent them.
struct KeptDeviceRow {
    const DeviceParam* row;
    bool (*has)(const Family& fam, const DeviceType& type);
};
const std::array<KeptDeviceRow, 3> kKeptDeviceRows = {{
    {&kLineOutParam, [](const Family& fam, const DeviceType& type) { return fam.L.inputTrigger || type.TriggerSettings; }},
    {&kStbyMirrorParam, [](const Family& fam, const DeviceType&) { return fam.L.inputTrigger; }},
    {&kChannelLinksParam, [](const Family&, const DeviceType&) { return true; }},
}};

// Every strip row of every channel that has it held to its row's scale in its own bytes, as its store
// keeps it: a flag byte loses the bits past the family's channels, the drive byte its bits 6 and 7.
void KeepStrip(const Family& fam) {
    for (const ChannelParam* p : kStripParams) {
        for (const ChannelId ch : ChannelsOf(fam.L)) {
            if (HasParam(fam, *p, ch)) StoreParam(fam, *p, ch, ValueOf(fam, *p, ch));
        }
    }
}

}  // namespace

void KeepImage(const Family& fam) {
    Shared& s = fam.S();
    const SlotId slot = fam.Slot();

    KeepBands(fam);
    KeepStrip(fam);
    SetDelayUnit(s, slot, fam.DataAt(fam.L.delayUnitData));
    // The input mixer's cells, each held to its scale.
    for (const ChannelId ch : ChannelsOf(fam.L)) {
        if (HasParam(fam, *kInputMixerBlock.rows[0], ch)) StoreParamBlock(fam, kInputMixerBlock, ch, BlockValuesAt(fam, kInputMixerBlock, ch));
    }
    const bool noiseOn = fam.L.noiseOnData != kNoByte && fam.DataAt(fam.L.noiseOnData) != 0;
    StoreNoiseGenerator(s, slot, {noiseOn, fam.DataAt(fam.L.noiseTypeData), fam.DataAt(fam.L.noiseLevelData)});
    KeepInputs(fam);
    const DeviceType& type = TypeOf(s, slot);
    for (const KeptDeviceRow& d : kKeptDeviceRows) {
        if (d.has(fam, type)) StoreDeviceParam(fam, *d.row, DeviceValue(fam, *d.row));
    }

    RecalcAllCurves(fam);

    for (const ChannelId ch : ChannelsOf(fam.L)) s.Slot(slot).ChannelName[ch.Index()] = std::string(fam.L.chanNames[ch.Index()]);
}

}  // namespace sonvela
