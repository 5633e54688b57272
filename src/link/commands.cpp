#include "link/commands.h"

#include <algorithm>
#include <array>

#include "link/frames.h"
#include "shell/device_types.h"

namespace sonvela {
namespace {

constexpr int32_t kSlowMs = 20000;
constexpr int32_t kShortMs = 2000;
constexpr int32_t kMetersMs = 3000;
constexpr int32_t kUsualMs = 5000;

// Codes no request of this program sends that the reply table still names, by the row they fall in.
constexpr std::array<uint8_t, 5> kUnsentSlow{24, 30, 33, 37, 41};
constexpr std::array<uint8_t, 5> kUnsentShort{18, 19, 20, 23, 39};

// Commands whose reply may take up to 20 s: the device writes its memory before it answers.
constexpr std::array<uint8_t, 12> kSlowCodes{CmdSetEqBypass,   CmdBye,         CmdRecallProgram, CmdReadProgramStates,
                                             CmdReadVersions,  CmdSetDigitalInput, CmdStoreProgram, CmdApplyImage,
                                             CmdSetChannelLinks, CmdCopyChannel, CmdWriteImageBlock, CmdWriteMemBlock};

template <std::size_t N>
bool In(const std::array<uint8_t, N>& codes, uint8_t code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

ReplyRule ReplyFor(uint8_t code, uint8_t p3, int16_t devType) {
    if (code == CmdReadImageBlock || code == CmdReadMemBlock) return {static_cast<int16_t>(p3 + 5), kSlowMs, true};
    if (code == CmdReadMeters) return {static_cast<int16_t>(TypeRow(devType).Meter.length), kMetersMs, true};
    if (In(kSlowCodes, code) || In(kUnsentSlow, code)) return {CommandFrameLen, kSlowMs, true};
    if (code == CmdNoReply) return {0, 0, false};
    if (In(kUnsentShort, code)) return {CommandFrameLen, kShortMs, true};
    // The probes, the hello, ping and every other code (51 and 56, named by the table, included).
    return {CommandFrameLen, kUsualMs, true};
}

} // namespace sonvela
