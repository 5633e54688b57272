#pragma once
// The bypass boxes of the dynamics blocks on the channel page: the noise gate and the compressor
// of an input, the limiter of an output. Their parameters are value controls (value_control.h).

namespace sonvela {

class EditorForm;

// Each runs the block's sender, then its link call.
void CheckNGByp_Click(EditorForm& f);
void CheckCmp_Click(EditorForm& f);
void CheckLimByp_Click(EditorForm& f);

void WireDynamicsBypass(EditorForm& f);

}  // namespace sonvela
