#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sonvela::transport {

// Every device listens on this port.
inline constexpr int32_t kDevicePort = 1001;

// Where a program's TCP links reach the devices and which host they report. The program owns one
// and hands it to every TcpLink it makes (the shared link, the set-up dialog's and the TCP
// discovery's), so they all reach the same devices and report the same host. The program never
// changes it; tests point their program's at loopback simulators before its links are made.
struct TcpSetting {
  int32_t devicePort = kDevicePort;  // where a connect or scan to kDevicePort goes
  std::function<std::vector<std::string>()> localAddresses;  // empty: DefaultLocalAddresses()
};

}  // namespace sonvela::transport
