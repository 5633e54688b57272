#include "commands/preset_files.h"

#include <algorithm>
#include <span>
#include <utility>

#include "link/transaction.h"
#include "shell/device_types.h"
#include "shell/file_io.h"
#include "shell/image.h"
#include "shell/state.h"

namespace sonvela {
namespace {

constexpr size_t kBlockLen = 32;

// The working-memory bytes and the editor state of the file's record; the device data and the
// spare byte of the image stay as they are.
template <class Rec>
void TakeRecord(std::span<const uint8_t> bytes, Rec& image, size_t used) {
    Rec file{};
    FromBytes(bytes, file);
    std::copy_n(file.Dsp.begin(), used, image.Dsp.begin());
    image.UiState = file.UiState;
}

}  // namespace

bool WritePresetFile(const Shared& s, int16_t slot, const std::string& path) {
    const DeviceSlot& d = s.Slots.at(static_cast<size_t>(slot));
    // The families' records are different types.
    return TypeRow(d.DevType).Is860R ? ReplaceFile(path, ToBytes(d.ParamImage860R))
                                     : ReplaceFile(path, ToBytes(d.ParamImageStd));
}

PresetFile ReadPresetFile(const Shared& s, int16_t slot, const std::string& path) {
    const DeviceType& kind = TypeRow(s.Slots.at(static_cast<size_t>(slot)).DevType);
    PresetFile file;
    switch (ReadFilePrefix(path, kind.PresetRecord, file.Record)) {
    case FileRead::Ok: file.Read = PresetFileRead::Ok; break;
    case FileRead::NotFound: file.Read = PresetFileRead::NotFound; break;
    case FileRead::Failed: file.Read = PresetFileRead::Failed; break;
    }
    // A short file would leave part of the record undefined: it is refused whole.
    if (file.Read == PresetFileRead::Ok && file.Record.size() < kind.PresetRecord) file.Read = PresetFileRead::Short;
    if (file.Read != PresetFileRead::Ok) file.Record.clear();
    return file;
}

size_t PresetBlocks(const Shared& s, int16_t slot) {
    return TypeRow(s.Slots.at(static_cast<size_t>(slot)).DevType).PresetUsed / kBlockLen;
}

SendResult WritePresetToDevice(Shared& s, int16_t cur, const PresetFile& file, const std::function<void()>& step) {
    const size_t slot = static_cast<size_t>(cur);
    const DeviceType& kind = TypeRow(s.Slots.at(slot).DevType);
    if (file.Read != PresetFileRead::Ok || file.Record.size() < kind.PresetRecord) {
        return SendResult{ExchangeOutcome::Refused, {}};
    }
    // What the device holds, put back into the image when it does not take the file.
    const ImageStdRec stdBefore = s.Slots[slot].ParamImageStd;
    const Image860RRec before860R = s.Slots[slot].ParamImage860R;
    const auto refused = [&](SendResult r) {
        s.Slots[slot].ParamImageStd = stdBefore;
        s.Slots[slot].ParamImage860R = before860R;
        return r;
    };
    uint8_t* dsp = nullptr;
    if (kind.Is860R) {  // the families' records are different types
        TakeRecord(file.Record, s.Slots[slot].ParamImage860R, kind.PresetUsed);
        dsp = s.Slots[slot].ParamImage860R.Dsp.data();
    } else {
        TakeRecord(file.Record, s.Slots[slot].ParamImageStd, kind.PresetUsed);
        dsp = s.Slots[slot].ParamImageStd.Dsp.data();
    }
    for (size_t a = 0; a < kind.PresetUsed; a += kBlockLen) {
        const auto block = std::span<const uint8_t>(dsp + a, kBlockLen);
        SendResult r = SendCommand(s, cur, req::WriteImageBlock(static_cast<int32_t>(a), block));
        if (r.Failed()) return refused(std::move(r));
        if (step) step();
    }
    SendResult applied = SendCommand(s, cur, req::ApplyImage());
    if (applied.Failed()) return refused(std::move(applied));
    if (step) step();
    return applied;
}

}  // namespace sonvela
