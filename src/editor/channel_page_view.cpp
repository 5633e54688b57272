#include "editor/channel_page_view.h"

#include <array>

#include "commands/channel_page.h"
#include "commands/dynamics.h"
#include "commands/eq_band.h"
#include "commands/eq_page.h"
#include "commands/number_text.h"
#include "commands/output_senders.h"
#include "commands/params_dynamics.h"
#include "commands/page_buttons.h"
#include "commands/routing_860r.h"
#include "commands/sender_support.h"
#include "editor/dynamics_view.h"
#include "editor/editor_family.h"
#include "editor/eq_band_view.h"
#include "editor/eq_page_view.h"
#include "editor/output_senders_view.h"
#include "editor/page_buttons_view.h"
#include "editor/routing_860r_view.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

// The meter-point label of the page's channel, and the routing cells' caption colour per output.
constexpr int16_t kPageMeterPoint = 7;
constexpr std::array<uint32_t, 3> kOutRoutColour = {0xFF00FF, 0x0000C0, 0xC0C000};  // magenta, dark red, teal

// Block by block, the page's controls and then its show, as after a user's change.
class PageView {
public:
    PageView(const EditorFamily& fam, int16_t ch)
        : fam_(fam), s_(fam.S()), slot_(fam.Slot()), ch_(ch), c_(static_cast<size_t>(ch)), d_(fam.Dev()) {}

    void Input() {
        DynamicsCaption("Compr");
        PutDynamicsControls(fam_, kNoiseGateBlock, ch_);
        for (int16_t k = 0; k < 3; ++k) ShowNoiseGate(fam_, ch_, k);

        PutDynamicsControls(fam_, kCompressorBlock, ch_);
        ShowCompressorBypass(fam_, ch_);
        for (int16_t k = 0; k < 6; ++k) ShowCompressor(fam_, ch_, k);

        EqRows(0);
    }

    void Output() {
        DynamicsCaption("Limit");
        PutDynamicsControls(fam_, kLimiterBlock, ch_);
        ShowLimiterBypass(fam_, ch_);
        ShowLimiter(fam_, ch_);
        for (int16_t k = 0; k < 2; ++k) ShowXover(s_, slot_, k);

        if (fam_.L.routingCells) {
            RoutingCells(static_cast<int16_t>(ch_ - fam_.L.firstOutput));
        } else {
            ShowOutputRouting(s_, slot_);
        }

        EqRows(kFirstOutputBandIndex);
    }

private:
    // The window with one caption over both dynamics stages names the page's.
    void DynamicsCaption(const char* caption) {
        if (const EditorControls860R* c = fam_.Ctl().Only860RIfAny()) c->LabelCmpLimFix.SetCaption(caption);
    }

    // An output's four routing cells and the caption naming the output.
    void RoutingCells(int16_t out) {
        for (int16_t j = 0; j < kRoutingCells; ++j) ShowOutputCell(fam_, ch_, j);
        auto& caption = fam_.Ctl860R().LabelOutRout;
        caption.SetCaption(s_.Slots[static_cast<size_t>(slot_)].ChannelName[c_]);
        caption.SetForeColor(kOutRoutColour.at(static_cast<size_t>(out)));
    }

    // The channel's EQ bypass, its band rows from control index `first` on, then the markers.
    void EqRows(int16_t first) {
        // A refresh shows the bypass and leaves linked channels alone.
        fam_.Ctl().CheckEqByp.SetValue(TickedBit(d_.ChanEqBypass[c_]));
        ShowEqChannelBypass(s_, slot_);

        const auto base = Family::Entry(fam_.L.eqBandBase, ch_);
        const auto rows = Family::Entry(fam_.L.eqBandLast, ch_) + 1;
        for (int16_t r = 0; r < rows; ++r) {
            const auto q = static_cast<int16_t>(first + r);
            const int32_t o = Family::Entry(fam_.L.eqBandOfs, base + r);
            fam_.Ctl().TxtEqFreq[q].SetText(NumberText(s_, fam_.At(o + 1) * 256 + fam_.At(o + 2)));
            fam_.Ctl().UDEqQ[q].SetValue(fam_.At(o + 3));
            fam_.Ctl().EqGainSliders[q].SetValue(EqGainStep(fam_.At(o + 4)));
            ShowEqBandsBypass(s_, slot_, q);
            ShowEqBand(fam_, q);
        }
        ShowEqCursor(s_, slot_);
        if (fam_.L.meterPoints) ShowMeterPoint(fam_, kPageMeterPoint);
    }

    const EditorFamily& fam_;
    Shared& s_;
    int16_t slot_;
    int16_t ch_;
    size_t c_;
    DevRec& d_;
};

void ShowChannelPageOf(const EditorFamily& fam) {
    Shared& s = fam.S();
    const int16_t ch = PageChannel(s, fam.Slot());
    if (!fam.IsChannel(ch)) return;
    KeepChannelPage(s, fam.Slot(), ch);
    PageView page(fam, ch);
    if (fam.IsInput(ch)) {
        page.Input();
    } else {
        page.Output();
    }
}

}  // namespace

void ShowChannelPage(Shared& s, int16_t slot) { OnEditor(s, slot, ShowChannelPageOf); }

}  // namespace sonvela
