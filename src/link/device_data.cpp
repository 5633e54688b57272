#include "link/device_data.h"

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string>

#include "link/commands.h"
#include "link/device_text.h"
#include "link/requests.h"
#include "link/replies.h"
#include "link/transaction.h"
#include "shell/device_notices.h"
#include "shell/device_types.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

constexpr int kBlockLen = 32;     // working-memory bytes per image request
constexpr uint8_t kNameLen = 16;  // device and program names
constexpr int kStatesPerRequest = 8;
constexpr uint8_t kUsedProgramLimit = 64;  // a program state below this marks a stored program

constexpr int32_t kIpAddr = 40;
constexpr uint8_t kIpBlockLen = 8;
constexpr int32_t kSleepCfgAddr = 480;

// The requests of one read of one slot: each either answered or the end of the read.
class Reader {
public:
    Reader(Shared& s, SlotId slot, const ReadProgress& progress, bool closeEditor)
        : s_(s), slot_(slot), progress_(progress), closeEditor_(closeEditor) {}

    bool Ask(const Request& r) {
        answer_ = ReadRequest(s_, slot_, r, closeEditor_);
        return answer_.Answered();
    }
    bool Mem(int32_t address, uint8_t length) { return Ask(req::ReadMemBlock(address, length)); }
    // The last reply's first `n` data bytes.
    std::vector<uint8_t> Reply(std::size_t n) const { return answer_.Data(n); }
    std::string ReplyText() const { return NameText(Reply(kNameLen)); }
    void Step() const {
        if (progress_) progress_();
    }
    ReadReply Result() const { return answer_.How; }

private:
    Shared& s_;
    SlotId slot_;
    const ReadProgress& progress_;
    bool closeEditor_;
    ReadAnswer answer_{ReadReply::Answered, {}};
};

// What a read writes into a slot, gathered apart from it: a read that stops changes nothing of the
// slot, and one answered whole puts it all in at once (Commit). Of the image, the read fills the
// working memory and the device data of the slot's family.
struct ReadRecords {
    ReadRecords(const DeviceSlot& d, const FamilyLayout& family)
        : Family(family), Dsp(Copy(family.imageView(d).dsp)), Data(Copy(family.imageView(d).data)), Dev(d.DevData),
          DspVersion(d.DspVersion), FwVersion(d.FwVersion), DevName(d.DevName), SleepCfg(d.SleepCfg) {}

    void Commit(DeviceSlot& d) const {
        const FamilyImage img = Family.image(d);
        std::copy(Dsp.begin(), Dsp.end(), img.dsp.begin());
        std::copy(Data.begin(), Data.end(), img.data.begin());
        d.DevData = Dev;
        d.DspVersion = DspVersion;
        d.FwVersion = FwVersion;
        d.DevName = DevName;
        d.SleepCfg = SleepCfg;
    }

    static std::vector<uint8_t> Copy(std::span<const uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

    const FamilyLayout& Family;
    std::vector<uint8_t> Dsp, Data;
    DevRec Dev;
    std::string DspVersion, FwVersion, DevName;
    decltype(DeviceSlot::SleepCfg) SleepCfg;
};

std::string VersionText(std::span<const uint8_t> b) {
    return std::to_string(b[0]) + "." + std::to_string(b[1]) + "." + std::to_string(b[2]);
}

}  // namespace

std::vector<uint8_t> ReadAnswer::Data(std::size_t n) const { return DecodeBlock(Reply, n); }

ReadAnswer ReadRequest(Shared& s, SlotId slot, const Request& r, bool closeEditor) {
    SendResult result = SendCommand(s, slot, r, closeEditor);
    if (result.Answered()) return {ReadReply::Answered, std::move(result.Reply)};
    // An armed transaction has taken a silent device off-line itself.
    if (result.Outcome == ExchangeOutcome::NoReply && s.OfflineOnError) return {ReadReply::MissingReported, {}};
    return {};
}

void ReportLostDevice(Shared& s, SlotId slot, ReadReply how) {
    if (how != ReadReply::Missing) return;
    // Cleared before the box so that link supervision leaves the slot alone while it is up.
    s.Slot(slot).LinkState.Connected = false;
    TellDeviceLost(s, slot, LostReason::Disconnected);
    s.Slot(slot).DevOffline = true;
}

bool ReadDeviceName(Shared& s, SlotId slot, const AskName& ask) {
    std::string& name = s.Slot(slot).DevName;
    name.clear();
    const Answer<std::string> read = ask(ask::Name());
    if (!read.Answered()) return false;
    name = read.Value;
    return true;
}

namespace {

ReadReply ReadImageInto(ReadRecords& into, Shared& s, SlotId slot, const ReadProgress& progress, bool closeEditor) {
    const std::span<uint8_t> dsp = std::span(into.Dsp).first(into.Family.dspUsed);
    Reader r(s, slot, progress, closeEditor);
    for (std::size_t a = 0; a < dsp.size(); a += kBlockLen) {
        if (!r.Ask(req::ReadImageBlock(static_cast<int32_t>(a), kBlockLen))) return r.Result();
        const auto block = r.Reply(kBlockLen);
        std::copy(block.begin(), block.end(), dsp.begin() + static_cast<std::ptrdiff_t>(a));
        r.Step();
    }
    return ReadReply::Answered;
}

ReadReply ReadInfoInto(ReadRecords& into, Shared& s, SlotId slot, const ReadProgress& progress, bool closeEditor) {
    const DeviceType& type = TypeOf(s, slot);
    const FamilyLayout& L = into.Family;
    const ProgramLayout& programs = type.Programs;
    std::vector<uint8_t>& data = into.Data;
    const auto at = [&data](int16_t pos) -> uint8_t& { return data.at(static_cast<std::size_t>(pos)); };
    DevRec& d = into.Dev;
    Reader r(s, slot, progress, closeEditor);

    if (!r.Ask(req::ReadVersions())) return r.Result();
    const auto v = r.Reply(6);
    const std::span<const uint8_t> versions(v);
    into.DspVersion = VersionText(versions.first(3));
    if (100 * v[0] + 10 * v[1] + v[2] >= 114) into.DspVersion += "-B";
    into.FwVersion = VersionText(versions.subspan(3, 3));
    r.Step();

    for (int32_t a = 0; a < 48; a += kNameLen) {
        if (!r.Mem(a, kNameLen)) return r.Result();
        const auto bytes = r.Reply(kNameLen);
        std::copy(bytes.begin(), bytes.end(), data.begin() + a);
    }
    r.Step();

    into.DevName = NameText(std::span<const uint8_t>(data.data(), kNameLen));
    // LED mode, sleep and standby stay in the device data alone.
    d.PasswordSet = at(L.passwordSetData) == 1;
    d.Locked = at(L.lockedData) == 1;
    // The standby mirroring, a switch, stays as the device gave it: any byte but 0 reads as on.

    if (type.IpAddress) {
        if (!r.Mem(kIpAddr, kIpBlockLen)) return r.Result();
        const auto ip = r.Reply(4);
        std::copy(ip.begin(), ip.end(), d.IpAddr.begin());
    } else {
        d.IpAddr = {193, 168, 0, 100};  // a placeholder: these models have no IP address
    }
    if (L.mixerData != kNoByte) {
        if (!r.Mem(L.mixerData, kNameLen)) return r.Result();
        const auto mixer = r.Reply(kNameLen);
        std::copy(mixer.begin(), mixer.end(), data.begin() + L.mixerData);
    }

    const int16_t last = type.LastProgram;
    for (int16_t p0 = 0; p0 <= last; p0 += kStatesPerRequest) {
        if (!r.Ask(req::ReadProgramStates(static_cast<uint8_t>(p0)))) return r.Result();
        const auto states = r.Reply(kStatesPerRequest);
        for (int k = 0; k < kStatesPerRequest; ++k) {
            const auto at = static_cast<std::size_t>(p0 + k);
            if (at < d.ProgState.size()) d.ProgState[at] = states[static_cast<std::size_t>(k)];
        }
        r.Step();
    }

    for (int16_t p = 0; p <= last; ++p) {
        std::string& name = d.ProgName[static_cast<std::size_t>(p)];
        if (d.ProgState[static_cast<std::size_t>(p)] < kUsedProgramLimit) {
            if (!r.Mem(programs.base + programs.size * p + programs.nameAt, kNameLen)) return r.Result();
            name = r.ReplyText();
        } else {
            name = std::string(EmptyProgNameText);
        }
        r.Step();
    }

    if (!r.Mem(L.currentNameAddr, kNameLen)) return r.Result();
    d.CurProgName = r.ReplyText();
    r.Step();

    if (!r.Mem(kSleepCfgAddr, kNameLen)) return r.Result();
    const auto sleep = r.Reply(into.SleepCfg.size());
    std::copy(sleep.begin(), sleep.end(), into.SleepCfg.begin());
    r.Step();
    return ReadReply::Answered;
}

using ReadInto = ReadReply (*)(ReadRecords&, Shared&, SlotId, const ReadProgress&, bool);

// Runs `reads` in order into a copy of the slot's records, the first unanswered one ending them, and
// puts the copy into the slot only when every one was answered.
ReadReply ReadWhole(Shared& s, SlotId slot, const ReadProgress& progress, bool closeEditor,
                    std::initializer_list<ReadInto> reads) {
    ReadRecords into(s.Slot(slot), TypeOf(s, slot).Family);
    for (const ReadInto read : reads) {
        const ReadReply how = read(into, s, slot, progress, closeEditor);
        if (how != ReadReply::Answered) return how;
    }
    into.Commit(s.Slot(slot));
    return ReadReply::Answered;
}

}  // namespace

ReadReply ReadDeviceImage(Shared& s, SlotId slot, const ReadProgress& progress, bool closeEditor) {
    return ReadWhole(s, slot, progress, closeEditor, {ReadImageInto});
}

bool ReadDeviceData(Shared& s, SlotId slot, const ReadProgress& progress, bool closeEditor) {
    DeviceSlot& d = s.Slot(slot);
    if (s.Session.DemoMode) {
        d.DspVersion = s.DemoDspVersion;
        d.FwVersion = s.DemoFwVersion;
        return true;
    }
    const ReadReply how = ReadWhole(s, slot, progress, closeEditor, {ReadImageInto, ReadInfoInto});
    if (how == ReadReply::Answered) return true;
    d.DevDataValid = false;
    ReportLostDevice(s, slot, how);
    return false;
}

}  // namespace sonvela
