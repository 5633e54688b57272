#pragma once
// Copying every setting of one channel onto another of the same kind, in the program and, with
// one command, in the device. Dispatches on DevType(CurDevice) (3: the 860R body).

#include <cstdint>

namespace sonvela {

struct Shared;

// src, dst: input channels (standard 0..1, 860R 0..3).
void CopyInputChannel(Shared& s, int16_t src, int16_t dst);
// src, dst: output channels (standard 2..4, 860R 4..6).
void CopyOutputChannel(Shared& s, int16_t src, int16_t dst);

}  // namespace sonvela
