#pragma once
// Shared state: one `DeviceSlot` per device slot, singletons and guard flags.
//
// Everything lives in one `Shared` object for the whole run. It is large
// (the program memory of 33 slots alone is about 2 MB), so create it on the
// heap: `auto shared = std::make_unique<Shared>();`, never on the stack.
// Every field starts at 0 / empty / false; start-up and the main window's
// load then set what they set (see shared_init.h).
//
// Flags are bool. Where one goes into an image byte, a frame or a file, the
// code writing it turns it into that byte's value there.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "shell/image.h"
#include "shell/program_dialogs.h"
#include "shell/session.h"
#include "shell/slot.h"
#include "shell/window_hooks.h"
#include "transport/line_wait.h"
#include "transport/tcp_setting.h"

namespace sonvela::transport {
class SerialLink;
class TcpLink;
}  // namespace sonvela::transport

namespace sonvela {

class EditorsStd;
class Editors860R;
class EditorRegistry;
class ViewGraphWindows;
struct MainControls;
struct SlotCurves;

inline constexpr std::size_t kEqBands = 63;        // EQ bands 0..62 (standard models use 0..38)
inline constexpr std::size_t kXovers = 6;          // crossover filters 0..5
inline constexpr std::size_t kProgSlots = 65;      // program numbers 0..64; 64 is never filled
inline constexpr std::size_t kProgStates = 64;     // ProgState / ProgName 0..63
inline constexpr std::size_t kChanNameSlots = 9;   // ChannelName / TabName 0..8
inline constexpr std::size_t kMeterPoints = 3;     // meter points 0..2

// What a device holds outside its program image. Polarity, mute, LED mode, sleep, standby, the noise
// generator, the delay unit, a channel's EQ and dynamics bypass, the EQ bands and the crossover
// filters are not here: their image bytes are their one home (commands/params.h,
// commands/device_wide.h, commands/input_source.h, commands/delay.h, commands/band_params.h,
// shell/device_types.h). The EQ cursor switches (UiState only carries a copy for the preset file),
// meter points and IP address live nowhere else; the lock flags differ from their device bytes where
// the demo clears them.
struct DevRec {
    // Set where the device's byte is exactly 1; any other byte leaves the device open.
    bool PasswordSet = false;
    bool Locked = false;
    std::array<double, kProgStates> ProgState{};  // own number when stored; > 63 empty
    std::array<std::string, kProgStates> ProgName{};
    std::string CurProgName;
    std::array<int16_t, 8> EqCursor{};            // 1 shown / 0 hidden
    std::array<uint8_t, 4> IpAddr{};              // most significant octet first
    std::array<int16_t, kChannels> MeterPoint{};  // 0..2
};

// State of a slot's link.
struct LinkRec {
    bool Connected = false;
    bool EditorOpen = false;
    std::optional<int16_t> LinkId = 0;  // the connection 0..32; none while no device was found on it
    std::string IpAddress;   // dotted text
    int16_t ViaTcp = 0;      // 1 TCP/IP, 0 USB
    bool InUse = false;
};

// init.cfg: fourteen 16-bit signed little-endian integers, 28 bytes, no header.
struct InitCfgRec {
    int16_t ComPort = 0;
    int16_t Medium = 0;                   // 0 USB, 1 TCP/IP
    std::array<int16_t, 4> SingleIp{};    // first octet first
    std::array<int16_t, 4> ScanFrom{};
    std::array<int16_t, 4> ScanTo{};      // only the fourth octet is used
};
inline constexpr std::size_t kInitCfgSize = 28;

std::array<uint8_t, kInitCfgSize> ToBytes(const InitCfgRec& cfg);
// Reads the first 28 bytes into cfg; bytes the input does not hold read as 0. Returns the bytes
// taken.
std::size_t FromBytes(std::span<const uint8_t> bytes, InitCfgRec& cfg);

// Everything held per device slot.
struct DeviceSlot {
    DeviceSlot();
    ~DeviceSlot();  // defined where SlotCurves is complete
    DeviceSlot(const DeviceSlot&) = delete;
    DeviceSlot& operator=(const DeviceSlot&) = delete;

    int16_t DevType = 0;            // 0 TQ4-860, 1 TQ4-240, 2 TQ2-5400, 3 860R
    std::string DevName;
    LinkRec LinkState{};
    DevRec DevData{};
    // Program memory: the working image of each family and the stored programs.
    ImageStdRec ParamImageStd{};
    Image860RRec ParamImage860R{};
    std::array<ProgRecStd, kProgSlots> ProgImageStd{};
    std::array<ProgRec860R, kProgSlots> ProgImage860R{};
    bool DevOffline = false;
    bool DevDataValid = false;
    bool DevIdentified = false;
    std::string DspVersion;
    std::string FwVersion;
    std::array<std::string, kChanNameSlots> ChannelName{};
    std::array<std::string, kChanNameSlots> TabName{};
    // Sleep settings (5 groups x 3 bytes), read from device memory 480 with the device's data.
    std::array<uint8_t, 15> SleepCfg{};
    // Response curves (shell/slot_curves.h), made on first use.
    std::unique_ptr<SlotCurves> Curves;
};

// How one device exchange ended (SendResult, link/exchange.h). None: nothing stands in the way (the
// request gate's answer when the request may go out). Answered: the whole reply came.
// Suppressed: nothing was meant to go out (demo mode). Refused: nothing went out that should have:
// the slot cannot be reached (not connected, the link not enabled, no line), or the work has nothing to
// send from (no editor window for an edit, no preset read).
// PortNotOpened: the serial port would not open. NoReply: no full reply in time, or the frame could
// not be written. SentNoReply: the request went out and its code has no reply to wait for (code 143).
enum class ExchangeOutcome { None, Answered, Suppressed, Refused, PortNotOpened, NoReply, SentNoReply };

struct Shared {
    Shared();
    ~Shared();  // defined where the transport classes are complete
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    std::array<DeviceSlot, kSlots> Slots;
    // The record of `slot`; a bare number goes through SlotId::Of first.
    DeviceSlot& Slot(SlotId slot) { return Slots[slot.Index()]; }
    const DeviceSlot& Slot(SlotId slot) const { return Slots[slot.Index()]; }

    // Devices found silent while an event's work was running; what that means for the user (message,
    // off-line row, editor closed) is decided once the event's handler has returned (DeviceWork).
    struct PendingOffline {
        SlotId Slot;
        bool CloseEditor = false;
    };
    std::vector<PendingOffline> OfflinePending;
    int16_t DeviceWorkDepth = 0;

    // --- singletons and guard flags ----------------------------------------
    // The slot of the editor in front: the one last opened or activated; none before the first.
    std::optional<SlotId> CurDevice;
    std::optional<SlotId> LastDevSlot = kAllSlots[0];  // the last slot a search filled; none: none found
    // The slots the device list shows: 0 .. LastDevSlot.
    int16_t ListedSlots() const { return LastDevSlot ? static_cast<int16_t>(LastDevSlot->Number() + 1) : int16_t{0}; }
    int16_t ProbeId = 0;
    SessionRec Session{};          // the medium and demo mode (shell/session.h)
    bool LinkEnabled = false;
    bool LinkIdle = true;          // false while an exchange runs
    bool OfflineOnError = false;
    bool ModalOpen = false;
    bool DevListOpen = false;
    bool ClosingDevList = false;
    bool ScanSeveral = false;
    bool ScanCancelled = false;
    std::string AppFolder;
    double DpiScale = 0.0;
    bool DecimalIsComma = false;
    std::string SwVersion;
    std::string DemoDspVersion;
    std::string DemoFwVersion;
    InitCfgRec InitCfg{};
    bool InitCfgUnsaved = false;   // the last OK could not write init.cfg; InitCfg holds its choice

    // How every line the program makes waits for a device; declared before the lines, which keep it.
    transport::WaitSetting Wait;
    // Where every TCP link the program makes reaches the devices; each link takes it when made.
    transport::TcpSetting Tcp;
    std::unique_ptr<transport::SerialLink> UsbLink;
    std::unique_ptr<transport::TcpLink> TcpLink;

    WindowHooks* Windows = nullptr;  // not owned
    ProgramDialogs* Dialogs = nullptr;  // the program dialogs the editors open; not owned
    EditorsStd* StdEditors = nullptr;  // the standard editor windows; not owned
    Editors860R* Windows860R = nullptr;  // the 860R editor windows; not owned
    // The same windows as the layers below them reach them (shell/editor_registry.h).
    EditorRegistry* StdRegistry = nullptr;   // not owned
    EditorRegistry* Registry860R = nullptr;  // not owned
    ViewGraphWindows* ViewGraphs = nullptr;  // the View All windows; not owned
    // The main window's menus and file dialogs (editor/main_controls.h); not owned.
    MainControls* MainWindow = nullptr;
};

// Sets a guard flag for the life of a scope and puts back the value it had on every way out (a
// return, an early return, an exception), so that a nested raise never lowers an outer one early.
// The only way a guard flag is written: FlagGuard g(flag, value) raises (or lowers) it,
// FlagGuard g(flag) keeps it and puts it back whatever the scope does to it.
template <typename T>
class FlagGuard {
public:
    FlagGuard(T& flag, T value) : flag_(flag), before_(flag) { flag_ = value; }
    explicit FlagGuard(T& flag) : flag_(flag), before_(flag) {}
    ~FlagGuard() { flag_ = before_; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    T& flag_;
    T before_;
};

}  // namespace sonvela
