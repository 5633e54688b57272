#include "editor/param_views.h"

#include <array>

#include "commands/gain.h"
#include "commands/params.h"
#include "commands/routing.h"
#include "commands/sender_support.h"
#include "editor/channel_page_view.h"
#include "editor/delay_view.h"
#include "editor/device_wide_view.h"
#include "editor/dynamics_view.h"
#include "editor/editor_family.h"
#include "editor/eq_band_view.h"
#include "editor/eq_page_view.h"
#include "editor/graph_view.h"
#include "editor/input_source_view.h"
#include "editor/output_senders_view.h"
#include "editor/page_buttons_view.h"
#include "editor/polarity_mute_view.h"
#include "editor/routing_view.h"

namespace sonvela {
namespace {

// The show of each row of the strip (commands/params.h), in the rows' order: what puts the row's
// model value of a channel on the editor's controls. A show of the whole device's value (the one
// drive byte of every output) is `once`: it shows every channel's at one call.
struct ParamShow {
    const ChannelParam* row;
    void (*show)(const EditorFamily& fam, ChannelId ch);
    bool once = false;
};
constexpr std::array kParamShows = {
    ParamShow{&kDelayParam, ShowDelay},
    ParamShow{&kGainParam, ShowGain},
    ParamShow{&kPolarityParam, ShowPolarity},
    ParamShow{&kSpeakerDriveParam, [](const EditorFamily& fam, ChannelId) { ShowSpeakerDrive(fam); }, true},
    ParamShow{&kMuteParam, ShowMute},
};
// A strip row without a show here would be neither rendered nor refreshed.
static_assert(kParamShows.size() == std::tuple_size_v<decltype(kStripParams)>, "every strip row has its show");

void ShowParam(const EditorFamily& fam, const ChannelParam& p, ChannelId ch) {
    for (const ParamShow& v : kParamShows) {
        if (v.row == &p) v.show(fam, ch);
    }
}

// What a channel copy stores on its destination ch, shown there in the rows' order.
void ShowCopiedSettings(const EditorFamily& fam, ChannelId ch) {
    for (const ChannelParam* p : kStripParams) {
        if (p->copied && HasParam(fam, *p, ch)) ShowParam(fam, *p, ch);
    }
}

}  // namespace

void ShowStrip(const EditorFamily& fam) {
    if (fam.Window() == nullptr) return;
    for (const ParamShow& v : kParamShows) {
        for (const ChannelId ch : ChannelsOf(fam.L)) {
            if (!HasParam(fam, *v.row, ch)) continue;
            v.show(fam, ch);
            if (v.once) break;
        }
    }
}

void RenderModelChange(Shared& s, SlotId slot, const ModelChange& change) {
    const EditorFamily fam = EditorFamilyOf(s, slot);
    if (fam.Window() == nullptr) return;
    if (const ChannelParam* p = StripRowOf(change)) {
        ShowParam(fam, *p, change.ch);
        return;
    }
    switch (change.part) {
    case ModelPart::ChannelPage: ShowChannelPage(s, slot); return;
    case ModelPart::ChannelSettings: ShowCopiedSettings(fam, change.ch); return;
    case ModelPart::EqCursor: ShowEqCursor(s, slot); return;
    case ModelPart::InputMixer: ShowRouting(fam, kInputMixerBlock, change.ch); return;
    case ModelPart::Curve: RenderCurveChange(s, slot, change.ch, PageTab(s, slot)); return;
    default: return;  // a row's part, shown above
    }
}

void ShowGain(const EditorFamily& fam, ChannelId ch) {
    if (fam.Window() == nullptr) return;
    Shared& s = fam.S();
    const uint8_t b = fam.At(fam.L.gainOfs, ch);
    const int32_t v = GainStep(b);
    fam.Ctl().GainSliders[ch.Number()].SetValue(v);
    ShowText(fam.Ctl().GainText[ch.Number()], GainDbText(s, b));
    fam.Ctl().GainSl[ch.Number()].SetTop(KnobTop(kGainThumbTop, kGainThumbTravel, v, kGainSteps + 1));
}

namespace {

SendResult SendGainOf(const EditorFamily& fam, ChannelId ch) {
    const SendResult r = SetGain(fam.S(), fam.Slot(), ch, GainByte(fam.Ctl().GainSliders[ch.Number()].Value()));
    ShowGain(fam, ch);
    return r;
}

}  // namespace

SendResult SendGain(Shared& s, SlotId slot, ChannelId ch) { return OnEditor(s, slot, SendGainOf, ch); }

}  // namespace sonvela
