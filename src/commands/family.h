#pragma once
// The device families as the command layer's shared bodies see them: the standard models (types
// 0..2, editor StdEditorWindow) and the 860R (type 3, editor Editor860RWindow). One body serves both: it reaches
// the image bytes through the family's position tables and, where the families differ, reads the
// layout's features (L.routingCells, L.noiseSwitch ...), never which family it has. A family here has no window; the editors
// see it with their controls as an EditorFamily (editor/editor_family.h).
//
//   SetParam(FamilyOf(s, slot), kGainParam, ch, byte);  // a gain through its row (commands/params.h)

#include <cstdint>
#include <span>
#include <string_view>

#include "link/transaction.h"
#include "shell/device_types.h"
#include "shell/state.h"

namespace sonvela {

// One family bound to one device slot: its layout and its image.
class Family {
public:
    Family(Shared& s, SlotId slot, const FamilyLayout& layout, std::span<uint8_t> dsp, std::span<uint8_t> data,
           std::span<uint8_t> uiState, bool outputLinks);

    Shared& S() const { return s_; }
    SlotId Slot() const { return slot_; }
    // The slot's device record.
    DevRec& Dev() const;
    const FamilyLayout& L;

    std::span<uint8_t> Dsp() const { return dsp_; }
    std::span<uint8_t> Data() const { return data_; }
    std::span<uint8_t> UiState() const { return ui_; }
    // Working-memory byte at position `pos`, and at entry i of a position table plus `plus`.
    // Throws std::out_of_range outside the table or the image.
    uint8_t& At(int32_t pos) const;
    uint8_t& At(std::span<const int16_t> table, int32_t i, int32_t plus = 0) const;
    // The byte of channel ch in a per-channel position table (checked as At).
    uint8_t& At(std::span<const int16_t> table, ChannelId ch, int32_t plus = 0) const { return At(table, ch.Number(), plus); }
    // Device-data byte at position `pos` (a layout's ...Data field); throws std::out_of_range
    // outside the device data, kNoByte included.
    uint8_t& DataAt(int32_t pos) const;
    // Entry i of a position table (checked as At).
    static int16_t Entry(std::span<const int16_t> table, int32_t i);
    static int16_t Entry(std::span<const int16_t> table, ChannelId ch) { return Entry(table, ch.Number()); }

    bool IsInput(ChannelId ch) const { return ch.Number() < L.firstOutput; }
    bool IsOutput(ChannelId ch) const { return ch.Number() >= L.firstOutput && ch.Number() < L.channels; }
    bool IsChannel(ChannelId ch) const { return ch.Number() < L.channels; }
    // Output channel ch's place among the outputs (0 the first); unchecked.
    int16_t OutputIndex(ChannelId ch) const { return static_cast<int16_t>(ch.Number() - L.firstOutput); }
    // False for the one-output model, whose editor never shows the output link strip.
    bool OutputLinks() const { return outputLinks_; }

private:
    Shared& s_;
    SlotId slot_;
    std::span<uint8_t> dsp_, data_, ui_;
    bool outputLinks_;
};

// The family of `slot` (0..32; std::out_of_range otherwise), standard or 860R.
Family StdFamily(Shared& s, SlotId slot);
Family Family860R(Shared& s, SlotId slot);
// The family of DevType(slot).
Family FamilyOf(Shared& s, SlotId slot);
// The layout of DevType(slot); reaches no window.
const FamilyLayout& LayoutOf(const Shared& s, SlotId slot);

}  // namespace sonvela
