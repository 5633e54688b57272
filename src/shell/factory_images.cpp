#include "shell/factory_images.h"

#include <cstddef>
#include <string_view>

#include "shell/tables.h"

namespace sonvela {
namespace {

constexpr uint8_t kGain0dB = 120;         // gain byte of 0 dB
constexpr uint8_t kBandQ = 9;             // QTable index of Q 0.67
constexpr uint8_t kBandGain0dB = 30;      // EQ gain byte of 0 dB
constexpr uint8_t kRouteOn0dB = 158;      // routing / mixer cell: on at 0 dB
constexpr uint8_t kRouteOnMinus6dB = 152; // on at -6 dB
constexpr uint8_t kRouteOff = 30;         // off, level byte of 0 dB
constexpr uint8_t kSpeakerDrive = 21;     // field value 1 for each of the three outputs
constexpr std::string_view kProgName = "Default         ";  // 16 characters

// Input band frequencies in Hz; band 2 is 868 Hz, the bands are not sorted.
constexpr std::array<int, 12> kInputBandHz = {40, 80, 868, 200, 400, 800, 1000, 2000, 4000, 10000, 12000, 16000};
constexpr std::array<int, 5> kOutputBandHz = {125, 250, 1000, 4000, 8000};

template <std::size_t N>
constexpr void PutWordBE(std::array<uint8_t, N>& img, int at, int v) {
    img[static_cast<std::size_t>(at)] = static_cast<uint8_t>(v / 256);
    img[static_cast<std::size_t>(at + 1)] = static_cast<uint8_t>(v % 256);
}

template <std::size_t N>
constexpr void PutBand(std::array<uint8_t, N>& img, int at, int hz) {
    img[static_cast<std::size_t>(at)] = 0;  // Bell
    PutWordBE(img, at + 1, hz);
    img[static_cast<std::size_t>(at + 3)] = kBandQ;
    img[static_cast<std::size_t>(at + 4)] = kBandGain0dB;
}

template <std::size_t N>
constexpr void PutName(std::array<uint8_t, N>& img, int at) {
    for (std::size_t i = 0; i < kProgName.size(); ++i)
        img[static_cast<std::size_t>(at) + i] = static_cast<uint8_t>(kProgName[i]);
}

// The input block, the same in every input of both families.
template <std::size_t N>
constexpr void PutInput(std::array<uint8_t, N>& img, int base, int gainAt, int cmpAt, int firstBandAt) {
    const auto b = static_cast<std::size_t>(base);
    img[b + 0] = 1;  // noise gate bypassed
    img[b + 1] = 2;  // threshold index
    img[b + 2] = 5;  // release index: "300"
    img[b + 3] = 6;  // attack index: "7"
    img[static_cast<std::size_t>(gainAt)] = kGain0dB;
    // compressor: threshold, ratio, knee, release index (1.1 s), attack index (5 ms), make-up
    const std::array<uint8_t, 6> cmp = {150, 20, 0, 10, 0, 0};
    for (std::size_t i = 0; i < cmp.size(); ++i) img[static_cast<std::size_t>(cmpAt) + i] = cmp[i];
    for (std::size_t k = 0; k < kInputBandHz.size(); ++k)
        PutBand(img, firstBandAt + 5 * static_cast<int>(k), kInputBandHz[k]);
}

// The parts of an output block both families share: gain, limiter, filters, bands.
template <std::size_t N>
constexpr void PutOutputCommon(std::array<uint8_t, N>& img, int gainAt, int limAt, int hpAt, int lpAt,
                               int firstBandAt) {
    img[static_cast<std::size_t>(gainAt)] = kGain0dB;
    img[static_cast<std::size_t>(limAt)] = 150;     // threshold byte
    img[static_cast<std::size_t>(limAt + 1)] = 20;  // release index: "2.1"
    img[static_cast<std::size_t>(limAt + 2)] = 0;   // attack index: "1"
    PutWordBE(img, hpAt, 20);                       // high-pass at 20 Hz, slope 0 (off)
    PutWordBE(img, lpAt, 20000);                    // low-pass at 20000 Hz, slope 0 (off)
    for (std::size_t k = 0; k < kOutputBandHz.size(); ++k)
        PutBand(img, firstBandAt + 5 * static_cast<int>(k), kOutputBandHz[k]);
}

constexpr std::array<uint8_t, 352> BuildStd() {
    std::array<uint8_t, 352> img{};
    for (std::size_t i = 0; i < InBaseStd.size(); ++i)
        PutInput(img, InBaseStd[i], GainOfsStd[i], CmpOfsStd[i], EqBandOfsStd[static_cast<std::size_t>(EqBandBaseStd[i])]);
    for (std::size_t j = 0; j < OutBaseStd.size(); ++j) {
        const std::size_t ch = 2 + j;
        img[static_cast<std::size_t>(OutBaseStd[j])] = static_cast<uint8_t>(j);  // Input L, Input R, Input L+R
        PutOutputCommon(img, GainOfsStd[ch], LimOfsStd[ch], XoverOfsStd[2 * j], XoverOfsStd[2 * j + 1],
                        EqBandOfsStd[static_cast<std::size_t>(EqBandBaseStd[ch])]);
    }
    PutName(img, ProgNameByteStd);
    img[VoltageByteStd] = kSpeakerDrive;
    img[DynBypassByteStd] = 31;  // all five channels bypassed
    img[EqBypassByteStd] = 31;
    for (const PlaceByte& b : PlaceBytesStd) img[static_cast<std::size_t>(b.at)] = b.factory;
    return img;
}

constexpr std::array<uint8_t, 512> Build860R() {
    std::array<uint8_t, 512> img{};
    for (std::size_t i = 0; i < InBase860R.size(); ++i)
        PutInput(img, InBase860R[i], GainOfs860R[i], CmpOfs860R[i],
                 EqBandOfs860R[static_cast<std::size_t>(EqBandBase860R[i])]);
    // Routing cells for In1L, In1R, In2L, In2R; the Sub takes In1L and In1R at -6 dB.
    const std::array<std::array<uint8_t, 4>, 3> routing = {{
        {kRouteOn0dB, kRouteOff, kRouteOff, kRouteOff},
        {kRouteOff, kRouteOn0dB, kRouteOff, kRouteOff},
        {kRouteOnMinus6dB, kRouteOnMinus6dB, kRouteOff, kRouteOff},
    }};
    for (std::size_t j = 0; j < OutBase860R.size(); ++j) {
        const std::size_t ch = 4 + j;
        for (std::size_t c = 0; c < 4; ++c) img[static_cast<std::size_t>(OutBase860R[j]) + c] = routing[j][c];
        PutOutputCommon(img, GainOfs860R[ch], LimOfs860R[ch], XoverOfs860R[2 * j], XoverOfs860R[2 * j + 1],
                        EqBandOfs860R[static_cast<std::size_t>(EqBandBase860R[ch])]);
    }
    PutName(img, ProgNameByte860R);
    img[VoltageByte860R] = kSpeakerDrive;
    img[DynBypassByte860R] = 127;  // all seven channels bypassed
    img[EqBypassByte860R] = 127;
    for (const PlaceByte& b : PlaceBytes860R) img[static_cast<std::size_t>(b.at)] = b.factory;
    return img;
}

constexpr std::array<uint8_t, 16> BuildMixer() {
    std::array<uint8_t, 16> m{};
    for (std::size_t row = 0; row < 4; ++row)
        for (std::size_t col = 0; col < 4; ++col) m[4 * row + col] = row == col ? kRouteOn0dB : kRouteOff;
    return m;
}

constexpr std::array<uint8_t, 352> kImageStd = BuildStd();
constexpr std::array<uint8_t, 512> kImage860R = Build860R();
constexpr std::array<uint8_t, 16> kMixer860R = BuildMixer();

}  // namespace

const std::array<uint8_t, 352>& DefaultImageStd() { return kImageStd; }
const std::array<uint8_t, 512>& DefaultImage860R() { return kImage860R; }
const std::array<uint8_t, 16>& DefaultMixer860R() { return kMixer860R; }

}  // namespace sonvela
