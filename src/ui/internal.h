// Helpers shared by the layer's own sources (not part of the public interface).
#pragma once

// Applies a property value when the control is live and the value changes, then tells the peer.
#define SONVELA_SET(field, value, prop)          \
  do {                                           \
    if (!Live() || (field) == (value)) return;   \
    (field) = (value);                           \
    Notify(prop);                                \
  } while (0)
