#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "transport/transport_result.h"

namespace sonvela::transport {

// What a serial line needs to be opened; a TCP connection has its address from connecting.
struct LineSettings {
  std::string portName;  // "COM" followed by 1..64
  int32_t baud = 0;
};

// The line to one device, whatever carries it: the serial port of the USB link, or one numbered
// connection of a TcpLink. A request/reply exchange is EnsureOpen, DropStaleInput, Send, Read.
// The calls return only when done: a wait for the device (the write, the reply) blocks the calling
// thread in slices and runs nothing but the program's while-waiting work between them
// (the WaitSetting the line was made with, transport/line_wait.h), which repaints and holds every input, timer and posted
// call, so no handler runs and no other exchange starts during one. Results are TransportResult
// codes, 0 = success.
class DeviceLink {
public:
  virtual ~DeviceLink() = default;

  // Serial: opens the port with `line` when none is open; an open port keeps the rate it has.
  // TCP: a connection is only ever made by connecting, so this leaves it as it is and answers 0;
  // a connection that is down fails at the read like an unanswered request.
  virtual int EnsureOpen(const LineSettings& line) = 0;
  // Discards every byte received and not yet read, without waiting for more, so that a late reply
  // never passes for the next one.
  virtual int DropStaleInput() = 0;
  // Hands the whole frame to the line. 0 = every byte sent.
  virtual int Send(std::span<const uint8_t> frame) = 0;
  // Waits until exactly buf.size() bytes arrived, at most `timeoutMs`. 0 = buf filled; on failure buf
  // is left untouched.
  virtual int Read(std::span<uint8_t> buf, int32_t timeoutMs) = 0;
  // True while the line is up (for TCP: also false once the peer closed or reset it).
  virtual bool IsOpen() const = 0;
  virtual void Close() = 0;
};

}  // namespace sonvela::transport
