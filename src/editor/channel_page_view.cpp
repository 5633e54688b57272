#include "editor/channel_page_view.h"

#include <array>

#include "commands/band_params.h"
#include "commands/channel_page.h"
#include "commands/dynamics.h"
#include "commands/eq_page.h"
#include "commands/number_text.h"
#include "commands/output_senders.h"
#include "commands/params_dynamics.h"
#include "commands/page_buttons.h"
#include "commands/sender_support.h"
#include "editor/band_views.h"
#include "editor/dynamics_view.h"
#include "editor/editor_family.h"
#include "editor/eq_page_view.h"
#include "editor/output_senders_view.h"
#include "editor/page_buttons_view.h"
#include "editor/routing_view.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

// The meter-point label of the page's channel, and the routing cells' caption colour per output.
constexpr int16_t kPageMeterPoint = 7;
constexpr std::array<uint32_t, 3> kOutRoutColour = {0xFF00FF, 0x0000C0, 0xC0C000};  // magenta, dark red, teal

// Block by block, the page's controls and then its show, as after a user's change.
class PageView {
public:
    PageView(const EditorFamily& fam, ChannelId ch)
        : fam_(fam), s_(fam.S()), slot_(fam.Slot()), ch_(ch), c_(ch.Index()) {}

    void Input() {
        DynamicsCaption("Compr");
        PutDynamicsControls(fam_, kNoiseGateBlock, ch_);
        for (int16_t k = 0; k < 3; ++k) ShowNoiseGate(fam_, ch_, k);

        PutDynamicsControls(fam_, kCompressorBlock, ch_);
        ShowCompressorBypass(fam_, ch_);
        for (int16_t k = 0; k < 6; ++k) ShowCompressor(fam_, ch_, k);

        EqRows();
    }

    void Output() {
        DynamicsCaption("Limit");
        PutDynamicsControls(fam_, kLimiterBlock, ch_);
        ShowLimiterBypass(fam_, ch_);
        ShowLimiter(fam_, ch_);
        for (int16_t k = 0; k < BandCount(fam_, kXoverFrame, ch_); ++k) ShowBandControls(fam_, kXoverFrame, ch_, k);

        ShowPageRouting(fam_, ch_);
        if (fam_.L.routingCells) RoutingCaption(fam_.OutputIndex(ch_));

        EqRows();
    }

private:
    // The window with one caption over both dynamics stages names the page's.
    void DynamicsCaption(const char* caption) {
        if (const EditorControls860R* c = fam_.Ctl().Only860RIfAny()) c->LabelCmpLimFix.SetCaption(caption);
    }

    // The caption naming the output over its routing cells.
    void RoutingCaption(int16_t out) {
        auto& caption = fam_.Ctl860R().LabelOutRout;
        caption.SetCaption(s_.Slot(slot_).ChannelName[c_]);
        caption.SetForeColor(kOutRoutColour.at(static_cast<size_t>(out)));
    }

    // The channel's EQ bypass, its bands' rows (editor/band_views.h), then the markers.
    void EqRows() {
        // A refresh shows the bypass and leaves linked channels alone.
        fam_.Ctl().CheckEqByp.SetValue(ChanEqBypass(fam_.L, fam_.Dsp(), ch_));
        ShowEqChannelBypass(fam_);

        for (int16_t r = 0; r < BandCount(fam_, kEqBandFrame, ch_); ++r) ShowBandControls(fam_, kEqBandFrame, ch_, r);
        ShowEqCursor(fam_);
        if (fam_.L.meterPoints) ShowMeterPoint(fam_, kPageMeterPoint);
    }

    const EditorFamily& fam_;
    Shared& s_;
    SlotId slot_;
    ChannelId ch_;
    size_t c_;
};

void ShowChannelPageOf(const EditorFamily& fam) {
    const ChannelId ch = fam.Ctl().CurChannel;
    if (!fam.IsChannel(ch)) return;
    PageView page(fam, ch);
    if (fam.IsInput(ch)) {
        page.Input();
    } else {
        page.Output();
    }
}

}  // namespace

void ShowChannelPage(const EditorFamily& fam) { OnEditor(fam, ShowChannelPageOf); }

}  // namespace sonvela
