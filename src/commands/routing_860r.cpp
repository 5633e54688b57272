// The 860R's input-source mixer and the routing cells of its outputs.
#include "commands/routing_860r.h"

#include <string>

#include "commands/family.h"
#include "commands/sender_support.h"
#include "link/transaction.h"
#include "shell/tables.h"

namespace sonvela {
std::string RoutingCellText(int32_t code) { return std::to_string(code - kRoutingCellLevels); }

// Returns a reference into the slot's image, so an assignment to it changes the stored cell at
// once.
uint8_t& MixerCell(const Family& fam, int16_t idx) { return fam.DataAt(fam.L.mixerData + idx); }

// Channel 4 gives 0 and channel 3 gives -1; the size of OutBase860R sets the upper end.
int RoutingOutputOf(int16_t ch) {
    const int o = ch - 4;
    return o >= 0 && o < static_cast<int>(OutBase860R.size()) ? o : -1;
}

SendResult SetMixerCell(Shared& s, int16_t slot, int16_t idx, uint8_t byte) {
    // The routing cells are the 860R's alone.
    const Family fam = Family860R(s, slot);
    // The integer division finds the first cell of the line: idx 6 gives 4, so cells 4..7 go out
    // for input 1.
    const auto row = static_cast<int16_t>(idx / 4 * 4);
    uint8_t& stored = MixerCell(fam, idx);
    const uint8_t held = RoutingCellNormal(byte);
    req::Bytes4 cells{};
    for (int16_t i = 0; i < 4; ++i) {
        const auto at = static_cast<int16_t>(row + i);
        // The new value is put in by hand because the image still holds the old one until the
        // device has applied the request.
        cells[static_cast<size_t>(i)] = at == idx ? held : MixerCell(fam, at);
    }
    return SendThenStore(s, slot, req::SetInputSource(static_cast<uint8_t>(idx / 4), cells), [&] { stored = held; });
}

void StoreOutputCell(Shared& s, int16_t slot, int16_t ch, int16_t k, uint8_t byte) {
    const int o = RoutingOutputOf(ch);
    if (o < 0) return;
    const Family fam = Family860R(s, slot);
    fam.At(fam.L.outBase, o, k) = byte;
}

SendResult SetOutputCell(Shared& s, int16_t slot, int16_t ch, int16_t k, uint8_t byte) {
    const int o = RoutingOutputOf(ch);
    if (o < 0) return NothingSent();
    const Family fam = Family860R(s, slot);
    req::Bytes4 cells{};
    // The line starts out as the image holds it, since the request carries all four cells though
    // only one changes.
    for (int16_t j = 0; j < kRoutingCells; ++j) cells[static_cast<size_t>(j)] = fam.At(fam.L.outBase, o, j);
    if (k >= 0 && k < kRoutingCells) cells[static_cast<size_t>(k)] = byte;
    return SendThenStore(s, slot, req::SetOutputRouting(static_cast<uint8_t>(ch), cells), [&] { StoreOutputCell(s, slot, ch, k, byte); });
}

}  // namespace sonvela
