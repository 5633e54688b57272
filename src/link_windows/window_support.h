#pragma once
// What the connection windows share: their common texts and the TCP object each window owns.

#include <memory>

#include "ui/ui.h"

namespace sonvela {

namespace transport {
class TcpLink;
struct TcpSetting;
struct WaitSetting;
}

inline constexpr const char* kTcpInitFailedText = "Wrong TCP initialization!";
inline constexpr const char* kTcpInitFailedTitle = "TCPLibDemo";
inline constexpr const char* kWarningTitle = "Warning";
inline constexpr int32_t kWindowConnections = 33;  // one per device slot

// A window's own TCP object, initialised for every slot; nullptr after the critical message when
// the network stack cannot be initialised. Its ScanResponse reaches the window loop through Post;
// it waits as the program's `wait` says and reaches the devices its `setting` names.
std::unique_ptr<transport::TcpLink> CreateWindowTcp(ui::Form& owner, transport::WaitSetting& wait,
                                                    const transport::TcpSetting& setting);

}  // namespace sonvela
