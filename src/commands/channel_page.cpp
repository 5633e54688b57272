#include "commands/channel_page.h"

#include <algorithm>
#include <array>
#include <string>

#include "commands/dynamics.h"
#include "commands/eq_band.h"
#include "commands/family.h"
#include "commands/number_text.h"
#include "commands/output_senders.h"
#include "commands/page_buttons.h"
#include "commands/routing_860r.h"
#include "commands/sender_support.h"
#include "shell/model_change.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

using ui::CheckBox;
using ui::Slider;

// 860R only: the output's routing cells, the meter-point label of the page's channel, and the
// routing caption's colour per output.
constexpr int16_t kRoutingCells = 4;
constexpr int16_t kPageMeterPoint = 7;
constexpr std::array<uint32_t, 3> kOutRoutColour = {0xFF00FF, 0x0000C0, 0xC0C000};  // magenta, dark red, teal

// How a page's blocks end once shown: kept in the image as shown (clamped into the controls'
// ranges) through their stores, or also sent through their setters (after a channel copy).
enum class PageEnd { Show, Send };

// The page's controls are written with the handlers held off and the shows run with them free, as
// after a user's change. Block by block: its controls, its show, then its values kept (or sent);
// the first failed send ends the page and is returned.
class Page {
public:
    Page(const Family& fam, int16_t ch, PageEnd end)
        : fam_(fam), s_(fam.S()), slot_(fam.Slot()), ch_(ch), c_(static_cast<size_t>(ch)), d_(fam.Dev()),
          is860R_(&fam.L == &kFamily860R), sends_(end == PageEnd::Send) {}

    SendResult Input() {
        if (is860R_) fam_.Ctl860R().LabelCmpLimFix.SetCaption("Compr");
        const int32_t base = Family::Entry(fam_.L.inBase, ch_);
        Quietly([&] {
            fam_.Ctl().CheckNGByp.SetValue(TickedBit(fam_.At(base)));
            for (int16_t i = 0; i < 3; ++i) {
                fam_.Ctl().SliderNG[i].SetValue(DynStep(kNgLast[static_cast<size_t>(i)], fam_.At(base + 1 + i)));
            }
        });
        for (int16_t k = 0; k < 3; ++k) {
            ShowNoiseGate(fam_, ch_, k);
            const NoiseGateBytes gate = NoiseGateAt(fam_, ch_);
            if (SendResult r = Put([&] { StoreNoiseGate(s_, slot_, ch_, gate); }, [&] { return SetNoiseGate(s_, slot_, ch_, gate); });
                r.Failed())
                return r;
        }

        Quietly([&] {
            fam_.Ctl().CheckCmp.SetValue(TickedBit(d_.DynFlag[c_]));
            for (int16_t k = 0; k < 6; ++k) {
                fam_.Ctl().SliderCmp[k].SetValue(DynStep(kCmpLast[static_cast<size_t>(k)], fam_.At(fam_.L.cmpOfs, ch_, k)));
            }
        });
        ShowCompressorBypass(fam_, ch_);
        const uint8_t cmpBypass = TickedBit(d_.DynFlag[c_]);
        if (SendResult r = Put([&] { StoreCompressorBypass(s_, slot_, ch_, cmpBypass); },
                               [&] { return SetCompressorBypass(s_, slot_, ch_, cmpBypass); });
            r.Failed())
            return r;
        for (int16_t k = 0; k < 6; ++k) {
            ShowCompressor(fam_, ch_, k);
            const uint8_t b = CompressorAt(fam_, ch_, k);
            if (SendResult r = Put([&] { StoreCompressor(s_, slot_, ch_, k, b); }, [&] { return SetCompressor(s_, slot_, ch_, k, b); });
                r.Failed())
                return r;
        }

        return EqRows(0);
    }

    SendResult Output() {
        if (is860R_) fam_.Ctl860R().LabelCmpLimFix.SetCaption("Limit");
        Quietly([&] {
            fam_.Ctl().CheckLimByp.SetValue(TickedBit(d_.DynFlag[c_]));
            for (int16_t i = 0; i < 3; ++i) {
                const auto at = static_cast<size_t>(i);
                fam_.Ctl().SliderLim[kLimControl[at]].SetValue(DynStep(kLimLast[at], fam_.At(fam_.L.limOfs, ch_, i)));
            }
        });
        ShowLimiterBypass(fam_, ch_);
        const uint8_t limBypass = TickedBit(d_.DynFlag[c_]);
        if (SendResult r = Put([&] { StoreLimiterBypass(s_, slot_, ch_, limBypass); },
                               [&] { return SetLimiterBypass(s_, slot_, ch_, limBypass); });
            r.Failed())
            return r;
        ShowLimiter(fam_, ch_);
        const std::array<uint8_t, 3> lim = LimiterAt(fam_, ch_);
        if (SendResult r = Put([&] { StoreLimiter(s_, slot_, ch_, lim); }, [&] { return SetLimiter(s_, slot_, ch_, lim); }); r.Failed())
            return r;

        const int16_t out = OutputIndex();
        for (int16_t k = 0; k < 2; ++k) {
            if (SendResult r = Xover(k); r.Failed()) return r;
        }

        if (is860R_) {
            if (SendResult r = RoutingCells(out); r.Failed()) return r;
        } else {
            if (SendResult r = RoutingStd(out); r.Failed()) return r;
        }

        return EqRows(kFirstOutputBandIndex);
    }

private:
    // Writes controls with their handlers held off; the guard is down again however `write` ends,
    // before the shows run.
    template <class Write>
    void Quietly(Write write) {
        const FlagGuard<bool> quiet(s_.UiUpdating, true);
        write();
    }
    // A shown block's values: stored, or sent by its setter (which stores what the device took).
    template <class Store, class Set>
    SendResult Put(Store store, Set set) {
        if (sends_) return set();
        store();
        return NothingSent();
    }
    int16_t OutputIndex() const { return static_cast<int16_t>(ch_ - fam_.L.firstOutput); }

    // Crossover filter k from the image, kept within its ranges (a slope code past 12 becomes the
    // list's last item); sent when the page sends.
    SendResult Xover(int16_t k) {
        const int32_t x = Family::Entry(fam_.L.xoverOfs, XoverFilter(fam_.L, ch_, k));
        const double hz = XoverHzOf(fam_.At(x) * 256 + fam_.At(x + 1));
        const uint8_t slope = XoverSlopeCode(fam_.At(x + 2), fam_.At(x + 2));
        SendResult r = Put([&] { StoreXover(s_, slot_, ch_, k, hz, slope); }, [&] { return SetXover(s_, slot_, ch_, k, hz, slope); });
        ShowXover(s_, slot_, k);
        return r;
    }

    // The standard output's routing from the image (at most its last item) and its lines.
    SendResult RoutingStd(int16_t out) {
        uint8_t& routing = fam_.At(fam_.L.outBase, out);
        routing = std::min<uint8_t>(routing, kLastRoutingItem);
        SendResult r = Put([] {}, [&] { return SetOutputRouting(s_, slot_, ch_, routing); });
        ShowOutputRouting(s_, slot_);
        return r;
    }

    // The 860R output's four routing cells (on bit, level code held to its scale) and the caption
    // naming the output.
    SendResult RoutingCells(int16_t out) {
        for (int16_t j = 0; j < kRoutingCells; ++j) {
            const uint8_t cell = RoutingCellNormal(fam_.At(fam_.L.outBase, out, j));
            if (SendResult r = Put([&] { StoreOutputCell(s_, slot_, ch_, j, cell); }, [&] { return SetOutputCell(s_, slot_, ch_, j, cell); });
                r.Failed())
                return r;
            ShowOutputCell(fam_, ch_, j);
        }
        auto& caption = fam_.Ctl860R().LabelOutRout;
        caption.SetCaption(s_.Slots[static_cast<size_t>(slot_)].ChannelName[c_]);
        caption.SetForeColor(kOutRoutColour.at(static_cast<size_t>(out)));
        return NothingSent();
    }

    // The channel's EQ bypass, its band rows from control index `first` on, then the markers.
    SendResult EqRows(int16_t first) {
        // Set quietly: a refresh shows the bypass and leaves linked channels alone.
        Quietly([&] { fam_.Ctl().CheckEqByp.SetValue(TickedBit(d_.ChanEqBypass[c_])); });
        TellEditor(s_, slot_, {ModelPart::EqChannelBypass, ch_});

        const auto base = Family::Entry(fam_.L.eqBandBase, ch_);
        const auto rows = Family::Entry(fam_.L.eqBandLast, ch_) + 1;
        for (int16_t r = 0; r < rows; ++r) {
            const auto q = static_cast<int16_t>(first + r);
            const auto band = static_cast<size_t>(base + r);
            const int32_t o = Family::Entry(fam_.L.eqBandOfs, static_cast<int32_t>(band));
            Quietly([&] {
                d_.EqType.at(band) = EqFilterType(fam_.At(o));
                fam_.Ctl().TxtEqFreq[q].SetText(NumberText(s_, fam_.At(o + 1) * 256 + fam_.At(o + 2)));
                fam_.Ctl().UDEqQ[q].SetValue(fam_.At(o + 3));
                fam_.Ctl().Slider2[q].SetValue(EqGainStep(fam_.At(o + 4)));
            });
            TellEditor(s_, slot_, {ModelPart::EqBandBypass, ch_, r});
            TellEditor(s_, slot_, {ModelPart::EqBand, ch_, r});
            const EqBandValues v = EqBandAt(fam_, static_cast<int16_t>(band));
            const SendResult sent = Put([&] { StoreEqBand(s_, slot_, ch_, r, v); }, [&] { return SetEqBand(s_, slot_, ch_, r, v); });
            if (sent.Failed()) return sent;
        }
        TellEditor(s_, slot_, {ModelPart::EqCursor, ch_});
        if (is860R_) ShowMeterPoint(s_, slot_, kPageMeterPoint);
        return NothingSent();
    }

    const Family& fam_;
    Shared& s_;
    int16_t slot_;
    int16_t ch_;
    size_t c_;
    DevRec& d_;
    bool is860R_;
    bool sends_;
};

// One body for both families.
SendResult RunPage(const Family& fam, PageEnd end) {
    Shared& s = fam.S();
    const int16_t ch = SlotChannel(s, fam.Slot());
    if (!fam.IsChannel(ch)) return NothingSent();
    // The shows run with the handlers free; the caller's value comes back on every way out.
    const FlagGuard<bool> updating(s.UiUpdating, false);
    Page page(fam, ch, end);
    return fam.IsInput(ch) ? page.Input() : page.Output();
}

void ShowChannelPageOf(const Family& fam) { [[maybe_unused]] const SendResult shown = RunPage(fam, PageEnd::Show); }
SendResult SendChannelPageOf(const Family& fam) { return RunPage(fam, PageEnd::Send); }

}  // namespace

void ShowChannelPage(Shared& s, int16_t slot) { OnEditor(FamilyOf(s, slot), ShowChannelPageOf); }

SendResult SendChannelPage(Shared& s, int16_t slot) { return OnEditor(FamilyOf(s, slot), SendChannelPageOf); }

}  // namespace sonvela
