#include "programs/project_exchange.h"

#include "link/exchange.h"
#include "shell/window_hooks.h"

namespace sonvela {

SendResult TxTmpProject(Shared& s, int16_t slot, const Request& r) {
    if (slot < 0 || slot >= static_cast<int16_t>(kSlots)) return {ExchangeOutcome::Refused, {}};
    if (s.DemoMode == kTrue || s.EditorBusy == kTrue) return {ExchangeOutcome::Suppressed, {}};
    if (RequestSuppressed(s, slot)) return {ExchangeOutcome::Refused, {}};

    const FlagGuard<int16_t> idle(s.LinkIdle, kFalse, kTrue);
    ExchangeResult exchange = ExchangeRequest(s, slot, r);
    if (exchange.Outcome == ExchangeOutcome::NoReply) TakeSlotOffline(s, slot, false);
    return {exchange.Outcome, std::move(exchange.Reply)};
}

}  // namespace sonvela
