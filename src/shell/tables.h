#pragma once
// Constant tables: model tables, names, image position tables, value lists
// and the response-curve frequency axis. All immutable, all built at compile
// time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sonvela {

// --- model tables, indexed by device type 0..3 ------------------------------

inline constexpr std::array<std::string_view, 4> ModelName = {" TQ4-860 ", " TQ4-240 ", " TQ2-5400 ",
                                                              " TQ4-860 "};
inline constexpr std::array<int16_t, 4> LastProgram = {63, 55, 15, 55};  // highest index, not a count
inline constexpr std::array<int32_t, 4> BaudRate = {57600, 9600, 9600, 57600};
inline constexpr std::array<uint8_t, 4> ProbeCmd = {0x77, 0x7F, 0x7F, 0x77};

// --- names ------------------------------------------------------------------

inline constexpr std::array<std::string_view, 5> ChanNamesStd = {"InL", "InR", "Left", "Right", "Sub"};
inline constexpr std::array<std::string_view, 7> ChanNames860R = {"In1L", "In1R", "In2L", "In2R",
                                                                  "Left", "Right", "Sub"};
inline constexpr std::array<std::string_view, 6> FilterTypeName = {"Bell", "HiShQ", "LoShQ",
                                                                   "HP-Q", "LP-Q", "Notch"};
inline constexpr std::array<std::string_view, 3> MeterPointIn = {"BG", "AG", "AC"};
inline constexpr std::array<std::string_view, 3> MeterPointOut = {"AM", "BL", "AL"};
// The meter points' words: the channel page's popup shows them, and they are how the short
// captions above are read out.
inline constexpr std::array<std::string_view, 3> MeterPointWordsIn = {"Before Gain", "After Gain", "After Compressor"};
inline constexpr std::array<std::string_view, 3> MeterPointWordsOut = {"After Mute", "Before Limiter", "After Limiter"};
inline constexpr std::array<std::string_view, 2> DelayUnit = {" ms", " m"};
inline constexpr std::array<std::string_view, 16> EmptyProgName = {
    "P", "r", "o", "g", "r", "a", "m", " ", "E", "m", "p", "t", "y", " ", " ", " "};

// The name of an empty stored program: the entries of EmptyProgName joined.
inline constexpr std::string_view EmptyProgNameText = "Program Empty   ";

// --- position tables of the standard models (working-memory addresses) -----

inline constexpr std::array<int16_t, 2> InBaseStd = {0, 80};
inline constexpr std::array<int16_t, 5> GainOfsStd = {4, 84, 161, 209, 257};
inline constexpr std::array<int16_t, 5> DelayOfsStd = {5, 85, 162, 210, 258};
inline constexpr std::array<int16_t, 5> BandBypassOfsStd = {74, 154, 199, 247, 295};
inline constexpr std::array<int16_t, 3> OutBaseStd = {160, 208, 256};
inline constexpr std::array<int16_t, 6> XoverOfsStd = {168, 171, 216, 219, 264, 267};
inline constexpr std::array<int16_t, 2> CmpOfsStd = {8, 88};
inline constexpr std::array<int16_t, 5> LimOfsStd = {8, 88, 165, 213, 261};

// Bands 0..11 of each input at 14 + 5k of its block, bands 0..4 of each output at 14 + 5k of its block.
inline constexpr std::array<int16_t, 39> EqBandOfsStd = [] {
    std::array<int16_t, 39> t{};
    std::size_t b = 0;
    for (int16_t base : InBaseStd)
        for (int k = 0; k < 12; ++k) t[b++] = static_cast<int16_t>(base + 14 + 5 * k);
    for (int16_t base : OutBaseStd)
        for (int k = 0; k < 5; ++k) t[b++] = static_cast<int16_t>(base + 14 + 5 * k);
    return t;
}();

inline constexpr int16_t AnalogModeByteStd = 341;
inline constexpr int16_t DigitalModeByteStd = 342;
inline constexpr int16_t VoltageByteStd = 343;
inline constexpr int16_t MuteByteStd = 344;
inline constexpr int16_t PolarityByteStd = 345;
inline constexpr int16_t DynBypassByteStd = 346;
inline constexpr int16_t EqBypassByteStd = 347;
inline constexpr int16_t InputSourceByteStd = 348;
inline constexpr int16_t TriggerByteStd = 349;
inline constexpr int16_t LinkByteStd = 350;
inline constexpr int16_t ProgNumByteStd = 351;
inline constexpr int16_t ProgNameByteStd = 320;  // 16 name bytes 320..335
// Working-memory bytes of strip parameters named by their row (commands/params.h: ParamPlace::named)
// rather than by a field of FamilyLayout, each with the value a device comes from the factory with.
struct PlaceByte {
    std::string_view name;
    int16_t at;
    uint8_t factory;
};
inline constexpr std::array<PlaceByte, 0> PlaceBytesStd{};

// --- position tables of the 860R --------------------------------------------

inline constexpr std::array<int16_t, 4> InBase860R = {0, 80, 160, 240};
inline constexpr std::array<int16_t, 7> GainOfs860R = {4, 84, 164, 244, 324, 372, 420};
inline constexpr std::array<int16_t, 7> DelayOfs860R = {5, 85, 165, 245, 325, 373, 421};
inline constexpr std::array<int16_t, 7> BandBypassOfs860R = {74, 154, 234, 314, 362, 410, 458};
inline constexpr std::array<int16_t, 3> OutBase860R = {320, 368, 416};
inline constexpr std::array<int16_t, 6> XoverOfs860R = {331, 334, 379, 382, 427, 430};
inline constexpr std::array<int16_t, 4> CmpOfs860R = {8, 88, 168, 248};
inline constexpr std::array<int16_t, 7> LimOfs860R = {8, 88, 168, 248, 328, 376, 424};

// 14 + 80i + 5k for input i, row k 0..11; 337 + 48j + 5k for output j, row k 0..4.
inline constexpr std::array<int16_t, 63> EqBandOfs860R = [] {
    std::array<int16_t, 63> t{};
    std::size_t b = 0;
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 12; ++k) t[b++] = static_cast<int16_t>(14 + 80 * i + 5 * k);
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 5; ++k) t[b++] = static_cast<int16_t>(337 + 48 * j + 5 * k);
    return t;
}();

inline constexpr int16_t VoltageByte860R = 503;
inline constexpr int16_t MuteByte860R = 504;
inline constexpr int16_t PolarityByte860R = 505;
inline constexpr std::array<PlaceByte, 0> PlaceBytes860R{};
inline constexpr int16_t DynBypassByte860R = 506;
inline constexpr int16_t EqBypassByte860R = 507;
inline constexpr int16_t TriggerByte860R = 509;
inline constexpr int16_t LinkByte860R = 510;
inline constexpr int16_t ProgNumByte860R = 511;
inline constexpr int16_t ProgNameByte860R = 464;  // 16 name bytes 464..479

// --- device data and editor state ------------------------------------------------
// Device data (the image's Data, device memory 0..767): the device-wide settings, at the same
// places on both families; those of the 860R alone are marked so.
inline constexpr int16_t StandbyData = 16;        // 1 in standby
inline constexpr int16_t SleepData = 17;          // sleep mode, 1 on
inline constexpr int16_t DelayUnitData = 18;      // index into DelayUnit
inline constexpr int16_t TriggerBitsData = 21;    // bit 0 input line, bit 1 output line, bit 2 input trigger
inline constexpr uint8_t InputTriggerBit = 4;
inline constexpr int16_t PasswordSetData = 22;
inline constexpr int16_t LockedData = 23;
inline constexpr int16_t NoiseTypeData = 32;      // 0 white, 1 pink
inline constexpr int16_t NoiseLevelData = 33;     // code 0..40
inline constexpr int16_t NoiseOnData860R = 34;    // the noise generator's own switch
inline constexpr int16_t DigitalInputData860R = 38;
inline constexpr int16_t LedModeData = 45;        // 0..2
inline constexpr int16_t StbyMirrorData = 47;     // standby mirroring, 1 on
inline constexpr int16_t MixerData860R = 608;     // 608..623: the input mixer's cells, four per input
// Editor state (the image's UiState): the EQ cursor switch of channel ch at EqCursorUi + ch.
inline constexpr int16_t EqCursorUi = 30;

// --- bit and band tables -----------------------------------------------------

inline constexpr std::array<uint8_t, 8> BitMask = {1, 2, 4, 8, 16, 32, 64, 128};
inline constexpr std::array<uint8_t, 8> BitClear = {254, 253, 251, 247, 239, 223, 191, 127};

inline constexpr std::array<int16_t, 5> EqBandBaseStd = {0, 12, 24, 29, 34};
inline constexpr std::array<int16_t, 5> EqBandLastStd = {11, 11, 4, 4, 4};
inline constexpr std::array<int16_t, 7> EqBandBase860R = {0, 12, 24, 36, 48, 53, 58};
inline constexpr std::array<int16_t, 7> EqBandLast860R = {11, 11, 11, 11, 4, 4, 4};

// --- value tables ------------------------------------------------------------

// Q of a Bell band by its Q byte 0..100; given value by value, no formula.
inline constexpr std::array<double, 101> QTable = {
    0.4,  0.42, 0.45, 0.47, 0.5,  0.53, 0.56, 0.59, 0.63, 0.67, 0.71, 0.75, 0.79, 0.84, 0.89,
    0.94, 1.0,  1.06, 1.12, 1.19, 1.26, 1.3,  1.4,  1.5,  1.6,  1.7,  1.8,  1.9,  2.0,  2.1,
    2.2,  2.4,  2.5,  2.7,  2.8,  3.0,  3.2,  3.4,  3.6,  3.8,  4.0,  4.2,  4.5,  4.8,  5.0,
    5.3,  5.7,  6.0,  6.3,  6.7,  7.1,  7.6,  8.0,  8.5,  9.0,  9.5,  10.1, 10.7, 11.3, 12.0,
    12.7, 13.5, 14.0, 15.0, 16.0, 17.0, 18.0, 19.0, 20.0, 21.0, 23.0, 24.0, 25.0, 27.0, 29.0,
    30.0, 32.0, 34.0, 36.0, 38.0, 40.0, 43.0, 45.0, 48.0, 51.0, 54.0, 57.0, 60.0, 64.0, 68.0,
    72.0, 76.0, 81.0, 85.0, 91.0, 96.0, 102,  108,  114,  121,  128};

// Noise gate times in ms, as texts.
inline constexpr std::array<std::string_view, 13> NgReleaseList = {
    "10", "25", "50", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"};
inline constexpr std::array<std::string_view, 29> NgAttackList = {
    "1",  "2",  "3",  "4",  "5",  "6",   "7",   "8",   "9",   "10",  "15",  "20",  "30",  "40", "50",
    "60", "70", "80", "90", "100", "200", "300", "400", "500", "600", "700", "800", "900", "1000"};

// Compressor release in s ((i + 1) / 10) and attack in ms, as numbers.
inline constexpr std::array<double, 30> CmpReleaseList = [] {
    std::array<double, 30> t{};
    for (int i = 0; i < 30; ++i) t[static_cast<std::size_t>(i)] = (i + 1) / 10.0;
    return t;
}();
inline constexpr std::array<double, 30> CmpAttackList = {5,  6,  7,  8,  9,  10, 11, 12,  13,  14,
                                                         15, 16, 17, 18, 19, 20, 25, 30,  40,  50,
                                                         60, 70, 80, 90, 100, 120, 140, 160, 180, 200};

namespace detail {
// "0.1" .. "5.0": (i + 1) / 10 with exactly one decimal, three characters each.
inline constexpr std::array<char, 150> LimReleaseChars = [] {
    std::array<char, 150> c{};
    for (int i = 0; i < 50; ++i) {
        const int tenths = i + 1;
        c[static_cast<std::size_t>(3 * i)] = static_cast<char>('0' + tenths / 10);
        c[static_cast<std::size_t>(3 * i + 1)] = '.';
        c[static_cast<std::size_t>(3 * i + 2)] = static_cast<char>('0' + tenths % 10);
    }
    return c;
}();
}  // namespace detail

// Limiter release in s and attack in ms, as texts.
inline constexpr std::array<std::string_view, 50> LimReleaseList = [] {
    std::array<std::string_view, 50> t{};
    for (std::size_t i = 0; i < 50; ++i) t[i] = std::string_view(detail::LimReleaseChars.data() + 3 * i, 3);
    return t;
}();
inline constexpr std::array<std::string_view, 41> LimAttackList = {
    "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",   "9",   "10",  "11",  "12",  "13",  "14",
    "15", "16", "17", "18", "19", "20", "25", "30",  "40",  "50",  "60",  "70",  "80",  "90",
    "100", "120", "140", "160", "180", "200", "300", "400", "500", "600", "700", "800", "900"};

// Frequency in Hz of each of the 1584 response-curve points.
inline constexpr std::size_t kPointCount = 1584;

namespace detail {
// Nearest whole number of a non-negative value (the axis never meets a half).
constexpr int NearestWhole(double v) {
    const int n = static_cast<int>(v);
    return (v - n) >= 0.5 ? n + 1 : n;
}
}  // namespace detail

inline constexpr std::array<int16_t, kPointCount> PointFreq = [] {
    std::array<int16_t, kPointCount> t{};
    std::size_t p = 0;
    for (int f = 20; f <= 499; ++f) t[p++] = static_cast<int16_t>(f);
    // Each quotient is computed first, then multiplied by x and added to the start.
    const struct { double start; double quotient; } segs[] = {
        {500.0, 500.0 / 300.0}, {1000.0, 2000.0 / 300.0}, {3000.0, 7000.0 / 300.0}};
    for (const auto& s : segs)
        for (int x = 0; x <= 300; ++x) t[p++] = static_cast<int16_t>(detail::NearestWhole(s.start + x * s.quotient));
    for (int x = 0; x <= 200; ++x)
        t[p++] = static_cast<int16_t>(detail::NearestWhole(10000.0 + x * (10000.0 / 200.0)));
    return t;
}();

// --- helpers -----------------------------------------------------------------

// The number a list entry text stands for, read with "." as the decimal point
// whatever the locale. Not a number gives NaN.
double ListNumber(std::string_view text);

// Entry `i` of a table, with `i` clamped into its bounds: device and file
// bytes index tables without ever reading outside them.
template <typename Table>
constexpr const typename Table::value_type& TableAt(const Table& table, long long i) {
    const long long last = static_cast<long long>(table.size()) - 1;
    return table[static_cast<std::size_t>(i < 0 ? 0 : (i > last ? last : i))];
}

}  // namespace sonvela
