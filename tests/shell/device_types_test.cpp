// The per-type description table: every row checked against the device facts, typed in by hand.
#include "shell/device_types.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/state.h"
#include "channel_numbers.h"

namespace sonvela {
namespace {

struct Row {
    int16_t type;
    bool is860R;
    int16_t channels, firstOutput;
    std::vector<std::string> names;
    int16_t programs;  // count, not the highest number
    int32_t programBase, programSize, programNameAt;
    int32_t baud;
    uint8_t probe;
    size_t meterLength, statusAt, dynamicsAt, wordsAt, words, standbyAt;
    uint8_t standbyMask, sleepMask;
    double levelOffset;
    std::string presetFilter, presetFolder, projectFolder;
    size_t presetRecord;
    uint8_t projectModel;
    int32_t delayInMs, delayOutMs;
    bool triggerSettings, subOnly;
    std::string model;  // with its blanks
};

const std::vector<std::string> kStdNames = {"InL", "InR", "Left", "Right", "Sub"};
const std::vector<std::string> k860RNames = {"In1L", "In1R", "In2L", "In2R", "Left", "Right", "Sub"};

const Row kRows[] = {
    {0, false, 5, 2, kStdNames, 64, 512, 352, 320, 57600, 0x77, 33, 19, 20, 22, 5, 19, 0x20, 0x40, 10.6,
     "file preset (*.860)|*.860", "preset_860", "Project_860", 1203, 61, 960, 540, true, false, " TQ4-860 "},
    {1, false, 5, 2, kStdNames, 56, 512, 352, 320, 9600, 0x7F, 33, 19, 20, 22, 5, 19, 0x20, 0x40, 11.1,
     "file preset (*.240)|*.240", "preset_240", "Project_240", 1203, 60, 80, 50, false, false, " TQ4-240 "},
    {2, false, 5, 2, kStdNames, 16, 512, 352, 320, 9600, 0x7F, 33, 19, 20, 22, 5, 19, 0x20, 0x40, 10.6,
     "file preset (*.254)|*.254", "preset_5400", "Project_5400", 1203, 59, 80, 50, false, true, " TQ2-5400 "},
    {3, true, 7, 4, k860RNames, 56, 768, 512, 464, 57600, 0x77, 42, 25, 26, 28, 7, 26, 0x80, 0x80, 10.6,
     "file preset (*.86r)|*.86r", "preset_860R", "Project_860R", 1363, 62, 850, 540, false, false, " TQ4-860 "},
};

class DeviceTypeRows : public ::testing::TestWithParam<Row> {};

TEST_P(DeviceTypeRows, RowMatchesTheDevice) {
    const Row& r = GetParam();
    const DeviceType& t = TypeRow(r.type);
    EXPECT_EQ(t.Type, r.type);
    EXPECT_EQ(&t.Family, r.is860R ? &kFamily860R : &kFamilyStd);
    EXPECT_EQ(t.ModelName, r.model);
    EXPECT_EQ(t.Family.channels, r.channels);
    EXPECT_EQ(t.Family.firstOutput, r.firstOutput);
    EXPECT_EQ(t.Family.curves.Channels, r.channels);
    EXPECT_EQ(t.Family.curves.FirstOutput, r.firstOutput);
    ASSERT_EQ(t.Family.chanNames.size(), r.names.size());
    for (size_t i = 0; i < r.names.size(); ++i) EXPECT_EQ(t.Family.chanNames[i], r.names[i]) << i;
    EXPECT_EQ(t.LastProgram + 1, r.programs);
    EXPECT_EQ(t.Programs.base, r.programBase);
    EXPECT_EQ(t.Programs.size, r.programSize);
    EXPECT_EQ(t.Programs.nameAt, r.programNameAt);
    EXPECT_EQ(t.BaudRate, r.baud);
    EXPECT_EQ(t.ProbeCmd, r.probe);
    EXPECT_EQ(t.Meter.length, r.meterLength);
    EXPECT_EQ(t.Meter.channels, r.channels);
    EXPECT_EQ(t.Meter.firstOutput, r.firstOutput);
    EXPECT_EQ(t.Meter.statusAt, r.statusAt);
    EXPECT_EQ(t.Meter.dynamicsAt, r.dynamicsAt);
    EXPECT_EQ(t.Meter.wordsAt, r.wordsAt);
    EXPECT_EQ(t.Meter.words, r.words);
    EXPECT_EQ(t.Meter.standbyAt, r.standbyAt);
    EXPECT_EQ(t.Meter.standbyMask, r.standbyMask);
    EXPECT_EQ(t.Meter.sleepMask, r.sleepMask);
    EXPECT_DOUBLE_EQ(t.Meter.levelOffsetDb, r.levelOffset);
    // The words lie inside the reply, and the levels (three points per channel) end where the flag
    // bytes begin.
    EXPECT_LE(t.Meter.wordsAt + 2 * t.Meter.words, t.Meter.length);
    EXPECT_EQ(kMeterLevelsAt + 3 * static_cast<size_t>(r.channels), t.Meter.statusAt);
    EXPECT_EQ(t.PresetFilter, r.presetFilter);
    EXPECT_EQ(t.PresetFolder, r.presetFolder);
    EXPECT_EQ(t.PresetRecord, r.presetRecord);
    EXPECT_EQ(t.ProjectFolder, r.projectFolder);
    EXPECT_EQ(t.ProjectModel, r.projectModel);
    EXPECT_EQ(t.DelayInMs, r.delayInMs);
    EXPECT_EQ(t.DelayOutMs, r.delayOutMs);
    EXPECT_EQ(t.TriggerSettings, r.triggerSettings);
    EXPECT_EQ(t.SubOnly, r.subOnly);
}

INSTANTIATE_TEST_SUITE_P(AllTypes, DeviceTypeRows, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return "Type" + std::to_string(info.param.type); });

TEST(DeviceTypeFamilies, WorkingMemoryPositionsOfBothFamilies) {
    // A few positions of each family's image, one per table.
    EXPECT_EQ(kFamilyStd.gainOfs[0], 4);
    EXPECT_EQ(kFamilyStd.gainOfs[4], 257);
    EXPECT_EQ(kFamilyStd.outBase[0], 160);
    EXPECT_EQ(kFamilyStd.eqBandOfs[0], 14);
    EXPECT_EQ(kFamilyStd.eqBandOfs[38], 290);
    EXPECT_EQ(kFamilyStd.muteByte, 344);
    EXPECT_EQ(kFamily860R.gainOfs[6], 420);
    EXPECT_EQ(kFamily860R.outBase[0], 320);
    EXPECT_EQ(kFamily860R.outBase[2], 416);
    EXPECT_EQ(kFamily860R.muteByte, 504);
    EXPECT_EQ(&TypeRow(0).Family, &kFamilyStd);
    EXPECT_EQ(&TypeRow(3).Family, &kFamily860R);
}

// The device-wide settings' places in the device data (device memory), and those only the 860R has.
TEST(DeviceTypeFamilies, DeviceDataPositionsOfBothFamilies) {
    struct Case {
        const char* name;
        int16_t FamilyLayout::*field;
        int16_t std, r860;
    };
    const Case cases[] = {
        {"standby", &FamilyLayout::standbyData, 16, 16},           {"delay unit", &FamilyLayout::delayUnitData, 18, 18},
        {"trigger bits", &FamilyLayout::triggerBitsData, 21, 21},
        {"password", &FamilyLayout::passwordSetData, 22, 22},      {"locked", &FamilyLayout::lockedData, 23, 23},
        {"noise type", &FamilyLayout::noiseTypeData, 32, 32},      {"noise level", &FamilyLayout::noiseLevelData, 33, 33},
        {"noise switch", &FamilyLayout::noiseOnData, kNoByte, 34}, {"digital input", &FamilyLayout::digitalInputData, kNoByte, 38},
        {"LED mode", &FamilyLayout::ledModeData, 45, 45},          {"standby mirroring", &FamilyLayout::stbyMirrorData, 47, 47},
        {"input mixer", &FamilyLayout::mixerData, kNoByte, 608},   {"EQ cursor (editor state)", &FamilyLayout::eqCursorUi, 30, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kFamilyStd.*c.field, c.std);
        EXPECT_EQ(kFamily860R.*c.field, c.r860);
    }
    // The bytes a family places by its list: sleep mode at 17; a byte it does not list it lacks.
    const DataByte unlisted{"Unlisted", nullptr, 0};
    for (const FamilyLayout* L : kFamilyLayouts) {
        EXPECT_EQ(DataPlaceOf(*L, kSleepData), 17);
        EXPECT_EQ(DataPlaceOf(*L, unlisted), kNoByte);
        EXPECT_EQ(DataPlaceOf(*L, kStandbyData), 16);
    }
    // A place is there exactly where the family has the feature.
    EXPECT_EQ(kFamilyStd.noiseOnData != kNoByte, kFamilyStd.noiseSwitch);
    EXPECT_EQ(kFamily860R.noiseOnData != kNoByte, kFamily860R.noiseSwitch);
    EXPECT_EQ(kFamilyStd.mixerData != kNoByte, kFamilyStd.inputMixer);
    EXPECT_EQ(kFamily860R.mixerData != kNoByte, kFamily860R.inputMixer);
}

// A channel's EQ bypass and its dynamics bypass are bit ch of their own byte of the working memory
// (standard 347 and 346, 860R 507 and 506), read from the image itself: the two bytes carry
// different bits here, so a reader of the wrong byte or bit shows.
TEST(DeviceTypeFamilies, ChannelBypassFlagsAreTheirBitsOfTheImage) {
    struct Case {
        const FamilyLayout* family;
        std::size_t size, eqAt, dynAt;
    };
    const Case cases[] = {{&kFamilyStd, 353, 347, 346}, {&kFamily860R, 513, 507, 506}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eqAt);
        std::vector<uint8_t> dsp(c.size, 0);
        dsp[c.eqAt] = 0b00000101;   // channels 0 and 2
        dsp[c.dynAt] = 0b10000010;  // channels 1 and 7
        const std::vector<int16_t> eq = {1, 0, 1, 0, 0, 0, 0, 0};
        const std::vector<int16_t> dyn = {0, 1, 0, 0, 0, 0, 0, 1};
        for (const ChannelId ch : kAllChannels) {
            EXPECT_EQ(ChanEqBypass(*c.family, dsp, ch), eq[ch.Index()]) << ch.Number();
            EXPECT_EQ(DynFlag(*c.family, dsp, ch), dyn[ch.Index()]) << ch.Number();
        }
        // Bit 7 and numbers outside 0..6 name no channel, so nothing reads them.
        for (int16_t ch : {-1, 7, 8, 99}) EXPECT_FALSE(ChannelId::Of(ch).has_value()) << ch;
        // An image too short to hold the byte is a fault of the caller, not a flag.
        EXPECT_THROW(ChanEqBypass(*c.family, std::span<const uint8_t>(dsp).first(c.dynAt), Ch(0)), std::out_of_range);
    }
}

// What each family gives where its windows and files part: its editor's registry, the copy
// dialog's inputs, its factory memory, its image and stored programs (writable and read-only), and
// how a program is stored and read.
TEST(DeviceTypeFamilies, EachFamilyNamesItsEditorItsCopyInputsAndItsPrograms) {
    auto s = std::make_unique<Shared>();
    DeviceSlot& d = s->Slots[4];
    struct Case {
        int16_t type;
        const FamilyLayout* family;
        EditorRegistry* Shared::*editors;
        std::vector<std::string> copyInputs;
        size_t factoryBytes;
        const uint8_t* lastProgram;  // program 64's record
        size_t programRecord;
        int32_t programNumberAt, readBlock;
        const uint8_t *dsp, *data, *uiState;  // the slot's image of the family
        size_t dspUsed, mixerBytes;
        int32_t currentNameAddr;
    };
    const Case cases[] = {
        {0, &kFamilyStd, &Shared::StdRegistry, {"Input L", "Input R"}, 352, d.ProgImageStd[64].Dsp.data(), 353, 351, 64,
         d.ParamImageStd.Dsp.data(), d.ParamImageStd.Data.data(), d.ParamImageStd.UiState.data(), 352, 0, 384},
        {2, &kFamilyStd, &Shared::StdRegistry, {"Input L", "Input R"}, 352, d.ProgImageStd[64].Dsp.data(), 353, 351, 64,
         d.ParamImageStd.Dsp.data(), d.ParamImageStd.Data.data(), d.ParamImageStd.UiState.data(), 352, 0, 384},
        {3, &kFamily860R, &Shared::Registry860R, {"In 1 L", "In 1 R", "In 2 L", "In 2 R"}, 512,
         d.ProgImage860R[64].Dsp.data(), 513, 511, 32, d.ParamImage860R.Dsp.data(), d.ParamImage860R.Data.data(),
         d.ParamImage860R.UiState.data(), 512, 16, 528},
    };
    for (const Case& c : cases) {
        const DeviceType& t = TypeRow(c.type);
        const FamilyLayout& f = t.Family;
        EXPECT_EQ(&f, c.family) << c.type;
        EXPECT_TRUE(f.editors == c.editors) << c.type;
        EXPECT_EQ(std::vector<std::string>(f.copyInputNames.begin(), f.copyInputNames.end()), c.copyInputs) << c.type;
        EXPECT_EQ(f.factoryImage().size(), c.factoryBytes) << c.type;
        const std::span<uint8_t> program = f.storedProgram(d, 64);
        EXPECT_EQ(program.data(), c.lastProgram) << c.type;
        EXPECT_EQ(program.size(), c.programRecord) << c.type;
        EXPECT_EQ(t.Programs.numberAt, c.programNumberAt) << c.type;
        EXPECT_EQ(t.Programs.readBlock, c.readBlock) << c.type;
        // The read-only views are of the same bytes as the writable ones.
        const DeviceSlot& reader = d;
        const std::span<const uint8_t> viewed = f.storedProgramView(reader, 64);
        EXPECT_EQ(viewed.data(), c.lastProgram) << c.type;
        EXPECT_EQ(viewed.size(), c.programRecord) << c.type;
        for (const FamilyImageView& img : {FamilyImageView(f.image(d)), f.imageView(reader)}) {
            EXPECT_EQ(img.dsp.data(), c.dsp) << c.type;
            EXPECT_EQ(img.dsp.size(), c.programRecord) << c.type;
            EXPECT_EQ(img.data.data(), c.data) << c.type;
            EXPECT_EQ(img.data.size(), 769u) << c.type;
            EXPECT_EQ(img.uiState.data(), c.uiState) << c.type;
            EXPECT_EQ(img.uiState.size(), 81u) << c.type;
        }
        EXPECT_EQ(f.dspUsed, c.dspUsed) << c.type;
        EXPECT_EQ(f.factoryMixer().size(), c.mixerBytes) << c.type;
        EXPECT_EQ(f.currentNameAddr, c.currentNameAddr) << c.type;
    }
    EXPECT_THROW(kFamily860R.storedProgramView(d, 65), std::out_of_range);
    EXPECT_THROW(kFamilyStd.storedProgram(d, 65), std::out_of_range);
    ASSERT_EQ(kFamilyLayouts.size(), 2u);
    EXPECT_EQ(kFamilyLayouts[0], &kFamilyStd);
    EXPECT_EQ(kFamilyLayouts[1], &kFamily860R);
}

// A type byte or a slot from anywhere reads as one of the four rows, never past the table: a byte
// outside 0..3 as a standard model (the 860R is exactly 3). A number that names no slot reads as
// row 0 too, never as the device of the slot nearest it.
TEST(DeviceTypeLookup, OutOfRangeTypesAndSlotsReadAsRowZero) {
    auto s = std::make_unique<Shared>();
    struct Case {
        int16_t devType;
        int64_t slot;
        int16_t row;
    };
    const Case cases[] = {{3, 5, 3}, {-1, 5, 0}, {4, 5, 0}, {255, 5, 0}, {-32768, 5, 0}, {1, 32, 1}};
    for (const Case& c : cases) {
        s->Slots[static_cast<size_t>(c.slot)].DevType = c.devType;
        EXPECT_EQ(TypeOf(*s, *SlotId::Of(c.slot)).Type, c.row) << c.devType;
        EXPECT_EQ(TypeRow(c.devType).Type, c.row) << c.devType;
    }
    s->Slots[0].DevType = 2;
    s->Slots[32].DevType = 3;
    // A number that names no slot gets no slot to look up, so it never reads another slot's device.
    for (const int64_t none : {int64_t{-1}, int64_t{33}, int64_t{40}, int64_t{-32768}, int64_t{1} << 40}) {
        EXPECT_FALSE(SlotId::Of(none).has_value()) << none;
    }
    EXPECT_EQ(TypeOf(*s, *SlotId::Of(32)).Type, 3);
}

// A probe reply's type byte: the 0x77 family (types 0 and 3) reports 3 for the 860R, the 0x7F
// family (types 1 and 2) reports 1 for itself; any other byte leaves the family's other model.
TEST(DeviceTypeLookup, AProbeReplyNamesTheTypeOfTheProbedFamily) {
    struct Case {
        int16_t probed;
        uint8_t typeByte;
        int16_t found;
    };
    const Case cases[] = {{3, 3, 3}, {3, 0, 0}, {0, 3, 3}, {0, 0, 0},   {3, 1, 0}, {0, 255, 0}, {1, 1, 1},
                          {1, 2, 2}, {2, 1, 1}, {2, 2, 2}, {1, 3, 2}, {2, 0, 2},   {1, 255, 2}};
    for (const Case& c : cases) EXPECT_EQ(ProbedType(c.probed, c.typeByte), c.found) << c.probed << " " << +c.typeByte;
    EXPECT_TRUE(IsProbeCode(0x77));
    EXPECT_TRUE(IsProbeCode(0x7F));
    EXPECT_FALSE(IsProbeCode(0x00));
    EXPECT_FALSE(IsProbeCode(0x78));
    for (const int16_t t : {-1, 4, 255}) EXPECT_FALSE(IsDeviceType(t)) << t;
    for (const int16_t t : {0, 1, 2, 3}) EXPECT_TRUE(IsDeviceType(t)) << t;
}

}  // namespace
}  // namespace sonvela

namespace sonvela {
namespace {

struct TypeChangeWindows : WindowHooks {
    MsgAnswer MsgBox(const std::string&, MsgButtons, MsgIcon, const std::string&) override { return MsgAnswer::Ok; }
    void SetDeviceListRow(SlotId, const std::string&) override {}
    void CloseEditor(SlotId) override {}
    void DeviceTypeChanged(SlotId slot) override { changed.push_back(slot.Number()); }
    std::vector<int> changed;
};

// A slot of type 0 whose data were read, told of type `named`: only a known, other type is taken,
// makes the data stale and is told once.
TEST(AdoptDeviceType, TakesOnlyAKnownOtherTypeAndTellsTheWindowsOnce) {
    const struct {
        int16_t named;
        bool taken;
    } cases[] = {{0, false}, {3, true}, {2, true}, {4, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        auto s = std::make_unique<Shared>();
        TypeChangeWindows windows;
        s->Windows = &windows;
        const SlotId slot = *SlotId::Of(5);
        s->Slot(slot).DevDataValid = true;
        EXPECT_EQ(AdoptDeviceType(*s, slot, c.named), c.taken);
        EXPECT_EQ(s->Slot(slot).DevType, c.taken ? c.named : 0);
        EXPECT_EQ(s->Slot(slot).DevDataValid, !c.taken);
        EXPECT_EQ(windows.changed, c.taken ? std::vector<int>{5} : std::vector<int>{});
    }
}

}  // namespace
}  // namespace sonvela
