#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "transport/device_link.h"
#include "transport/line_wait.h"
#include "transport/transport_result.h"

class QSerialPort;

namespace sonvela::transport {

// The USB serial ports of this machine, as "COMn" counts them: every /dev/ttyACM<digits>, then every
// /dev/ttyUSB<digits>, each group in ascending numeric order (ttyACM2 before ttyACM10). `devDir` is the
// folder searched (tests pass a scratch folder).
std::vector<std::string> ListUsbSerialPorts(const std::string& devDir = "/dev");

// Device path of "COM<n>": the n-th (1-based) entry of ListUsbSerialPorts(), or nothing.
std::optional<std::string> DefaultPortResolver(int n);

// One serial line to a device: 8 data bits, no parity, one stop bit, no flow control.
// A write or a read waits on the calling thread in slices, running only the program's while-waiting
// work between them (the WaitSetting it is given). Needs a QCoreApplication in the process.
class SerialLink final : public DeviceLink {
public:
  // Waits as `wait` says (it must outlive the link).
  explicit SerialLink(WaitSetting& wait);
  ~SerialLink() override;
  SerialLink(const SerialLink&) = delete;
  SerialLink& operator=(const SerialLink&) = delete;

  // `portName` is "COM" followed by 1..64. A port already held is closed first, so each call reports
  // whether the named port opens at `baud`. 0 = open.
  int SerialOpen(const std::string& portName, int32_t baud);
  int SerialClose();
  bool SerialIsOpen() const;
  // The device line. EnsureOpen: SerialOpen when no port is open. Read waits until exactly
  // buf.size() bytes arrived, at most `timeoutMs`; on failure buf is left untouched and any partial
  // reply stays queued until the next DropStaleInput discards it.
  int EnsureOpen(const LineSettings& line) override;
  int DropStaleInput() override;
  int Send(std::span<const uint8_t> frame) override;
  int Read(std::span<uint8_t> buf, int32_t timeoutMs) override;
  bool IsOpen() const override;
  void Close() override;

  // The clock the write's and the reply's waits are measured by: the setting's unless replaced.
  void SetClock(WaitClock now);

  // Maps the n of "COMn" to a device path; DefaultPortResolver unless replaced.
  void SetPortResolver(std::function<std::optional<std::string>(int n)> resolver);

private:
  std::unique_ptr<QSerialPort> port_;
  std::function<std::optional<std::string>(int n)> resolver_;
  WaitSetting& wait_;
  WaitClock now_;
};

}  // namespace sonvela::transport
