// The device's protocol state machine: request frames in, replies out, every
// set command mirrored into working or device memory the way the program
// mirrors it in its parameter image.

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "devsim.h"
#include "shell/factory_images.h"
#include "shell/tables.h"

namespace sonvela::devsim {

namespace {

// Plays the device's side of the protocol: FrameSplitter cuts request frames out of a byte stream,
// and Device::Handle answers one frame with one reply, or with an empty vector for silence.
// Queries, block transfers and program commands are dealt with in Handle itself; the other codes
// go on to ApplySet, which writes parameters to memory. Two byte arrays hold the state: work_ is
// the running image, and dev_ holds device settings followed by the stored programs. Storing and
// recalling a program copy a whole image between them. A Layout tells where each model family
// keeps its parameters, so both families share the same command code.
constexpr uint8_t kHeader = 0x1F;
constexpr uint8_t kEnd = 0xF7;
// Four leading bytes, eight parameters and the terminator make 13.
constexpr std::size_t kCommandFrameLen = 13;
constexpr std::size_t kBlockOverhead = 8;  // 7 header bytes + terminator
constexpr std::size_t kReplyLen = 13;

// Command codes the device acts on.
enum : uint8_t {
    kHello = 0,
    kSetGain = 1,
    kSetDelay = 2,
    kSetPolarity = 3,
    kSetXover = 4,
    kSetEqBand = 5,
    kSetEqBypass = 6,
    kSetDynamics = 7,
    kSetOutputRouting = 8,
    kSetMute = 9,
    kWriteMemByte = 17,
    kSetSpeakerDrive = 25,
    kSetNoiseGate = 26,
    kRecallProgram = 27,
    kSetInputSource = 28,
    kSetNoiseGenerator = 29,
    kReadProgramStates = 31,
    kReadVersions = 34,
    kSetDigitalInput = 36,
    kWriteImage4 = 40,
    kStoreProgram = 42,
    kSetStandby = 44,
    kSetTrigger = 46,
    kSetSleepMode = 50,
    kSetSleepGroup = 52,
    kSetLedMode = 53,
    kSetChannelLinks = 54,
    kCopyChannel = 55,
    kReadMeters = 57,
    kWriteImageBlock = 92,
    kReadImageBlock = 93,
    kWriteMemBlock = 94,
    kReadMemBlock = 95,
    kProbeStd = 0x77,
    kProbeOther = 0x7F,
    kSetIpAddress = 120,
    kNoReply = 143,
};

// Only these two requests vary in length. Frame checks and the splitter both depend on this, so a
// new request that carries data has to be added here.
bool IsBlockWrite(uint8_t code) { return code == kWriteImageBlock || code == kWriteMemBlock; }

// Device-memory addresses.
constexpr long kNameAddr = 0;
constexpr std::size_t kNameLen = 16;
constexpr long kStandbyAddr = 16;
constexpr long kNoiseTypeAddr = 32;
constexpr long kNoiseLevelAddr = 33;
constexpr long kNoiseOnAddr = 34;
constexpr long kDigitalInputAddr = 38;
constexpr long kIpAddr = 40;
constexpr long kLedModeAddr = 45;
constexpr long kSleepModeAddr = 17;
constexpr long kTriggerBitsAddr = 21;
constexpr long kStbyMirrorAddr = 47;
// Five sleep groups of three bytes each, 480 to 494.
constexpr long kSleepCfgAddr = 480;
// Four mixer rows of four bytes each, 608 to 623, below the first stored program at 768.
constexpr long kMixerAddr = 608;
constexpr uint8_t kEmptyStatus = 255;
// Storing writes the program's own number as its status, so the numbers must stay below this
// limit. The empty mark, 255, lies above it.
constexpr uint8_t kUsedLimit = 64;  // status bytes below this mark a used program

// Where a family keeps each kind of byte in working memory.
struct Layout {
    // The tables are indexed by channel, inputs first and outputs after them. outBase and xoverOfs
    // are the exceptions: they count from the first output, and xoverOfs has two entries per
    // output. Band offsets form one flat list: row r of channel c is eqBandOfs[eqBandBase[c] + r],
    // and eqBandLast[c] is its last valid row. The spans only refer to the tables and own nothing.
    std::span<const int16_t> inBase, gainOfs, delayOfs, bandBypassOfs, outBase, xoverOfs, cmpOfs, limOfs,
        eqBandOfs, eqBandBase, eqBandLast;
    // Mute, polarity and the two bypass bytes hold one bit per channel; voltage holds two bits per
    // output.
    int voltage, mute, polarity, dynBypass, eqBypass, trigger, link, progName;
    long curProgNameAddr;  // device memory
};

// The values are matched to the members by position. Many members share a type, so two swapped
// entries would compile without complaint.
const Layout kLayoutStd{InBaseStd,      GainOfsStd,      DelayOfsStd,   BandBypassOfsStd, OutBaseStd,
                        XoverOfsStd,    CmpOfsStd,       LimOfsStd,     EqBandOfsStd,     EqBandBaseStd,
                        EqBandLastStd,  VoltageByteStd,  MuteByteStd,   PolarityByteStd,  DynBypassByteStd,
                        EqBypassByteStd, TriggerByteStd, LinkByteStd,   ProgNameByteStd,  384};
const Layout kLayout860R{InBase860R,       GainOfs860R,      DelayOfs860R,      BandBypassOfs860R,
                         OutBase860R,      XoverOfs860R,     CmpOfs860R,        LimOfs860R,
                         EqBandOfs860R,    EqBandBase860R,   EqBandLast860R,    VoltageByte860R,
                         MuteByte860R,     PolarityByte860R, DynBypassByte860R, EqBypassByte860R,
                         TriggerByte860R,  LinkByte860R,     ProgNameByte860R,  528};

const Layout& LayoutOf(int type) { return type == 3 ? kLayout860R : kLayoutStd; }

// The table's names may have spaces on both sides. SetName pads on the right again, which leaves
// the name left-aligned in its field.
std::string TrimmedModelName(int type) {
    std::string_view n = ModelName[static_cast<std::size_t>(type)];
    while (!n.empty() && n.front() == ' ') n.remove_prefix(1);
    while (!n.empty() && n.back() == ' ') n.remove_suffix(1);
    return std::string(n);
}

}  // namespace

// --- frames ------------------------------------------------------------------

bool IsWellFormedRequest(std::span<const uint8_t> f) {
    // The first byte holds the length plus 128, so 127 bytes is the longest frame it can express.
    // The lower limit of 8 makes the reads up to f[6] below valid.
    if (f.size() < kBlockOverhead || f.size() + 128 > 255) return false;
    if (f[0] != f.size() + 128 || f[1] != kHeader || f.back() != kEnd) return false;
    // f[6] counts the data bytes: 16 of them need a frame of 24. Block handling relies on this
    // match to stay inside the frame.
    if (IsBlockWrite(f[3])) return f.size() == f[6] + kBlockOverhead;
    return f.size() == kCommandFrameLen;
}

// Gives "rx" and then each byte as a space and two upper-case hex digits, for example "rx 8D 1F".
std::string LogLine(std::span<const uint8_t> request) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string line = "rx";
    for (const uint8_t b : request) {
        line += ' ';
        line += kHex[b >> 4];
        line += kHex[b & 0x0F];
    }
    return line;
}

// Only collects. One call may complete several frames, so the caller has to call Next until it
// returns nothing.
void FrameSplitter::Feed(std::span<const uint8_t> bytes) { buf_.insert(buf_.end(), bytes.begin(), bytes.end()); }

// Gives up the first byte of a frame that never completes. The following Next then searches the
// remaining bytes, so a real frame queued behind a false start is found.
void FrameSplitter::DropStale() {
    if (!buf_.empty()) buf_.erase(buf_.begin());
}

// Tests the front of the buffer and drops bytes until a frame can start there. It returns nothing
// both when the buffer is empty and when a plausible frame is incomplete; in the second case the
// bytes stay for the next Feed.
std::optional<std::vector<uint8_t>> FrameSplitter::Next() {
    while (!buf_.empty()) {
        // One byte at a time, since the true start may lie inside the rejected stretch.
        const auto dropOne = [this] { buf_.erase(buf_.begin()); };
        // No frame is shorter than 8 bytes, so a first byte below 136 cannot be a length.
        if (buf_[0] < 128 + kBlockOverhead) { dropOne(); continue; }
        const std::size_t len = buf_[0] - 128u;
        // Testing the header as soon as it arrives keeps a stray length byte from holding up the
        // stream for up to 127 bytes.
        if (buf_.size() >= 2 && buf_[1] != kHeader) { dropOne(); continue; }
        // The length must agree with the kind of frame as soon as the bytes that tell are in.
        if (buf_.size() >= 4 && !IsBlockWrite(buf_[3]) && len != kCommandFrameLen) { dropOne(); continue; }
        // For a block, the data count in byte 6 has to confirm the length: a first byte of 0x98
        // means 24 bytes and needs a count of 16.
        if (buf_.size() >= 7 && IsBlockWrite(buf_[3]) && len != buf_[6] + kBlockOverhead) { dropOne(); continue; }
        if (buf_.size() < len) return std::nullopt;
        const std::span<const uint8_t> candidate(buf_.data(), len);
        // Length, header and data count are settled by now, so what can still fail here is the
        // terminator.
        if (!IsWellFormedRequest(candidate)) { dropOne(); continue; }
        // The copy must come before the erase, because candidate points into the buffer.
        std::vector<uint8_t> frame(candidate.begin(), candidate.end());
        buf_.erase(buf_.begin(), buf_.begin() + static_cast<std::ptrdiff_t>(len));
        return frame;
    }
    return std::nullopt;
}

// --- device ------------------------------------------------------------------

Device::Device(int type) : type_(type), reportedType_(static_cast<uint8_t>(type)) {
    // Checked before type is used as an index into the model tables.
    if (type < 0 || type > 3) throw std::invalid_argument("device type must be 0..3");
    if (type == 3)
        work_.assign(DefaultImage860R().begin(), DefaultImage860R().end());
    else
        work_.assign(DefaultImageStd().begin(), DefaultImageStd().end());

    // The base of the program after the last one is the total size. With 64 programs of 352 bytes
    // that is 512 + 352 * 64 = 23040. The writes below need this size to be set first.
    dev_.assign(ProgramBase(LastProgram() + 1), 0);
    SetName(TrimmedModelName(type));
    const uint8_t ip[4] = {192, 168, 0, 100};
    std::copy(std::begin(ip), std::end(ip), dev_.begin() + kIpAddr);
    dev_[kLedModeAddr] = 2;
    if (type == 3) std::copy(DefaultMixer860R().begin(), DefaultMixer860R().end(), dev_.begin() + kMixerAddr);

    // The running program is the factory one; every stored program is empty.
    const Layout& lay = LayoutOf(type);
    // The running program's name is kept a second time, in device memory, and has to be refreshed
    // whenever another program becomes current.
    std::copy_n(work_.begin() + lay.progName, kNameLen, dev_.begin() + lay.curProgNameAddr);
    for (int p = 0; p <= LastProgram(); ++p) {
        const auto base = static_cast<std::ptrdiff_t>(ProgramBase(p));
        std::copy(work_.begin(), work_.end(), dev_.begin() + base);
        // The last byte of an image is its status. For program 0 of the standard family it lies at
        // 512 + 352 - 1 = 863. Overwriting it after the copy marks the program empty although it
        // holds a full image.
        dev_[static_cast<std::size_t>(base) + work_.size() - 1] = kEmptyStatus;
    }
    // 32767, sent as 0x7F 0xFF, stands for no gain reduction.
    meters_.gainReduction.fill(32767);
}

// The qualification is needed because the method's own name hides the table inside the class.
int Device::LastProgram() const { return sonvela::LastProgram[static_cast<std::size_t>(type_)]; }

std::size_t Device::ProgramBase(int p) const {
    // Each slot is as large as the working image: program 3 starts at 512 + 3 * 352 = 1568, or at
    // 768 + 3 * 512 = 2304 for type 3.
    return type_ == 3 ? 768 + 512 * static_cast<std::size_t>(p) : 512 + 352 * static_cast<std::size_t>(p);
}

void Device::SetVersions(std::array<uint8_t, 3> dsp, std::array<uint8_t, 3> firmware) {
    dspVersion_ = dsp;
    fwVersion_ = firmware;
}

void Device::SetName(const std::string& name) {
    // Fills all 16 bytes: a short name is padded with spaces and a longer one is cut. No
    // terminating zero is stored, so Name returns the padding too.
    for (std::size_t i = 0; i < kNameLen; ++i)
        dev_[kNameAddr + i] = i < name.size() ? static_cast<uint8_t>(name[i]) : ' ';
}

std::string Device::Name() const { return std::string(dev_.begin() + kNameAddr, dev_.begin() + kNameAddr + kNameLen); }

void Device::SetStandby(bool on) { dev_[kStandbyAddr] = on ? 1 : 0; }
// Only the value 1 counts as standby. A request can store other values in this byte, and they read
// as off.
bool Device::Standby() const { return dev_[kStandbyAddr] == 1; }

// An address outside the memory reads as 0, which lets a block read past the end keep its full
// length.
uint8_t Device::GetWork(long a) const { return a >= 0 && a < static_cast<long>(work_.size()) ? work_[static_cast<std::size_t>(a)] : 0; }
uint8_t Device::GetDev(long a) const { return a >= 0 && a < static_cast<long>(dev_.size()) ? dev_[static_cast<std::size_t>(a)] : 0; }
// Writes outside the memory are dropped byte by byte, so a block that crosses the end is stored up
// to the last valid address.
void Device::PutWork(long a, uint8_t v) {
    if (a >= 0 && a < static_cast<long>(work_.size())) work_[static_cast<std::size_t>(a)] = v;
}
void Device::PutDev(long a, uint8_t v) {
    if (a >= 0 && a < static_cast<long>(dev_.size())) dev_[static_cast<std::size_t>(a)] = v;
}

// Reads the byte, changes one channel's bit and writes it back, so the other channels keep theirs.
void Device::SetBit(int byteAddr, int bit, bool on) {
    const uint8_t v = GetWork(byteAddr);
    const auto b = static_cast<std::size_t>(bit);
    PutWork(byteAddr, on ? static_cast<uint8_t>(v | BitMask[b]) : static_cast<uint8_t>(v & BitClear[b]));
}

uint8_t Device::ProgramStatus(int p) const {
    // A program that does not exist counts as empty. State queries may therefore run past the last
    // program, and recall needs no range check of its own.
    if (p < 0 || p > LastProgram()) return kEmptyStatus;
    return dev_[ProgramBase(p) + work_.size() - 1];
}

std::vector<uint8_t> Device::Reply(std::size_t length, uint8_t code) const {
    std::vector<uint8_t> r(length, 0);
    // The length byte stops at 255, so for replies longer than 127 bytes it no longer tells the
    // true length. A block read of more than 122 bytes gets there.
    r[0] = static_cast<uint8_t>(std::min<std::size_t>(length + 128, 255));
    if (length > 1) r[1] = kHeader;
    if (length > 3) r[3] = code;
    if (length > 4) r.back() = kEnd;
    return r;
}

std::vector<uint8_t> Device::MeterReply() const {
    const bool r860 = type_ == 3;
    const int channels = ChannelCount();
    // Four leading bytes, three levels per channel, three status bytes and two bytes of gain
    // reduction per channel: 4 + 15 + 3 + 10 = 32 for five channels, plus the end mark. With seven
    // channels the same sum is 42, so the last reading takes the reply's final byte.
    std::vector<uint8_t> r = Reply(r860 ? 42 : 33, kReadMeters);
    for (int m = 0; m < 3; ++m)
        for (int c = 0; c < channels; ++c)
            r[static_cast<std::size_t>(4 + channels * m + c)] =
                meters_.level[static_cast<std::size_t>(m)][static_cast<std::size_t>(c)];
    // Masking to the channels' bits keeps the upper bits free for the standby and sleep flags,
    // which are added afterwards.
    const uint8_t chanBits = r860 ? 0x7F : 0x1F;
    const std::size_t statusAt = r860 ? 25 : 19;
    r[statusAt] = static_cast<uint8_t>(meters_.status & chanBits);
    r[statusAt + 1] = static_cast<uint8_t>(meters_.limiter & chanBits);
    // Seven channels leave just bit 7 free, so sleep goes into the status byte and standby into
    // the limiter byte. Five channels leave room for both flags in the status byte.
    if (r860) {
        if (sleeping_) r[25] |= 0x80;
        if (Standby()) r[26] |= 0x80;
    } else {
        if (Standby()) r[19] |= 0x20;
        if (sleeping_) r[19] |= 0x40;
    }
    r[statusAt + 2] = meters_.clip;
    for (int c = 0; c < channels; ++c) {
        const uint16_t w = meters_.gainReduction[static_cast<std::size_t>(c)];
        // High byte first, as with the other two-byte values of the protocol.
        r[statusAt + 3 + 2 * static_cast<std::size_t>(c)] = static_cast<uint8_t>(w >> 8);
        r[statusAt + 4 + 2 * static_cast<std::size_t>(c)] = static_cast<uint8_t>(w & 0xFF);
    }
    return r;
}

std::vector<uint8_t> Device::Handle(std::span<const uint8_t> req) {
    if (!IsWellFormedRequest(req)) return {};
    const uint8_t code = req[3];
    // A block write may be as short as 8 bytes, but its case uses only p[0] to p[2] as parameters.
    // The other requests have all eight.
    const uint8_t* p = req.data() + 4;  // p[0] = p1 .. p[7] = p8
    const long addr = (static_cast<long>(p[0]) << 8) | p[1];

    switch (code) {
        case kNoReply:
            return {};
        case kProbeStd:
        case kProbeOther: {
            // Silence, not an acknowledgement, is what tells the program that it used the wrong
            // probe.
            if (code != ProbeCmd[static_cast<std::size_t>(type_)]) return {};  // the other family's probe
            auto r = Reply(kReplyLen, code);
            // The probe's reply repeats the request's third byte; the other replies leave it 0.
            r[2] = req[2];
            r[8] = reportedType_;
            r[11] = kHeader;
            return r;
        }
        case kHello: {
            lastLinkKind_ = p[7];
            // A type set for later is adopted once the counted hellos have been answered. With a
            // count of 2, two hellos still give the old type and the third gives the new one. The
            // exchange also empties laterType_, which stops the countdown below.
            if (laterType_ && hellosBeforeType_ == 0) reportedType_ = *std::exchange(laterType_, std::nullopt);
            if (laterType_) --hellosBeforeType_;
            auto r = Reply(kReplyLen, code);
            r[8] = reportedType_;
            return r;
        }
        case kReadVersions: {
            auto r = Reply(kReplyLen, code);
            std::copy(dspVersion_.begin(), dspVersion_.end(), r.begin() + 4);
            std::copy(fwVersion_.begin(), fwVersion_.end(), r.begin() + 7);
            return r;
        }
        case kReadProgramStates: {
            auto r = Reply(kReplyLen, code);
            // Reports eight programs starting with p[0]; numbers past the last one come out as
            // 255.
            for (int k = 0; k < 8; ++k) r[static_cast<std::size_t>(4 + k)] = ProgramStatus(p[0] + k);
            return r;
        }
        case kStoreProgram: {
            const int prog = p[0];
            // A number past the last program stores nothing, and the request is acknowledged all
            // the same.
            if (prog <= LastProgram()) {
                const std::size_t base = ProgramBase(prog);
                std::copy(work_.begin(), work_.end(), dev_.begin() + static_cast<std::ptrdiff_t>(base));
                // Must follow the copy, which has just put the working image's own last byte here.
                // Program 3 gets status 3 and thereby counts as used.
                dev_[base + work_.size() - 1] = static_cast<uint8_t>(prog);
                const Layout& lay = LayoutOf(type_);
                std::copy_n(work_.begin() + lay.progName, kNameLen, dev_.begin() + lay.curProgNameAddr);
            }
            return Reply(kReplyLen, code);
        }
        case kRecallProgram: {
            const int prog = p[0];
            auto r = Reply(kReplyLen, code);
            // Covers empty and missing programs alike. Returning before the copy leaves the
            // running image untouched, and 0xFF in the reply reports the refusal.
            if (ProgramStatus(prog) >= kUsedLimit) {
                r[4] = 0xFF;
                return r;
            }
            const auto base = static_cast<std::ptrdiff_t>(ProgramBase(prog));
            std::copy(dev_.begin() + base, dev_.begin() + base + static_cast<std::ptrdiff_t>(work_.size()),
                      work_.begin());
            const Layout& lay = LayoutOf(type_);
            std::copy_n(work_.begin() + lay.progName, kNameLen, dev_.begin() + lay.curProgNameAddr);
            r[4] = static_cast<uint8_t>(prog);
            return r;
        }
        case kReadMeters:
            // Each meter request moves the cycle on by one set and copies that set into meters_.
            // When the cycle is emptied, the last set therefore stays until it is changed.
            if (!meterCycle_.empty()) meters_ = meterCycle_[meterTurn_++ % meterCycle_.size()];
            return MeterReply();
        case kWriteImageBlock:
        case kWriteMemBlock: {
            const uint8_t* data = req.data() + 7;
            // The frame check has tied p[2] to the frame's length, so data[i] stays inside the
            // request.
            for (long i = 0; i < p[2]; ++i) {
                if (code == kWriteImageBlock)
                    PutWork(addr + i, data[i]);
                else
                    PutDev(addr + i, data[i]);
            }
            return Reply(kReplyLen, code);
        }
        case kReadImageBlock:
        case kReadMemBlock: {
            const std::size_t n = p[2];
            // Four leading bytes and the end mark surround the data: 32 bytes give a reply of 37.
            auto r = Reply(n + 5, code);
            for (std::size_t i = 0; i < n; ++i) {
                const long a = addr + static_cast<long>(i);
                r[4 + i] = code == kReadImageBlock ? GetWork(a) : GetDev(a);
            }
            return r;
        }
        default:
            // Codes that ApplySet does not know change nothing but are acknowledged as well.
            ApplySet(code, p);
            return Reply(kReplyLen, code);
    }
}

void Device::ApplySet(uint8_t code, const uint8_t* p) {
    const Layout& lay = LayoutOf(type_);
    // This is a channel only for the channel commands. Elsewhere p[0] is an address byte, a switch
    // or a group number, so the flags below mean nothing there.
    const int ch = p[0];
    const int inputs = InputCount();
    const int channels = ChannelCount();
    const bool isChannel = ch < channels;
    const bool isInput = ch < inputs;
    const bool isOutput = ch >= inputs && ch < channels;
    // The lookup does not check its index; every use has to test the channel first.
    const auto at = [](std::span<const int16_t> t, int i) { return static_cast<long>(t[static_cast<std::size_t>(i)]); };
    const long addr = (static_cast<long>(p[0]) << 8) | p[1];

    switch (code) {
        case kSetGain:
            if (isChannel) PutWork(at(lay.gainOfs, ch), p[7]);
            break;
        case kSetDelay:
            if (isChannel)
                for (int i = 0; i < 3; ++i) PutWork(at(lay.delayOfs, ch) + i, p[5 + i]);
            break;
        case kSetPolarity:
            if (isChannel) SetBit(lay.polarity, ch, p[7] != 0);
            break;
        case kSetMute:
            if (isChannel) SetBit(lay.mute, ch, p[7] != 0);
            break;
        case kSetEqBypass:
            if (isChannel) SetBit(lay.eqBypass, ch, p[7] != 0);
            break;
        case kSetXover:
            if (isOutput && p[1] <= 1) {
                // Two entries per output, p[1] choosing between them: 0 is the high-pass, 1 the
                // low-pass. With two inputs, the high-pass of channel 3 is entry 2 * (3 - 2) + 0 =
                // 2.
                const long base = at(lay.xoverOfs, 2 * (ch - inputs) + p[1]);
                for (int i = 0; i < 3; ++i) PutWork(base + i, p[5 + i]);
            }
            break;
        case kSetEqBand: {
            const int row = p[1];
            // The channel test must come first, because the second half looks the channel up in a
            // table.
            if (!isChannel || row > at(lay.eqBandLast, ch)) break;
            const long ofs = at(lay.eqBandOfs, static_cast<int>(at(lay.eqBandBase, ch)) + row);
            for (int i = 0; i < 5; ++i) PutWork(ofs + i, p[3 + i]);
            const long maskAt = at(lay.bandBypassOfs, ch);
            unsigned mask = (static_cast<unsigned>(GetWork(maskAt)) << 8) | GetWork(maskAt + 1);
            // The channel's bypass bits form one 16-bit mask, stored high byte first. Setting row
            // 10 in an empty mask gives 0x0400, stored as 04 00.
            mask = p[2] != 0 ? (mask | (1u << row)) : (mask & ~(1u << row));
            PutWork(maskAt, static_cast<uint8_t>(mask >> 8));
            PutWork(maskAt + 1, static_cast<uint8_t>(mask & 0xFF));
            break;
        }
        case kSetDynamics:
            if (isInput)
                for (int i = 0; i < 6; ++i) PutWork(at(lay.cmpOfs, ch) + i, p[2 + i]);
            else if (isOutput)
                for (int i = 0; i < 3; ++i) PutWork(at(lay.limOfs, ch) + i, p[5 + i]);
            // p[1] carries the bypass switch for inputs and outputs alike, while the settings
            // before it differ in number: six bytes for a compressor, three for a limiter.
            if (isChannel) SetBit(lay.dynBypass, ch, p[1] != 0);
            break;
        case kSetOutputRouting:
            if (!isOutput) break;
            // Type 3 routes an output through four mixing cells, the others through a single
            // selector byte.
            if (type_ == 3)
                for (int i = 0; i < 4; ++i) PutWork(at(lay.outBase, ch - inputs) + i, p[4 + i]);
            else
                PutWork(at(lay.outBase, ch - inputs), p[7]);
            break;
        case kSetNoiseGate:
            if (isInput)
                for (int i = 0; i < 4; ++i) PutWork(at(lay.inBase, ch) + i, p[4 + i]);
            break;
        case kSetSpeakerDrive:
            // The byte holds the fields of all outputs together, so there is no channel to check.
            PutWork(lay.voltage, p[7]);
            break;
        case kSetInputSource:
            if (type_ == 3) {
                // Row 1 lands at 608 + 4 * 1 = 612.
                if (ch < 4)
                    for (int i = 0; i < 4; ++i) PutDev(kMixerAddr + 4 * ch + i, p[4 + i]);
            } else {
                PutWork(AnalogModeByteStd, p[5]);
                PutWork(DigitalModeByteStd, p[6]);
                PutWork(InputSourceByteStd, p[7]);
            }
            break;
        case kSetNoiseGenerator:
            if (type_ == 3) PutDev(kNoiseOnAddr, p[5]);
            PutDev(kNoiseTypeAddr, p[6]);
            PutDev(kNoiseLevelAddr, p[7]);
            break;
        case kSetDigitalInput:
            if (type_ == 3) PutDev(kDigitalInputAddr, p[7]);
            break;
        case kWriteMemByte:
            PutDev(addr, p[4]);
            break;
        case kWriteImage4:
            // Each byte is checked against the end of memory separately, so a write at the edge is
            // stored in part.
            for (int i = 0; i < 4; ++i) PutWork(addr + i, p[4 + i]);
            break;
        case kSetStandby:
            // The value comes in p[0], not in p[7] as with most single settings.
            PutDev(kStandbyAddr, p[0]);
            break;
        case kSetTrigger:
            // One command feeds three places: two in device memory and, in between, one in the
            // working image.
            PutDev(kStbyMirrorAddr, p[5]);
            PutWork(lay.trigger, p[6]);
            PutDev(kTriggerBitsAddr, p[7]);
            break;
        case kSetSleepMode:
            PutDev(kSleepModeAddr, p[7]);
            break;
        case kSetSleepGroup:
            // Group 1 is stored at 480 + 3 * 1 = 483.
            if (p[0] < 5)
                for (int i = 0; i < 3; ++i) PutDev(kSleepCfgAddr + 3 * p[0] + i, p[5 + i]);
            break;
        case kSetLedMode:
            PutDev(kLedModeAddr, p[7]);
            break;
        case kSetChannelLinks:
            PutWork(lay.link, p[7]);
            break;
        case kCopyChannel:
            CopyChannel(p[0] != 0, p[6], p[7]);
            break;
        case kSetIpAddress:
            for (int i = 0; i < 4; ++i) PutDev(kIpAddr + i, p[i]);
            break;
        default:  // bye, ping, apply image and the codes the device only acknowledges
            break;
    }
}

// The same copy the program makes in its image: everything of the channel but
// an output's routing, the spare bytes and the link settings.
void Device::CopyChannel(bool outputs, int src, int dst) {
    const Layout& lay = LayoutOf(type_);
    const int inputs = InputCount();
    const int lo = outputs ? inputs : 0;
    const int hi = outputs ? ChannelCount() : inputs;
    // Source and destination must both lie on the chosen side, as inputs and outputs keep
    // different blocks. A wrong pair is ignored, and so is a copy onto itself.
    if (src < lo || src >= hi || dst < lo || dst >= hi || src == dst) return;
    const auto at = [](std::span<const int16_t> t, int i) { return static_cast<long>(t[static_cast<std::size_t>(i)]); };
    const auto copy = [this](long from, long to, int n) {
        for (int i = 0; i < n; ++i) PutWork(to + i, GetWork(from + i));
    };
    const auto copyBit = [&](int byteAddr) {
        // Carries over a cleared bit as well as a set one.
        SetBit(byteAddr, dst, (GetWork(byteAddr) & BitMask[static_cast<std::size_t>(src)]) != 0);
    };

    if (!outputs) copy(at(lay.inBase, src), at(lay.inBase, dst), 4);  // noise gate
    copyBit(lay.dynBypass);
    if (outputs)
        copy(at(lay.limOfs, src), at(lay.limOfs, dst), 3);
    else
        copy(at(lay.cmpOfs, src), at(lay.cmpOfs, dst), 6);
    copyBit(lay.eqBypass);
    copy(at(lay.bandBypassOfs, src), at(lay.bandBypassOfs, dst), 2);
    // The source's row count is used for both channels, so the channels of one side need equally
    // many bands.
    for (int k = 0; k <= at(lay.eqBandLast, src); ++k)
        copy(at(lay.eqBandOfs, static_cast<int>(at(lay.eqBandBase, src)) + k),
             at(lay.eqBandOfs, static_cast<int>(at(lay.eqBandBase, dst)) + k), 5);
    if (outputs) {
        const int ks = 2 * (src - inputs);
        const int kd = 2 * (dst - inputs);
        // High-pass first, then low-pass, as in the crossover command.
        copy(at(lay.xoverOfs, ks), at(lay.xoverOfs, kd), 3);
        copy(at(lay.xoverOfs, ks + 1), at(lay.xoverOfs, kd + 1), 3);
    }
    copy(at(lay.delayOfs, src), at(lay.delayOfs, dst), 3);
    copy(at(lay.gainOfs, src), at(lay.gainOfs, dst), 1);
    copyBit(lay.polarity);
    copyBit(lay.mute);
    if (outputs) {  // two speaker-drive bits per output
        const int fs = 2 * (src - inputs);
        const int fd = 2 * (dst - inputs);
        const unsigned v = GetWork(lay.voltage);
        const unsigned field = (v >> fs) & 3u;
        // Clears the destination's two bits before putting in the source's. With 0b010100, copying
        // output 0 to output 2 takes the field 00 from shift 0 and writes it at shift 4, which
        // leaves 0b000100.
        PutWork(lay.voltage, static_cast<uint8_t>((v & ~(3u << fd)) | (field << fd)));
    }
}

}  // namespace sonvela::devsim
