#include "curves/curves.h"

namespace sonvela {

void UpdateBandResp(Shared&, int16_t) {}
void UpdateXoverResp(Shared&, int16_t) {}
void RecalcChannelBands(Shared&, int16_t) {}
void RecalcXoverResp(Shared&, int16_t) {}
void RedrawChannelResp(Shared&, int16_t) {}
void DrawRespGrid(Shared& s) { s.GraphDbSpan = 60.0; }

}  // namespace sonvela
