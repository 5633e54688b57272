#include "editor/apply_image_view.h"

#include <algorithm>
#include <array>
#include <string>

#include "commands/device_wide.h"
#include "commands/eq_band.h"
#include "commands/family.h"
#include "commands/input_source.h"
#include "commands/hold_image.h"
#include "commands/page_buttons.h"
#include "commands/sender_support.h"
#include "curves/curves.h"
#include "editor/delay_view.h"
#include "editor/device_wide_view.h"
#include "editor/editor_family.h"
#include "editor/graph_view.h"
#include "editor/input_source_view.h"
#include "editor/page_buttons_view.h"
#include "editor/param_views.h"
#include "editor/routing_view.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

// One body for both families: the model taken from the image, then shown; the image is only read
// and nothing is sent. Nothing waits in between, so the boxes it repaints at once paint together at
// its end.
void ApplyImageOf(const EditorFamily& fam) {
    const ui::Runtime::RefreshHold together(fam.Window()->Rt());
    TakeImage(fam);

    ShowDeviceWide(fam);
    ShowRoutingDiagram(fam);
    ShowStrip(fam);
    // The unit rewrites the delay boxes from the up-downs the strip has just set.
    ShowDelayUnit(fam);
    ShowNoiseGenerator(fam);
    ShowInputModes(fam);

    ui::PictureBox& graph = fam.Ctl().GraphPicture[0];
    graph.Cls();
    graph.SetDrawWidth(1);
    graph.SetForeColor(kGridPen);
    DrawRespGrid(fam);

    ShowNameTabs(fam);
    if (fam.L.meterPoints) {
        for (const ChannelId ch : ChannelsOf(fam.L)) ShowMeterPoint(fam, ch.Number());
    }
}

}  // namespace

void ApplyImageToEditor(const EditorFamily& fam) { OnEditor(fam, ApplyImageOf); }

}  // namespace sonvela
