/*
 * Holds the fixed tables that describe each device type and the few lookups that read them. A type
 * code picks a row of kDeviceTypes through TypeRow, and that row refers to one of two family
 * layouts, which carry byte positions, feature flags and function pointers into a slot's storage.
 * Callers can therefore reach a slot's image or stored programs through the layout without naming
 * the family. The tables are constant; the state that changes here is a slot's DevType and
 * DevDataValid, both set by AdoptDeviceType. A code without a row falls back to row 0 when read
 * but is refused when adopted.
 */
#include "shell/device_types.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "shell/factory_images.h"
#include "shell/image.h"

namespace sonvela {
namespace {

// The family's image member of a slot, writable or read-only as the slot is.
template <auto Image, class Slot>
auto ImageOf(Slot& slot) {
    // For a const slot this member access yields a const image, so the element type deduced next
    // is const uint8_t and the view comes out read-only without a second template.
    auto& img = slot.*Image;
    using Byte = std::remove_reference_t<decltype(img.Dsp[0])>;
    // The spans point into the slot and copy nothing: writes through them change the slot, and
    // they must not outlive it.
    return ImageSpans<Byte>{img.Dsp, img.Data, img.UiState};
}

// Programs is the slot member that holds a family's stored programs. The layout instantiates this
// once with DeviceSlot and once with const DeviceSlot, to fill storedProgram and
// storedProgramView.
template <auto Programs, class Slot>
auto StoredProgramOf(Slot& slot, size_t p) {
    // The checked at() gives the std::out_of_range that the layout promises for a program number
    // past the last slot; plain indexing would read outside the array.
    auto& program = (slot.*Programs).at(p).Dsp;
    // The element type is spelled out from the array so that its constness follows the slot's, as
    // in ImageOf.
    return std::span<std::remove_reference_t<decltype(program[0])>>(program);
}

// These plain functions give both families the same signature, so that their addresses fit the
// factoryImage and factoryMixer pointers of the layout.
std::span<const uint8_t> FactoryImageStd() { return DefaultImageStd(); }
std::span<const uint8_t> FactoryImage860R() { return DefaultImage860R(); }
// The standard layout has no mixer, but its factoryMixer still points at a function: a caller can
// call it without a null test and gets an empty span.
std::span<const uint8_t> NoFactoryMixer() { return {}; }
std::span<const uint8_t> FactoryMixer860R() { return DefaultMixer860R(); }

// One name per input in channel order, so each list is as long as its family's firstOutput: two
// here, four for the 860R.
constexpr std::array<std::string_view, 2> kCopyInputNamesStd = {"Input L", "Input R"};
constexpr std::array<std::string_view, 4> kCopyInputNames860R = {"In 1 L", "In 1 R", "In 2 L", "In 2 R"};

// Each family's device-data bytes placed by list (DataByte without a member of its own).
constexpr DataPlace kDataPlacesStd[] = {{&kSleepData, SleepData}};
// SleepMode sits at the same position in both families; each still needs its own line, because
// DataPlaceOf searches the list of the family it is given.
constexpr DataPlace kDataPlaces860R[] = {{&kSleepData, SleepData}};

}  // namespace

namespace {

// Reads one channel's flag from a byte that holds a bit per channel, and turns it into exactly 0
// or 1.
int16_t ChannelBit(std::span<const uint8_t> dsp, int16_t pos, ChannelId ch) {
    // A family without the byte passes kNoByte (-1), which is refused here together with a
    // position past the end of a short image, before the cast to an unsigned index.
    if (pos < 0 || static_cast<size_t>(pos) >= dsp.size()) throw std::out_of_range("image position");
    return (dsp[static_cast<size_t>(pos)] & BitMask[ch.Index()]) != 0 ? 1 : 0;
}

}  // namespace

int16_t ChanEqBypass(const FamilyLayout& L, std::span<const uint8_t> dsp, ChannelId ch) {
    return ChannelBit(dsp, L.eqBypassByte, ch);
}

// Linear search by exact, case-sensitive name; if a name stood in the list twice, the first entry
// would win.
int16_t PlaceByteOf(const FamilyLayout& L, std::string_view name) {
    for (const PlaceByte& b : L.placeBytes) {
        if (b.name == name) return b.at;
    }
    // Callers must test for this value before using it as an index, since it is negative.
    return kNoByte;
}

int16_t DynFlag(const FamilyLayout& L, std::span<const uint8_t> dsp, ChannelId ch) { return ChannelBit(dsp, L.dynBypassByte, ch); }

// Channels 0 and 1 are inputs, 2 to 4 outputs. The output link boxes cover 2 to 4 and the inputs
// share one box, hence inputsLinkBit. Flags and positions must agree: noiseSwitch and inputMixer
// are false, so noiseOnData and mixerData are kNoByte. The initializers must stay in the order the
// struct declares its members.
const FamilyLayout kFamilyStd{
    .channels = 5,
    .firstOutput = 2,
    .inBase = InBaseStd,
    .gainOfs = GainOfsStd,
    .delayOfs = DelayOfsStd,
    .cmpOfs = CmpOfsStd,
    .limOfs = LimOfsStd,
    .outBase = OutBaseStd,
    .xoverOfs = XoverOfsStd,
    .eqBandOfs = EqBandOfsStd,
    .bandBypassOfs = BandBypassOfsStd,
    .eqBandBase = EqBandBaseStd,
    .eqBandLast = EqBandLastStd,
    .voltageByte = VoltageByteStd,
    .muteByte = MuteByteStd,
    .polarityByte = PolarityByteStd,
    .placeBytes = PlaceBytesStd,
    .dynBypassByte = DynBypassByteStd,
    .eqBypassByte = EqBypassByteStd,
    .triggerByte = TriggerByteStd,
    .linkByte = LinkByteStd,
    .chanNames = ChanNamesStd,
    .curves = kLayoutStd,
    .linkFirst = 2,
    .linkLast = 4,
    .inputsLinkBit = true,
    .lockLinkFirst = 2,
    .lockLinkLast = 7,
    .image = ImageOf<&DeviceSlot::ParamImageStd, DeviceSlot>,
    .imageView = ImageOf<&DeviceSlot::ParamImageStd, const DeviceSlot>,
    .dspUsed = kDspStdUsed,
    .currentNameAddr = 384,
    .routingCells = false,
    .inputMixer = false,
    .meterPoints = false,
    .noiseSwitch = false,
    .inputTrigger = false,
    .copyKeepsGraph = false,
    .sourceByte = InputSourceByteStd,
    .analogModeByte = AnalogModeByteStd,
    .digitalModeByte = DigitalModeByteStd,
    .digitalInputData = kNoByte,
    .standbyData = StandbyData,
    .delayUnitData = DelayUnitData,
    .triggerBitsData = TriggerBitsData,
    .passwordSetData = PasswordSetData,
    .lockedData = LockedData,
    .noiseTypeData = NoiseTypeData,
    .noiseLevelData = NoiseLevelData,
    .noiseOnData = kNoByte,
    .ledModeData = LedModeData,
    .stbyMirrorData = StbyMirrorData,
    .mixerData = kNoByte,
    .eqCursorUi = EqCursorUi,
    .dataPlaces = kDataPlacesStd,
    .editors = &Shared::StdRegistry,
    .copyInputNames = kCopyInputNamesStd,
    .factoryImage = FactoryImageStd,
    .factoryMixer = NoFactoryMixer,
    .storedProgram = StoredProgramOf<&DeviceSlot::ProgImageStd, DeviceSlot>,
    .storedProgramView = StoredProgramOf<&DeviceSlot::ProgImageStd, const DeviceSlot>,
};

// Channels 0 to 3 are inputs, 4 to 6 outputs, and link elements 0 to 6 give each channel its own
// box, so no shared input bit is needed. The input choice lives in the device data here:
// digitalInputData is set while the three working-memory positions are kNoByte, the reverse of the
// standard layout.
const FamilyLayout kFamily860R{
    .channels = 7,
    .firstOutput = 4,
    .inBase = InBase860R,
    .gainOfs = GainOfs860R,
    .delayOfs = DelayOfs860R,
    .cmpOfs = CmpOfs860R,
    .limOfs = LimOfs860R,
    .outBase = OutBase860R,
    .xoverOfs = XoverOfs860R,
    .eqBandOfs = EqBandOfs860R,
    .bandBypassOfs = BandBypassOfs860R,
    .eqBandBase = EqBandBase860R,
    .eqBandLast = EqBandLast860R,
    .voltageByte = VoltageByte860R,
    .muteByte = MuteByte860R,
    .polarityByte = PolarityByte860R,
    .placeBytes = PlaceBytes860R,
    .dynBypassByte = DynBypassByte860R,
    .eqBypassByte = EqBypassByte860R,
    .triggerByte = TriggerByte860R,
    .linkByte = LinkByte860R,
    .chanNames = ChanNames860R,
    .curves = kLayout860R,
    .linkFirst = 0,
    .linkLast = 6,
    .inputsLinkBit = false,
    .lockLinkFirst = 0,
    .lockLinkLast = 6,
    .image = ImageOf<&DeviceSlot::ParamImage860R, DeviceSlot>,
    .imageView = ImageOf<&DeviceSlot::ParamImage860R, const DeviceSlot>,
    .dspUsed = kDsp860RUsed,
    .currentNameAddr = 528,
    .routingCells = true,
    .inputMixer = true,
    .meterPoints = true,
    .noiseSwitch = true,
    .inputTrigger = true,
    .copyKeepsGraph = true,
    .sourceByte = kNoByte,
    .analogModeByte = kNoByte,
    .digitalModeByte = kNoByte,
    .digitalInputData = DigitalInputData860R,
    .standbyData = StandbyData,
    .delayUnitData = DelayUnitData,
    .triggerBitsData = TriggerBitsData,
    .passwordSetData = PasswordSetData,
    .lockedData = LockedData,
    .noiseTypeData = NoiseTypeData,
    .noiseLevelData = NoiseLevelData,
    .noiseOnData = NoiseOnData860R,
    .ledModeData = LedModeData,
    .stbyMirrorData = StbyMirrorData,
    .mixerData = MixerData860R,
    .eqCursorUi = EqCursorUi,
    .dataPlaces = kDataPlaces860R,
    .editors = &Shared::Registry860R,
    .copyInputNames = kCopyInputNames860R,
    .factoryImage = FactoryImage860R,
    .factoryMixer = FactoryMixer860R,
    .storedProgram = StoredProgramOf<&DeviceSlot::ProgImage860R, DeviceSlot>,
    .storedProgramView = StoredProgramOf<&DeviceSlot::ProgImage860R, const DeviceSlot>,
};

const std::array<const FamilyLayout*, 2> kFamilyLayouts = {&kFamilyStd, &kFamily860R};

namespace {

// Meter replies: 33 bytes on the standard models, 42 on the 860R.
constexpr MeterReplyLayout MeterStd(double levelOffsetDb, bool levelClips, int16_t routedOverloadFrom) {
    // The offsets follow from five channels: levels start at 4, so point 2 of channel 4 is byte 4
    // + 5 * 2 + 4 = 18, just before the status byte 19. The sleep and standby bits 0x40 and 0x20
    // share that byte with overload bits 0 to 4. Five two-byte words from 22 end at byte 31. An
    // infinite noReductionAbove is a threshold that no reduction can exceed.
    return {.wordsAt = 22,
            .words = 5,
            .length = 33,
            .channels = 5,
            .firstOutput = 2,
            .statusAt = 19,
            .dynamicsAt = 20,
            .sleepMask = 0x40,
            .standbyAt = 19,
            .standbyMask = 0x20,
            .frontPanel = true,
            .statusLabelsAt = 15,
            .levelOffsetDb = levelOffsetDb,
            .zeroWordDb = 1.0,
            .noReductionAbove = std::numeric_limits<double>::infinity(),
            .levelClips = levelClips,
            .routedOverloadFrom = routedOverloadFrom};
}

// With seven channels the last level is byte 4 + 7 * 2 + 6 = 24, and seven words from 28 end at
// 41, the last of 42 bytes. Channel bits fill 0 to 6 of the status and dynamics bytes, which
// leaves bit 7 of the first for sleep and of the second for standby. A zero word reads 0.0 dB,
// above -0.2, and so shows as no reduction.
constexpr MeterReplyLayout kMeter860R{.wordsAt = 28,
                                      .words = 7,
                                      .length = 42,
                                      .channels = 7,
                                      .firstOutput = 4,
                                      .statusAt = 25,
                                      .dynamicsAt = 26,
                                      .sleepMask = 0x80,
                                      .standbyAt = 26,
                                      .standbyMask = 0x80,
                                      .frontPanel = false,
                                      .statusLabelsAt = kNoChannel,
                                      .levelOffsetDb = 10.6,
                                      .zeroWordDb = 0.0,
                                      .noReductionAbove = -0.2,
                                      .levelClips = true,
                                      .routedOverloadFrom = kNoChannel};

// Program 1 starts at 512 + 352 = 864. Its 352 bytes are five blocks of 64 and a remainder of 32.
constexpr ProgramLayout kStdPrograms{512, 352, ProgNameByteStd, ProgNumByteStd, 64};
// Program 1 starts at 768 + 512 = 1280, and 512 bytes divide evenly into sixteen blocks of 32.
constexpr ProgramLayout k860RPrograms{768, 512, ProgNameByte860R, ProgNumByte860R, 32};

}  // namespace

// A row's index must equal its Type, because TypeRow indexes by the code while ProbedType returns
// the field. Types 0 to 2 share one family object and differ in features, limits and file names.
// The last MeterStd argument is a channel: 4 picks just the last output, 2 takes in all three
// outputs.
const std::array<DeviceType, 4> kDeviceTypes = {{
    {.Type = 0,
     .ModelName = ModelName[0],
     .Family = kFamilyStd,
     .Meter = MeterStd(10.6, true, 4),
     .Programs = kStdPrograms,
     .LastProgram = LastProgram[0],
     .BaudRate = BaudRate[0],
     .ProbeCmd = ProbeCmd[0],
     .NamedByProbe = false,
     .ProbeFallback = 0,
     .PresetFilter = "file preset (*.860)|*.860",
     .PresetFolder = "preset_860",
     .PresetRecord = kImageStdSize,
     .ProjectLoadFilter = "file project (*.Pj8)|*.pj8",
     .ProjectSaveFilter = "file project (*.Pj8)|*.pj8",
     .ProjectFolder = "Project_860",
     .ProjectModel = 61,
     .FullSettings = true,
     .TriggerSettings = true,
     .TriggerLines = true,
     .IpAddress = true,
     .FirmwareRow = true,
     .DelayInMs = 960,
     .DelayOutMs = 540,
     .SubOnly = false,
     .DelayLimited = false,
     .Type0Ladders = true},
    {.Type = 1,
     .ModelName = ModelName[1],
     .Family = kFamilyStd,
     .Meter = MeterStd(11.1, false, 2),
     .Programs = kStdPrograms,
     .LastProgram = LastProgram[1],
     .BaudRate = BaudRate[1],
     .ProbeCmd = ProbeCmd[1],
     .NamedByProbe = true,
     .ProbeFallback = 2,
     .PresetFilter = "file preset (*.240)|*.240",
     .PresetFolder = "preset_240",
     .PresetRecord = kImageStdSize,
     .ProjectLoadFilter = "file preset (*.Pj4)|*.pj4",
     .ProjectSaveFilter = "file preset (*.Pj4)|*.pj4",
     .ProjectFolder = "Project_240",
     .ProjectModel = 60,
     .FullSettings = false,
     .TriggerSettings = false,
     .TriggerLines = false,
     .IpAddress = false,
     .FirmwareRow = false,
     .DelayInMs = 80,
     .DelayOutMs = 50,
     .SubOnly = false,
     .DelayLimited = true,
     .Type0Ladders = false},
    {.Type = 2,
     .ModelName = ModelName[2],
     .Family = kFamilyStd,
     .Meter = MeterStd(10.6, true, 4),
     .Programs = kStdPrograms,
     .LastProgram = LastProgram[2],
     .BaudRate = BaudRate[2],
     .ProbeCmd = ProbeCmd[2],
     .NamedByProbe = false,
     .ProbeFallback = 2,
     .PresetFilter = "file preset (*.254)|*.254",
     .PresetFolder = "preset_5400",
     .PresetRecord = kImageStdSize,
     .ProjectLoadFilter = "file preset (*.Pj5)|*.pj5",
     .ProjectSaveFilter = "file preset (*.Pj5)|*.pj5",
     .ProjectFolder = "Project_5400",
     .ProjectModel = 59,
     .FullSettings = false,
     .TriggerSettings = false,
     .TriggerLines = false,
     .IpAddress = false,
     .FirmwareRow = false,
     .DelayInMs = 80,
     .DelayOutMs = 50,
     .SubOnly = true,
     .DelayLimited = true,
     .Type0Ladders = false},
    {.Type = 3,
     .ModelName = ModelName[3],
     .Family = kFamily860R,
     .Meter = kMeter860R,
     .Programs = k860RPrograms,
     .LastProgram = LastProgram[3],
     .BaudRate = BaudRate[3],
     .ProbeCmd = ProbeCmd[3],
     .NamedByProbe = true,
     .ProbeFallback = 0,
     .PresetFilter = "file preset (*.86r)|*.86r",
     .PresetFolder = "preset_860R",
     .PresetRecord = kImage860RSize,
     .ProjectLoadFilter = "file project (*.PjR)|*.pjr",
     .ProjectSaveFilter = "file preset (*.PjR)|*.pjr",
     .ProjectFolder = "Project_860R",
     .ProjectModel = 62,
     .FullSettings = true,
     .TriggerSettings = false,
     .TriggerLines = true,
     .IpAddress = true,
     .FirmwareRow = true,
     .DelayInMs = 850,
     .DelayOutMs = 540,
     .SubOnly = false,
     .DelayLimited = false,
     .Type0Ladders = false},
}};


// The upper bound comes from the table's size, so an added row is accepted without a change here.
bool IsDeviceType(int16_t type) { return type >= 0 && static_cast<size_t>(type) < kDeviceTypes.size(); }

const DeviceType& TypeRow(int16_t type) {
    return kDeviceTypes[IsDeviceType(type) ? static_cast<size_t>(type) : 0];
}

// Example: a probe for type 1 answered with byte 1 gives type 1; answered with byte 0 it gives 2,
// since row 0 is not NamedByProbe and row 1 falls back to 2. A probe for type 3 answered with byte
// 200 gives 0.
int16_t ProbedType(int16_t probedType, uint8_t typeByte) {
    const DeviceType& probed = TypeRow(probedType);
    if (IsDeviceType(typeByte)) {
        const DeviceType& named = TypeRow(typeByte);
        // The probe codes must match as well: otherwise a reply byte could select a type that the
        // probe sent does not ask for, possibly of the other family.
        if (named.NamedByProbe && named.ProbeCmd == probed.ProbeCmd) return named.Type;
    }
    return probed.ProbeFallback;
}

bool IsProbeCode(uint8_t code) {
    return std::any_of(kDeviceTypes.begin(), kDeviceTypes.end(), [code](const DeviceType& t) { return t.ProbeCmd == code; });
}

// The result refers to the constant table, so it stays valid, but it does not follow the slot: a
// row fetched before AdoptDeviceType still describes the old type.
const DeviceType& TypeOf(const Shared& s, SlotId slot) { return TypeRow(s.Slot(slot).DevType); }

bool AdoptDeviceType(Shared& s, SlotId slot, int16_t type) {
    DeviceSlot& d = s.Slot(slot);
    // An unchanged type returns early, so that a repeated report of the same type neither discards
    // the data already read nor disturbs the windows.
    if (!IsDeviceType(type) || d.DevType == type) return false;
    d.DevType = type;
    // Cleared before the windows are told, so that a handler looking at the slot already finds the
    // new type and its data marked stale.
    d.DevDataValid = false;
    if (s.Windows != nullptr) s.Windows->DeviceTypeChanged(slot);
    return true;
}

}  // namespace sonvela
