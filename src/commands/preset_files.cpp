#include "commands/preset_files.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "commands/family.h"
#include "commands/hold_image.h"
#include "link/transaction.h"
#include "shell/device_types.h"
#include "shell/file_io.h"
#include "shell/image.h"
#include "shell/state.h"

namespace sonvela {
namespace {

constexpr size_t kBlockLen = 32;

// A preset file is the family's image record: working memory, device data, editor state.
std::vector<uint8_t> RecordBytes(const FamilyImageView& img) {
    std::vector<uint8_t> out;
    out.reserve(img.dsp.size() + img.data.size() + img.uiState.size());
    for (std::span<const uint8_t> field : {img.dsp, img.data, img.uiState}) out.insert(out.end(), field.begin(), field.end());
    return out;
}

// The working-memory bytes and the editor state of the file's record; the device data and the
// spare byte of the image stay as they are.
void TakeRecord(std::span<const uint8_t> record, const FamilyImage& img, size_t used) {
    std::copy_n(record.begin(), used, img.dsp.begin());
    const auto ui = record.subspan(img.dsp.size() + img.data.size(), img.uiState.size());
    std::copy(ui.begin(), ui.end(), img.uiState.begin());
}

void PutBack(std::span<const uint8_t> record, const FamilyImage& img) {
    auto from = record.begin();
    for (std::span<uint8_t> field : {img.dsp, img.data, img.uiState}) {
        std::copy_n(from, field.size(), field.begin());
        from += static_cast<std::ptrdiff_t>(field.size());
    }
}

}  // namespace

bool WritePresetFile(const Shared& s, SlotId slot, const std::string& path) {
    const DeviceSlot& d = s.Slot(slot);
    return ReplaceFile(path, RecordBytes(TypeRow(d.DevType).Family.imageView(d)));
}

PresetFile ReadPresetFile(const Shared& s, SlotId slot, const std::string& path) {
    const DeviceType& kind = TypeRow(s.Slot(slot).DevType);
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

size_t PresetBlocks(const Shared& s, SlotId slot) {
    return TypeRow(s.Slot(slot).DevType).Family.dspUsed / kBlockLen;
}

SendResult WritePresetToDevice(Shared& s, SlotId slot, const PresetFile& file, const std::function<void()>& step) {
    const DeviceType& kind = TypeRow(s.Slot(slot).DevType);
    if (file.Read != PresetFileRead::Ok || file.Record.size() < kind.PresetRecord) {
        return SendResult{ExchangeOutcome::Refused, {}};
    }
    const FamilyImage img = kind.Family.image(s.Slot(slot));
    // What the device holds, put back into the image when it does not take the file.
    const std::vector<uint8_t> before = RecordBytes(img);
    const auto refused = [&](SendResult r) {
        PutBack(before, img);
        return r;
    };
    TakeRecord(file.Record, img, kind.Family.dspUsed);
    // The device takes what the editor will show: each parameter held to its row's range.
    HoldWorkingMemory(FamilyOf(s, slot));
    const uint8_t* dsp = img.dsp.data();
    for (size_t a = 0; a < kind.Family.dspUsed; a += kBlockLen) {
        const auto block = std::span<const uint8_t>(dsp + a, kBlockLen);
        SendResult r = SendCommand(s, slot, req::WriteImageBlock(static_cast<int32_t>(a), block));
        if (r.Failed()) return refused(std::move(r));
        if (step) step();
    }
    SendResult applied = SendCommand(s, slot, req::ApplyImage());
    if (applied.Failed()) return refused(std::move(applied));
    if (step) step();
    return applied;
}

}  // namespace sonvela
