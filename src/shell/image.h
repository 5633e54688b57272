#pragma once
// Parameter image records of a device slot and the stored-program records.
// A preset file is one image record written raw in field order; a project
// file holds program records one after another.

#include <array>
#include <cstddef>
#include <cstdint>

namespace sonvela {

inline constexpr std::size_t kDspStdSize = 353;    // working memory 0..351, 352 spare
inline constexpr std::size_t kDsp860RSize = 513;   // working memory 0..511, 512 spare
inline constexpr std::size_t kDataSize = 769;      // device memory 0..768
inline constexpr std::size_t kUiStateSize = 81;    // editor state
inline constexpr std::size_t kDspStdUsed = 352;    // working-memory bytes a standard device has
inline constexpr std::size_t kDsp860RUsed = 512;   // working-memory bytes an 860R has

// Image of a standard-model device (types 0-2).
struct ImageStdRec {
    std::array<uint8_t, kDspStdSize> Dsp{};
    std::array<uint8_t, kDataSize> Data{};
    std::array<uint8_t, kUiStateSize> UiState{};
};

// Image of an 860R (type 3).
struct Image860RRec {
    std::array<uint8_t, kDsp860RSize> Dsp{};
    std::array<uint8_t, kDataSize> Data{};
    std::array<uint8_t, kUiStateSize> UiState{};
};

// One stored program: the layout of the image's Dsp field.
struct ProgRecStd {
    std::array<uint8_t, kDspStdSize> Dsp{};
};

struct ProgRec860R {
    std::array<uint8_t, kDsp860RSize> Dsp{};
};

inline constexpr std::size_t kImageStdSize = kDspStdSize + kDataSize + kUiStateSize;     // 1203
inline constexpr std::size_t kImage860RSize = kDsp860RSize + kDataSize + kUiStateSize;   // 1363

static_assert(sizeof(ImageStdRec) == 1203 && kImageStdSize == 1203);
static_assert(sizeof(Image860RRec) == 1363 && kImage860RSize == 1363);
static_assert(sizeof(ProgRecStd) == 353);
static_assert(sizeof(ProgRec860R) == 513);

}  // namespace sonvela
