#pragma once
// Everything that varies by device type, as one row per type (0 TQ4-860, 1 TQ4-240, 2 TQ2-5400,
// 3 860R). Code that behaves differently by type reads its row instead of testing the type code, so
// a new difference is one more field here and the family stays data.
//
// The type byte comes from the device; a byte outside 0..3 reads as row 0, a standard model (the
// 860R is exactly 3), so any byte reads as one of the rows.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>

#include "shell/state.h"
#include "shell/tables.h"

namespace sonvela {

// A slot's image of one family: its working memory, device data and editor state; writable, or
// read-only (FamilyImageView) for code that only reads the slot.
template <class Byte>
struct ImageSpans {
    std::span<Byte> dsp, data, uiState;
    operator ImageSpans<const Byte>() const { return {dsp, data, uiState}; }
};
using FamilyImage = ImageSpans<uint8_t>;
using FamilyImageView = ImageSpans<const uint8_t>;

// No such byte in this family.
inline constexpr int16_t kNoByte = -1;

// Band layout of a family for the response curves: inputs own 12 bands each, outputs 5 each and
// two crossover filters.
struct CurveLayout {
    int16_t Channels;     // 5 standard, 7 860R
    int16_t FirstOutput;  // channel of output 0
    std::array<int16_t, kChannels> BandBase;  // first band of each channel
};
inline constexpr int16_t kInputBands = 12;
inline constexpr int16_t kOutputBands = 5;
inline constexpr CurveLayout kLayoutStd{5, 2, {EqBandBaseStd[0], EqBandBaseStd[1], EqBandBaseStd[2],
                                               EqBandBaseStd[3], EqBandBaseStd[4], 0, 0}};
inline constexpr CurveLayout kLayout860R{7, 4, {EqBandBase860R[0], EqBandBase860R[1], EqBandBase860R[2],
                                                EqBandBase860R[3], EqBandBase860R[4], EqBandBase860R[5],
                                                EqBandBase860R[6]}};

struct DataByte;
// A device-data byte a family places in its list (FamilyLayout::dataPlaces) rather than in a member
// of its own: adding such a byte changes no struct.
struct DataPlace {
    const DataByte* byte;
    int16_t at;
};

// Working-memory positions, counts, names and features of a family: the standard models (types
// 0..2) or the 860R (type 3). One command-layer body serves both through this: where the families
// differ, it reads the feature that says how, never which family it has.
struct FamilyLayout {
    int16_t channels;     // 5 or 7: inputs first, then the three outputs
    int16_t firstOutput;  // 2 or 4
    // Working-memory positions (see tables.h). The strip rows' places (commands/params.h) are none
    // unless the family names them, so a place only one family has is left out of the other's.
    std::span<const int16_t> inBase;
    std::span<const int16_t> gainOfs{}, delayOfs{};
    std::span<const int16_t> cmpOfs, limOfs, outBase, xoverOfs, eqBandOfs, bandBypassOfs, eqBandBase, eqBandLast;
    int16_t voltageByte = kNoByte, muteByte = kNoByte, polarityByte = kNoByte;
    // Further strip rows' bytes by name (tables.h), for a row whose place names one; a name the
    // family lacks is none.
    std::span<const PlaceByte> placeBytes{};
    int16_t dynBypassByte, eqBypassByte, triggerByte, linkByte;
    std::span<const std::string_view> chanNames;
    // The bands and crossover filters of each channel, for the response curves.
    const CurveLayout& curves;
    // The channel link boxes: CheckLinkOut / LblLinkOut elements linkFirst..linkLast carry bit ch
    // of the link byte; on the standard models CheckLinkIn (with LblLinkIn) is bit 0.
    int16_t linkFirst, linkLast;
    bool inputsLinkBit;
    // CheckLinkOut / LblLinkOut elements the device lock disables (the standard window has spares).
    int16_t lockLinkFirst, lockLinkLast;

    // The slot's image of this family, writable and read-only.
    FamilyImage (*image)(DeviceSlot& slot);
    FamilyImageView (*imageView)(const DeviceSlot& slot);
    // Working-memory bytes the device has (the image's Dsp has one spare byte more): what a read
    // of the image and a preset's write to the device cover.
    size_t dspUsed;
    // Device-memory address of the name of the program in working memory.
    int32_t currentNameAddr;

    // Outputs: each routes through four level cells, one per input (outBase + j), drawn as
    // block-diagram lines while on; else one routing choice per output (outBase).
    bool routingCells;
    // The inputs pass a mixer of level cells, kept in the device data.
    bool inputMixer;
    // Each channel's meter shows a chosen point (input, after EQ, output), named on the editor.
    bool meterPoints;
    // The noise generator has its own switch (device data byte 34, sent with its settings); else
    // it is one of the input sources and the switch goes out as 0.
    bool noiseSwitch;
    // The trigger settings carry the input trigger and standby mirroring (device data) and always
    // go to the device; else only a type with TriggerSettings sends them.
    bool inputTrigger;
    // A copied band or crossover filter is recomputed without touching the graph (the curve on view
    // stays); else the graph is cleared and the copy's redraw draws the page's curve again.
    bool copyKeepsGraph;
    // Where the input choices sit. Working memory: the input source, the analog pair's mode and
    // the digital receiver's mode, sent together (kNoByte: the family has none); or the digital
    // receiver alone in the device data (kNoByte: none there), sent on its own.
    int16_t sourceByte, analogModeByte, digitalModeByte;
    int16_t digitalInputData;
    // Device-data positions of the device-wide settings (see tables.h); kNoByte where the family
    // lacks the setting: the noise generator's switch (noiseSwitch) and the input mixer's first
    // cell (inputMixer). The EQ cursor switches sit in the editor state from eqCursorUi on.
    int16_t standbyData, delayUnitData, triggerBitsData, passwordSetData, lockedData, noiseTypeData,
        noiseLevelData, noiseOnData, ledModeData, stbyMirrorData, mixerData;
    int16_t eqCursorUi;
    // The device-data bytes placed by the list (a DataByte without a member of its own); a byte the
    // list leaves out the family lacks.
    std::span<const DataPlace> dataPlaces;

    // The registry in Shared of the family's editor windows: each family names its own editor, and
    // code that finds, opens or tells a slot's window reaches it through this.
    EditorRegistry* Shared::*editors;
    // The channel copy dialog's names of the inputs.
    std::span<const std::string_view> copyInputNames;
    // Working memory as the device comes from the factory (the factory preset), and the input
    // mixer's cells at mixerData (empty without inputMixer).
    std::span<const uint8_t> (*factoryImage)();
    std::span<const uint8_t> (*factoryMixer)();
    // The slot's stored program p: its record, program bytes and the spare byte (p < kProgSlots);
    // writable and read-only. Throws std::out_of_range for p >= kProgSlots.
    std::span<uint8_t> (*storedProgram)(DeviceSlot& slot, size_t p);
    std::span<const uint8_t> (*storedProgramView)(const DeviceSlot& slot, size_t p);
};

// A byte of the device data described once: its name, its place in the family's layout (a member,
// or nullptr: its line in the family's dataPlaces) and the value a device comes from the factory with. A device-wide setting kept in the device data takes
// its row's place from it (commands/device_wide.h); the factory preset writes each of
// kFactoryDataBytes beside the factory image and mixer, and leaves the rest of the device data as
// it is.
struct DataByte {
    const char* name;
    int16_t FamilyLayout::*at;
    uint8_t factory;
};
inline constexpr DataByte kStandbyData{"Standby", &FamilyLayout::standbyData, 1};
inline constexpr DataByte kSleepData{"SleepMode", nullptr, 0};
inline constexpr DataByte kDelayUnitData{"DelayUnit", &FamilyLayout::delayUnitData, 1};
inline constexpr DataByte kTriggerBitsData{"TriggerBits", &FamilyLayout::triggerBitsData, 0};
inline constexpr DataByte kStbyMirrorData{"StbyMirroring", &FamilyLayout::stbyMirrorData, 0};
inline constexpr DataByte kNoiseTypeData{"NoiseType", &FamilyLayout::noiseTypeData, 0};
inline constexpr DataByte kNoiseLevelData{"NoiseLevel", &FamilyLayout::noiseLevelData, 0};
inline constexpr DataByte kLedModeData{"LedMode", &FamilyLayout::ledModeData, 2};
inline constexpr std::array<const DataByte*, 8> kFactoryDataBytes{&kStandbyData,    &kSleepData,     &kDelayUnitData,
                                                                  &kTriggerBitsData, &kStbyMirrorData, &kNoiseTypeData,
                                                                  &kNoiseLevelData,  &kLedModeData};

// Where family L keeps device-data byte b; kNoByte where it lacks it.
inline int16_t DataPlaceOf(const FamilyLayout& L, const DataByte& b) {
    if (b.at != nullptr) return L.*b.at;
    for (const DataPlace& p : L.dataPlaces) {
        if (p.byte == &b) return p.at;
    }
    return kNoByte;
}

// The channels `layout` has, in order: inputs, then outputs.
inline std::span<const ChannelId> ChannelsOf(const FamilyLayout& layout) {
    return std::span<const ChannelId>(kAllChannels).first(static_cast<std::size_t>(layout.channels));
}

// Every family, each once.
extern const std::array<const FamilyLayout*, 2> kFamilyLayouts;

// The flags a family keeps as one bit per channel in working memory `dsp`, their one home: channel
// ch's whole EQ bypassed (the EQ bypass byte) and its compressor (inputs) or limiter (outputs)
// bypassed (the dynamics-bypass byte); 1 bypassed, 0 active.
int16_t ChanEqBypass(const FamilyLayout& L, std::span<const uint8_t> dsp, ChannelId ch);
int16_t DynFlag(const FamilyLayout& L, std::span<const uint8_t> dsp, ChannelId ch);

// The byte named `name` among the family's place bytes; kNoByte where it has none.
int16_t PlaceByteOf(const FamilyLayout& L, std::string_view name);

extern const FamilyLayout kFamilyStd;
extern const FamilyLayout kFamily860R;

// Where a meter reply keeps what the meter poll decodes, and the rules it decodes them by. Level
// byte of channel ch at meter point m: kMeterLevelsAt + channels * m + ch.
inline constexpr size_t kMeterLevelsAt = 4;
inline constexpr int16_t kNoChannel = std::numeric_limits<int16_t>::max();
struct MeterReplyLayout {
    size_t wordsAt;  // big-endian gain-reduction words, one per channel
    size_t words;
    size_t length;   // bytes of the whole reply
    int16_t channels;
    int16_t firstOutput;
    size_t statusAt;    // bit ch: overload of channel ch
    size_t dynamicsAt;  // bit ch: the channel's dynamics stage works
    uint8_t sleepMask;  // in the status byte
    size_t standbyAt;   // the byte and bit that report standby
    uint8_t standbyMask;
    bool frontPanel;      // byte dynamicsAt + 1 carries the front-panel LEDs
    int16_t statusLabelsAt;  // debug labels of the status bits and the sleep bit; kNoChannel: none
    double levelOffsetDb;    // level = 20 log10(b / 127) + this
    double zeroWordDb;       // a gain-reduction word 0 reads as this
    double noReductionAbove;  // a reduction smaller than this shows as none
    bool levelClips;          // a level above the clip level lights the clip LED red
    int16_t routedOverloadFrom;  // outputs from here on also turn red on a routed input's overload
};

// A program's status byte (its number byte) from this value on marks an empty position, which a
// store sends as that byte alone.
inline constexpr uint8_t kFirstEmptyProgramStatus = 64;

// Where a family keeps its stored programs in device memory.
struct ProgramLayout {
    int32_t base;    // program p at base + size * p in device memory
    int32_t size;    // program bytes (the record has one spare byte more)
    int32_t nameAt;  // 16 name bytes in a program
    int32_t numberAt;  // the program number byte in a program
    // A program is read in blocks of this many bytes, the last one that does not fit whole in 32.
    int32_t readBlock;
};

struct DeviceType {
    int16_t Type;
    std::string_view ModelName;  // with its blanks, as the device list and captions show it
    // What differs between the families is told by Family's features and read there.
    const FamilyLayout& Family;
    MeterReplyLayout Meter;
    ProgramLayout Programs;
    int16_t LastProgram;  // highest program number
    int32_t BaudRate;
    uint8_t ProbeCmd;
    // A probe reply's type byte: the types that share a probe code answer it alike; a reply that
    // names a type of the group with NamedByProbe is that type, any other is ProbeFallback.
    bool NamedByProbe;
    int16_t ProbeFallback;
    // Preset files: one parameter image.
    std::string_view PresetFilter, PresetFolder;
    size_t PresetRecord;  // image bytes (of them, the family's dspUsed go to the device)
    // Project files: the model byte, then one record per program. The save dialog's filter text
    // is not always the load dialog's.
    std::string_view ProjectLoadFilter, ProjectSaveFilter, ProjectFolder;
    uint8_t ProjectModel;
    // Per-type features.
    bool FullSettings;     // the editor shows input source, IP, trigger and output voltage settings
    bool TriggerSettings;  // the device-wide trigger settings are sent with the device settings
    bool TriggerLines;     // the trigger dialog sends the trigger lines to the device
    bool IpAddress;        // the device has an IP address (read with the device data)
    bool FirmwareRow;      // the About box shows the device's firmware version
    int32_t DelayInMs, DelayOutMs;  // longest whole delay of an input and of an output
    bool SubOnly;          // one output (Sub): Left and Right and the output links are hidden
    bool DelayLimited;     // whole delay at most 80 ms on inputs, 50 ms on outputs
    bool Type0Ladders;     // the meter ladders of type 0 (else those of types 1 and 2)
};

extern const std::array<DeviceType, 4> kDeviceTypes;

// The row of a type code from a device or a file; row 0 for a code outside 0..3.
const DeviceType& TypeRow(int16_t type);
// True for a type code that has a row (0..3).
bool IsDeviceType(int16_t type);
// The type a probe with the probe code of `probedType` found, from the reply's type byte.
int16_t ProbedType(int16_t probedType, uint8_t typeByte);
// True when `code` is the probe code of some type.
bool IsProbeCode(uint8_t code);
// The row of slot's DevType (a type outside the table: row 0).
const DeviceType& TypeOf(const Shared& s, SlotId slot);

// The one way a device's type changes once it is known: the slot takes `type` (a code outside the
// table is left alone, as a hello naming none). A changed type makes what was read of the device
// stale (DevDataValid false: it is read again as the new type before an editor shows it), and the
// windows are told once (WindowHooks::DeviceTypeChanged), so that nothing of the family the
// device has left stays open for it. True when the type changed.
bool AdoptDeviceType(Shared& s, SlotId slot, int16_t type);

}  // namespace sonvela
