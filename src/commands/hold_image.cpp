#include "commands/hold_image.h"

#include <array>
#include <string>

#include "commands/band_params.h"
#include "commands/device_wide.h"
#include "commands/family.h"
#include "commands/input_source.h"
#include "commands/params.h"
#include "commands/params_dynamics.h"
#include "commands/routing.h"
#include "shell/device_types.h"
#include "shell/state.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

// Every band of every channel (its EQ bands, an output's crossover filters) held to its rows' limits
// in its own bytes: a band copied onto itself takes its held values (a mask's bits past the
// channel's bands stay).
void HoldBands(const Family& fam) {
    for (const BandFrame* f : kBandFrames) {
        for (const ChannelId ch : ChannelsOf(fam.L)) {
            for (int16_t row = 0; row < BandCount(fam, *f, ch); ++row) CopyBand(fam, *f, ch, ch, row);
        }
    }
}

// Every strip row of every channel that has it held to its row's scale in its own bytes, as its store
// keeps it: a flag byte loses the bits past the family's channels, the drive byte its bits 6 and 7.
void HoldStrip(const Family& fam) {
    for (const ChannelParam* p : kStripParams) {
        for (const ChannelId ch : ChannelsOf(fam.L)) {
            if (HasParam(fam, *p, ch)) StoreParam(fam, *p, ch, ValueOf(fam, *p, ch));
        }
    }
}

// The blocks of working memory each channel that has them keeps: the dynamics, an output's routing.
const std::array<const ParamBlock*, 5> kHeldBlocks = {&kNoiseGateBlock, &kCompressorBlock, &kLimiterBlock, &kRoutingChoiceBlock,
                                                      &kRoutingCellBlock};

void HoldBlocks(const Family& fam) {
    for (const ParamBlock* b : kHeldBlocks) {
        for (const ChannelId ch : ChannelsOf(fam.L)) {
            if (HasParam(fam, *b->rows[0], ch)) StoreParamBlock(fam, *b, ch, BlockValuesAt(fam, *b, ch));
        }
    }
}

// The input choices the family keeps in working memory (source, analog pair, digital receiver), each
// past its options held to the last.
void HoldInputs(const Family& fam) {
    const auto hold = [&fam](int16_t at, uint8_t last) {
        if (at != kNoByte) fam.At(at) = HeldInputChoice(fam.At(at), last);
    };
    hold(fam.L.sourceByte, kSourceNoise);
    hold(fam.L.analogModeByte, kLastInputMode);
    hold(fam.L.digitalModeByte, kLastInputMode);
}

// The device-wide rows of working memory, each where the family or its type has it: the line output
// (the input trigger's families and the types with trigger settings) and the link byte, to the
// family's link bits.
struct HeldDeviceRow {
    const DeviceParam* row;
    bool (*has)(const Family& fam, const DeviceType& type);
};
const std::array<HeldDeviceRow, 2> kHeldDeviceRows = {{
    {&kLineOutParam, [](const Family& fam, const DeviceType& type) { return fam.L.inputTrigger || type.TriggerSettings; }},
    {&kChannelLinksParam, [](const Family&, const DeviceType&) { return true; }},
}};

}  // namespace

void HoldWorkingMemory(const Family& fam) {
    HoldBands(fam);
    HoldStrip(fam);
    HoldBlocks(fam);
    HoldInputs(fam);
    const DeviceType& type = TypeOf(fam.S(), fam.Slot());
    for (const HeldDeviceRow& d : kHeldDeviceRows) {
        if (d.has(fam, type)) StoreDeviceParam(fam, *d.row, DeviceValue(fam, *d.row));
    }
}

void HoldWorkingMemory(Shared& s, SlotId slot, std::span<uint8_t> dsp) {
    const Family own = FamilyOf(s, slot);
    HoldWorkingMemory(Family(s, slot, own.L, dsp, own.Data(), own.UiState(), own.OutputLinks()));
}

void TakeImage(const Family& fam) {
    MarkCurvesStale(fam);
    for (const ChannelId ch : ChannelsOf(fam.L)) fam.S().Slot(fam.Slot()).ChannelName[ch.Index()] = std::string(fam.L.chanNames[ch.Index()]);
}

}  // namespace sonvela
