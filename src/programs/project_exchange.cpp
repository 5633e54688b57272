#include "programs/project_exchange.h"

#include "link/exchange.h"
#include "shell/window_hooks.h"

namespace sonvela {

ExchangeOutcome TxTmpProject(Shared& s, int16_t slot, uint8_t code, uint8_t p1, uint8_t p2, uint8_t p3,
                             uint8_t p4, uint8_t p5, uint8_t p6, uint8_t p7, uint8_t p8) {
    if (slot < 0 || slot >= static_cast<int16_t>(kSlots)) return ExchangeOutcome::NoReply;
    const auto i = static_cast<std::size_t>(slot);
    if (RequestSuppressed(s, slot)) return s.LastOutcome[i] = ExchangeOutcome::Suppressed;

    const FlagGuard<int16_t> idle(s.LinkIdle, kFalse, kTrue);
    const ExchangeOutcome outcome = ExchangeRequest(s, slot, code, {p1, p2, p3, p4, p5, p6, p7, p8}).Outcome;
    s.LastOutcome[i] = outcome;
    if (outcome == ExchangeOutcome::NoReply) {
        MarkSlotOffline(s, slot);
        // The slot's editor, if open, stays so but takes no edits until the device is reconnected.
        if (s.LinkState[i].EditorOpen != 0 && s.Windows != nullptr) s.Windows->ShowEditorOffline(slot, true);
    }
    return outcome;
}

}  // namespace sonvela
