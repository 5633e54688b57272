#include "editor/output_senders_view.h"

#include "commands/band_params.h"
#include "commands/output_senders.h"
#include "commands/sender_support.h"
#include "editor/band_views.h"
#include "editor/editor_controls.h"
#include "editor/editor_family.h"
#include "ui/ui.h"

namespace sonvela {
namespace {

void ShowXoverOf(const EditorFamily& fam, int16_t k) { ShowBandControls(fam, kXoverFrame, PageChannel(fam.S(), fam.Slot()), k); }

// The filter's rows as its controls hold them (editor/band_views.h), set in one request and shown.
SendResult SendXoverOf(const EditorFamily& fam, int16_t k) {
    const ChannelId ch = PageChannel(fam.S(), fam.Slot());
    const SendResult r = SetBandValues(fam, kXoverFrame, ch, k, BandControlValues(fam, kXoverFrame, ch, k));
    ShowXoverOf(fam, k);
    return r;
}

}  // namespace

SendResult SendXover(Shared& s, SlotId slot, int16_t k) { return OnEditor(s, slot, SendXoverOf, k); }

}  // namespace sonvela
