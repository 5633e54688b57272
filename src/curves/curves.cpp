#include "curves/curves.h"

namespace sonvela {

void UpdateBandResp(Shared&, int16_t) {}
void UpdateXoverResp(Shared&, int16_t) {}
void RecalcChannelBands(Shared&, int16_t) {}
void RecalcXoverResp(Shared&, int16_t) {}

}  // namespace sonvela
