#include "transport/serial_link.h"

#include <QSerialPort>
#include <QString>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>
#include <tuple>

#include "transport/line_wait.h"

namespace sonvela::transport {
namespace {

constexpr int kFirstCom = 1;
constexpr int kLastCom = 64;
// A frame is at most a few dozen bytes and there is no flow control, so a write that takes longer
// than this means the line is gone.
constexpr int kWriteTimeoutMs = 3000;

// The number n of "COMn", or nothing when the name is anything else.
std::optional<int> ParseComNumber(const std::string& name) {
  constexpr std::string_view kPrefix = "COM";
  if (name.size() <= kPrefix.size() || name.compare(0, kPrefix.size(), kPrefix) != 0) return std::nullopt;
  const char* first = name.data() + kPrefix.size();
  const char* last = name.data() + name.size();
  if (!std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  int n = 0;
  auto [end, ec] = std::from_chars(first, last, n);
  if (ec != std::errc() || end != last || n < kFirstCom || n > kLastCom) return std::nullopt;
  return n;
}

// Group (0 = ttyACM, 1 = ttyUSB) and number of a USB serial device name, or nothing.
std::optional<std::pair<int, unsigned long>> UsbPortKey(const std::string& name) {
  static constexpr std::string_view kPrefixes[] = {"ttyACM", "ttyUSB"};
  for (int group = 0; group < 2; ++group) {
    const std::string_view prefix = kPrefixes[group];
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    if (!std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    unsigned long number = 0;
    auto [end, ec] = std::from_chars(first, last, number);
    if (ec != std::errc() || end != last) return std::nullopt;
    return std::pair{group, number};
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> ListUsbSerialPorts(const std::string& devDir) {
  std::vector<std::tuple<int, unsigned long, std::string>> found;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(devDir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (auto key = UsbPortKey(name)) found.emplace_back(key->first, key->second, it->path().string());
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> paths;
  paths.reserve(found.size());
  for (auto& entry : found) paths.push_back(std::move(std::get<2>(entry)));
  return paths;
}

std::optional<std::string> DefaultPortResolver(int n) {
  const auto ports = ListUsbSerialPorts();
  if (n < 1 || static_cast<size_t>(n) > ports.size()) return std::nullopt;
  return ports[static_cast<size_t>(n) - 1];
}

SerialLink::SerialLink(WaitSetting& wait)
    : port_(std::make_unique<QSerialPort>()), resolver_(DefaultPortResolver), wait_(wait) {}

SerialLink::~SerialLink() = default;

void SerialLink::SetClock(WaitClock now) { now_ = std::move(now); }

void SerialLink::SetPortResolver(std::function<std::optional<std::string>(int n)> resolver) {
  resolver_ = resolver ? std::move(resolver) : DefaultPortResolver;
}

int SerialLink::SerialOpen(const std::string& portName, int32_t baud) {
  // A held port is let go first: the caller asks about the named port at this rate, not the old one.
  SerialClose();
  const auto n = ParseComNumber(portName);
  if (!n || baud <= 0) return kBadArgument;
  const auto path = resolver_(*n);
  if (!path || path->empty()) return kOpenFailed;

  port_->setPortName(QString::fromStdString(*path));
  port_->setBaudRate(baud);
  port_->setDataBits(QSerialPort::Data8);
  port_->setParity(QSerialPort::NoParity);
  port_->setStopBits(QSerialPort::OneStop);
  port_->setFlowControl(QSerialPort::NoFlowControl);
  // open() fails when the driver refuses the rate or the line settings.
  if (!port_->open(QIODevice::ReadWrite)) return kOpenFailed;
  return kTransportOk;
}

int SerialLink::SerialClose() {
  if (port_->isOpen()) port_->close();
  return kTransportOk;
}

bool SerialLink::SerialIsOpen() const { return port_->isOpen(); }

int SerialLink::EnsureOpen(const LineSettings& line) {
  return SerialIsOpen() ? kTransportOk : SerialOpen(line.portName, line.baud);
}

int SerialLink::DropStaleInput() {
  if (!port_->isOpen()) return kNotOpen;
  // Drops both what Qt has buffered and what the driver still holds.
  port_->clear(QSerialPort::Input);
  port_->clearError();
  return kTransportOk;
}

int SerialLink::Send(std::span<const uint8_t> frame) {
  if (!port_->isOpen()) return kNotOpen;
  if (frame.empty()) return kTransportOk;
  const auto size = static_cast<qint64>(frame.size());
  if (port_->write(reinterpret_cast<const char*>(frame.data()), size) != size) return kWriteFailed;
  LineWait wait(wait_, now_, kWriteTimeoutMs);
  while (port_->bytesToWrite() > 0) {
    const int32_t slice = wait.NextSliceMs();
    if (slice > 0 && port_->waitForBytesWritten(slice)) continue;
    if (slice == 0 || (port_->error() != QSerialPort::TimeoutError && port_->error() != QSerialPort::NoError)) {
      // Whatever is left must not go out later in front of the next frame.
      port_->clear(QSerialPort::Output);
      return kWriteFailed;
    }
    wait.BetweenSlices();
  }
  return kTransportOk;
}

bool SerialLink::IsOpen() const { return SerialIsOpen(); }

void SerialLink::Close() { SerialClose(); }

int SerialLink::Read(std::span<uint8_t> buf, int32_t timeoutMs) {
  if (!port_->isOpen()) return kNotOpen;
  const auto need = static_cast<qint64>(buf.size());
  LineWait wait(wait_, now_, timeoutMs);
  port_->clearError();
  while (port_->bytesAvailable() < need) {
    const int32_t slice = wait.NextSliceMs();
    if (slice == 0) {
      // The last look, without waiting: what the driver holds already is the reply.
      port_->waitForReadyRead(0);
      if (port_->bytesAvailable() >= need) break;
      return kTimedOut;
    }
    if (port_->waitForReadyRead(slice)) continue;
    if (port_->error() != QSerialPort::TimeoutError && port_->error() != QSerialPort::NoError) return kLinkLost;
    port_->clearError();
    wait.BetweenSlices();
  }
  if (need == 0) return kTransportOk;
  if (port_->read(reinterpret_cast<char*>(buf.data()), need) != need) return kLinkLost;
  return kTransportOk;
}

}  // namespace sonvela::transport
