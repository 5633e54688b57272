/*
 * Runs one request of a project transfer: a gate check, the exchange, and the switch to off-line
 * when the device stays silent.
 */
#include "programs/project_exchange.h"

#include "link/asks.h"
#include "link/exchange.h"
#include "link/transaction.h"
#include "shell/device_types.h"
#include "shell/window_hooks.h"

namespace sonvela {

SendResult TxTmpProject(Shared& s, int16_t slot, const Request& r) {
    if (const ExchangeOutcome gate = RequestGate(s, slot); gate != ExchangeOutcome::None) return {gate, {}};

    const FlagGuard<bool> idle(s.LinkIdle, false);
    SendResult exchange = Exchange(s, slot, ask::Plain(r, TypeOf(s, slot).Type));
    // Only a missing reply does this; other outcomes are just passed to the caller.
    if (exchange.Outcome == ExchangeOutcome::NoReply) TakeSlotOfflineNow(s, slot);
    return {exchange.Outcome, std::move(exchange.Reply)};
}

}  // namespace sonvela
