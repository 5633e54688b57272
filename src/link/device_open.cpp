#include "link/device_open.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "link/device_data.h"
#include "link/device_text.h"
#include "link/exchange.h"
#include "link/transaction.h"
#include "shell/device_types.h"
#include "transport/tcp_link.h"

namespace sonvela {
namespace {

// The device list keeps an editor left open while its device was off-line open, shown off-line,
// when the device is lost again while it is read anew.
constexpr bool kCloseNoEditor = false;

std::string ModelOf(const Shared& s, SlotId slot) { return TrimBlanks(TypeOf(s, slot).ModelName); }

bool TcpUp(const Shared& s, std::optional<int16_t> id) { return id && s.TcpLink && s.TcpLink->TcpIsConnected(*id); }

bool TcpOpen(Shared& s, SlotId slot) {
    const LinkRec& link = s.Slot(slot).LinkState;
    return link.LinkId && s.TcpLink &&
           s.TcpLink->TcpConnect(*link.LinkId, link.IpAddress, transport::kDevicePort, kDeviceConnectWait) == 0;
}

// The probe goes out on the slot the record's link id names; a link without one is not probed.
bool ProbeLink(Shared& s, std::optional<int16_t> linkId) {
    const std::optional<SlotId> at = linkId ? SlotId::Of(*linkId) : std::nullopt;
    return at && ProbeDevice(s, *at);
}

// The hello of the list's refresh; the type it names is the slot's from now on.
void Greet(Shared& s, SlotId slot) {
    const Answer<HelloReply> hello = SendHello(s, slot);
    if (hello.Answered() && hello.Value.Type) AdoptDeviceType(s, slot, *hello.Value.Type);
}

// The device name from device memory 0..15; false when no reply came (the device then counts as
// lost, and the name stays empty).
bool ReadName(Shared& s, SlotId slot) {
    ReadReply how = ReadReply::Answered;
    const bool named = ReadDeviceName(s, slot, [&s, slot, &how](const Ask<std::string>& name) {
        ReadAnswer answer = ReadRequest(s, slot, name.Req, kCloseNoEditor);
        how = answer.How;
        return DecodedAnswer(
            {answer.Answered() ? ExchangeOutcome::Answered : ExchangeOutcome::NoReply, std::move(answer.Reply)}, name);
    });
    if (!named) {
        s.Slot(slot).DevDataValid = false;
        ReportLostDevice(s, slot, how);
        return false;
    }
    s.Slot(slot).DevName = TrimBlanks(s.Slot(slot).DevName);
    return true;
}

// The reconnection of an off-line device; its outcome when it ends the opening.
std::optional<OpenOutcome> Reconnect(Shared& s, SlotId slot, OpenHooks& hooks) {
    DeviceSlot& device = s.Slot(slot);
    if (!hooks.ConfirmReconnect()) return OpenOutcome::Declined;
    const bool linked =
        s.Session.LinkMode == 1 ? TcpUp(s, device.LinkState.LinkId) || TcpOpen(s, slot) : OpenSlotLink(s, slot) == 0;
    if (!linked) return OpenOutcome::Unreachable;

    const std::optional<int16_t> id = device.LinkState.LinkId;
    if (!ProbeLink(s, id) && !ProbeLink(s, id)) {
        device.LinkState.Connected = false;
        return OpenOutcome::Unreachable;
    }
    device.LinkState.Connected = true;

    if (!ReadName(s, slot)) return OpenOutcome::Lost;
    device.DevOffline = false;
    const Pacer& pace = hooks.Pace();
    hooks.Step(OpenStep::Reconnected);
    PauseFrom(pace, pace.NowUs());
    return std::nullopt;
}

// The two hellos, the type the last of them names adopted once both are over (a changed type closes
// the slot's editor of the other family then), with the editor readied in the pause between them over
// data read as `readAs`, as far as the pause allows: the second hello leaves when the pause is over
// however long that work would take; only what is left of the pause is waited, the windows painting.
// Each hello's own result decides: a device that did not take both gets no editor, which would send
// nothing and say nothing, whatever was connected before. Where the missing reply has not already
// taken the device off-line (message and row included), it is taken off-line here the same way;
// false then. Throws what the readying threw.
bool GreetDevice(Shared& s, SlotId at, OpenHooks& hooks, int16_t readAs) {
    const Pacer& pace = hooks.Pace();
    const Answer<HelloReply> first = SendHello(s, at, kCloseNoEditor);
    // The type the hellos name; the one the data were read as while they name none.
    int16_t named = readAs;
    if (first.Answered() && first.Value.Type) named = *first.Value.Type;
    const int64_t pauseFrom = pace.NowUs();
    std::exception_ptr readyError;
    // A device that named another type than its data were read as is read again: no window over them.
    if (!first.Failed() && named == readAs) {
        try {
            hooks.ReadyInPause(pauseFrom + kListPauseUs);
        } catch (...) {
            readyError = std::current_exception();
        }
    }
    PauseFrom(pace, pauseFrom);
    const Answer<HelloReply> second = SendHello(s, at, kCloseNoEditor);
    if (second.Answered() && second.Value.Type) named = *second.Value.Type;
    if (named != readAs) {
        // The window readied over data of the type it left goes first: adopting the type drops the
        // windows of that family kept for the slot.
        hooks.DiscardReadied();
        AdoptDeviceType(s, at, named);
    }
    if (first.Failed() || second.Failed()) {
        hooks.DropReadied();
        if (!s.Slot(at).DevOffline) TakeSlotOffline(s, at, false);
        return false;
    }
    if (readyError) std::rethrow_exception(readyError);
    return true;
}

}  // namespace

void PauseFrom(const Pacer& pace, int64_t fromUs) {
    pace.Repaint();
    for (;;) {
        const int64_t rest = kListPauseUs - (pace.NowUs() - fromUs);
        if (rest <= 0) return;
        const int64_t slice = std::min(rest, kPaintSliceUs);
        pace.SleepUs(slice);
        if (slice == rest) return;
        pace.Repaint();
    }
}

RowState RefreshSlot(Shared& s, SlotId slot) {
    DeviceSlot& device = s.Slot(slot);
    device.DevName = TrimBlanks(device.DevName);
    device.DevOffline = false;
    if (s.Session.DemoMode) {
        device.DevName = ModelOf(s, slot);
        return s.Session.LinkMode == 0 || s.Session.LinkMode == 1 ? RowState::Offline : RowState::Unlisted;
    }
    if (s.Session.LinkMode == 0) {
        Greet(s, slot);
        return RowState::Online;  // whatever the device answered
    }
    if (TcpUp(s, device.LinkState.LinkId)) return RowState::Online;
    if (TcpOpen(s, slot)) {
        Greet(s, slot);
        return RowState::Online;
    }
    device.DevName = ModelOf(s, slot);
    device.DevOffline = true;
    return RowState::Offline;
}

OpenOutcome OpenDevice(Shared& s, SlotId slot, OpenHooks& hooks) {
    DeviceSlot& device = s.Slot(slot);
    if (device.DevOffline) {
        if (const std::optional<OpenOutcome> ended = Reconnect(s, slot, hooks)) return *ended;
    }

    if (!device.DevIdentified) {
        hooks.Step(OpenStep::Identifying);
        device.DevIdentified = s.Session.DemoMode || ProbeLink(s, device.LinkState.LinkId);
        if (!device.DevIdentified) return OpenOutcome::NotIdentified;
    }

    bool readAgain = device.LinkState.EditorOpen && hooks.EditorShownOffline();
    if (device.LinkState.EditorOpen && !readAgain) return OpenOutcome::AlreadyOpen;

    hooks.Step(OpenStep::Preparing);
    // What opens shows the data of the type the hellos name. A device that names another type than
    // its data were read as (it came back as another model, or changed between the hellos) is read
    // again as that type, once; adopting the type closed the editor of the other family left open
    // for it, and nothing of that family stays kept beside the new one.
    for (int round = 0;; ++round) {
        const int16_t readAs = device.DevType;
        if (!device.DevDataValid) {
            if (s.Session.DemoMode) {
                device.DspVersion = s.DemoDspVersion;
                device.FwVersion = s.DemoFwVersion;
            } else {
                hooks.Step(OpenStep::Reading);
                if (!ReadDeviceData(s, slot, [&hooks] { hooks.Step(OpenStep::ReadStep); }, kCloseNoEditor))
                    return OpenOutcome::Lost;
            }
        }
        hooks.Step(OpenStep::Greeting);
        if (!GreetDevice(s, slot, hooks, readAs)) return OpenOutcome::Lost;
        if (device.DevType == readAs) break;
        readAgain = readAgain && device.LinkState.EditorOpen;
        hooks.DiscardReadied();
        // A device that names yet another type gets no editor.
        if (round > 0) return OpenOutcome::TypeUnsettled;
        hooks.Step(OpenStep::ReadingAgain);
    }

    if (readAgain) {
        hooks.ShowReadAgain();
        return OpenOutcome::ShownReadAgain;
    }
    if (!hooks.ShowEditor()) return OpenOutcome::NotShown;
    device.LinkState.EditorOpen = true;
    return OpenOutcome::Shown;
}

}  // namespace sonvela
