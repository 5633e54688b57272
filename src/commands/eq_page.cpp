/*
 * Changes a channel page's marker switch and EQ bypass in the model, and reports curve changes to
 * the editor. The switch is purely local: it flips in the device record, is copied to the editor
 * state and is then announced. Bypass goes to the device first, and its bit changes through the
 * store step handed to SendThenStore.
 */
#include "commands/eq_page.h"

#include "commands/band_params.h"
#include "commands/eq_band.h"
#include "commands/family.h"
#include "commands/sender_support.h"
#include "curves/curve_store.h"
#include "link/transaction.h"
#include "shell/model_change.h"
#include "shell/tables.h"

namespace sonvela {

void ToggleEqCursor(Shared& s, SlotId slot, ChannelId ch) {
    auto& cursor = s.Slot(slot).DevData.EqCursor;
    int16_t& on = cursor[ch.Index()];
    on = on == 0 ? 1 : 0;
    // The switch also serves a slot whose window was never opened: the model changes, no window is made.
    StoreEqCursor(s, slot, ch);
    TellEditor(s, slot, {ModelPart::EqCursor, ch});
}

void StoreEqCursor(Shared& s, SlotId slot, ChannelId ch) {
    const Family fam = FamilyOf(s, slot);
    if (!fam.IsChannel(ch)) return;
    fam.UiState()[static_cast<size_t>(fam.L.eqCursorUi + ch.Number())] = static_cast<uint8_t>(fam.Dev().EqCursor[ch.Index()]);
}

void RecalcEqCurves(Shared& s, SlotId slot, ChannelId ch) {
    const Family fam = FamilyOf(s, slot);
    if (!fam.IsChannel(ch)) return;
    // A bypassed EQ leaves the bands out of the channel's sum.
    MarkSumStale(s, slot, ch);
    // Told only after the sum is marked, so a redraw this causes finds it already stale.
    TellEditor(s, slot, {ModelPart::Curve, ch});
}

SendResult SetEqBypass(Shared& s, SlotId slot, ChannelId ch, uint8_t bypass) {
    const Family fam = FamilyOf(s, slot);
    if (!fam.IsChannel(ch)) return NothingSent();
    const std::size_t c = ch.Index();
    const uint8_t flag = bypass != 0 ? 1 : 0;
    const auto store = [&] {
        uint8_t& bits = fam.At(fam.L.eqBypassByte);
        bits &= BitClear[c];
        // Adding works as setting only because the bit was just cleared; on a set bit it would
        // carry into the next one.
        if (flag != 0) bits = static_cast<uint8_t>(bits + BitMask[c]);
        MarkSumStale(s, slot, ch);
    };
    return SendThenStore(s, slot, req::SetEqBypass(static_cast<uint8_t>(ch.Number()), flag), store);
}

}  // namespace sonvela
