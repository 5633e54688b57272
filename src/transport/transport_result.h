#pragma once

namespace sonvela::transport {

// Results of the transport operations: 0 is success, every other value a failure.
// Callers only test for zero; the distinct codes help when reading a trace or a test failure.
enum TransportResult : int {
  kTransportOk = 0,
  kNotInitialised = 1,  // TCP operation before a successful TcpInit
  kBadIndex = 2,        // connection index outside 0..connections-1
  kBadArgument = 3,     // malformed port name, address, port number or rate
  kOpenFailed = 4,      // the port or connection could not be opened
  kNotOpen = 5,         // no port open / connection not up
  kWriteFailed = 6,     // not every byte could be handed to the line
  kTimedOut = 7,        // fewer bytes than asked for arrived in time
  kLinkLost = 8,        // the line broke while waiting
};

}  // namespace sonvela::transport
