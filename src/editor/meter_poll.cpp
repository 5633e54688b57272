// The meter poll: the tick of the editor's MeterTimer element and the decoding of the meter reply.
#include "editor/device_wide_view.h"
#include "editor/meter_poll.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "commands/device_wide.h"
#include "commands/family.h"
#include "commands/number_text.h"
#include "editor/editor_family.h"
#include "editor/editor_form.h"
#include "link/commands.h"
#include "link/packing.h"
#include "link/transaction.h"
#include "shell/device_types.h"
#include "shell/editor_constants.h"
#include "shell/state.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

// What a meter tick needs of an indicator colour: write it only when it changes.
void SetColour(ui::Shape& shape, uint32_t colour) {
    if (shape.BackColor() != colour) shape.SetBackColor(colour);
}

// A dynamics lamp follows its flag only from grey or yellow; a lamp in a third colour keeps it.
void ShowDynamicsLamp(ui::Shape& lamp, bool active) {
    if (!active && lamp.BackColor() == kEdYellow) lamp.SetBackColor(kEdOff);
    if (active && lamp.BackColor() == kEdOff) lamp.SetBackColor(kEdYellow);
}

// Whether an input that feeds output `ch` (of a family with one routing choice per output) reports
// an overload in `m`; its routing byte holds 0 for Input L, 1 for Input R, anything else for both.
bool RoutedInputOverload(const Shared& s, SlotId slot, const MeterReply& m, int16_t ch) {
    const FamilyLayout& L = TypeOf(s, slot).Family;
    const auto last = static_cast<int16_t>(L.outBase.size() - 1);
    const auto out = static_cast<size_t>(std::clamp<int16_t>(static_cast<int16_t>(ch - L.firstOutput), 0, last));
    const uint8_t routing = L.imageView(s.Slot(slot)).dsp[static_cast<size_t>(L.outBase[out])];
    if (routing == 0) return m.Overload[0];
    if (routing == 1) return m.Overload[1];
    return m.Overload[0] || m.Overload[1];
}

// The point a signal/clip lamp watches: an input before its gain, an output before its limiter.
size_t WatchedPoint(const MeterReplyLayout& l, int16_t ch) { return ch < l.firstOutput ? 0 : 1; }

// Red when the channel reports an overload, where the type says so when its watched level passes
// the clip level, or when an input routed to an output that follows the routing reports one.
bool ClipRed(const Shared& s, SlotId slot, const MeterReply& m, const MeterLevels& levels, const MeterReplyLayout& l,
             int16_t ch) {
    const auto c = static_cast<size_t>(ch);
    if (m.Overload[c]) return true;
    if (l.levelClips && levels[c][WatchedPoint(l, ch)] > kClipLevelDb) return true;
    return ch >= l.routedOverloadFrom && RoutedInputOverload(s, slot, m, ch);
}

uint32_t ClipColour(const Shared& s, SlotId slot, const MeterReply& m, const MeterLevels& levels,
                    const MeterReplyLayout& l, int16_t ch) {
    if (ClipRed(s, slot, m, levels, l, ch)) return kEdRed;
    return levels[static_cast<size_t>(ch)][WatchedPoint(l, ch)] > kSilentLevelDb ? kEdGreen : kEdOff;
}

// A debug label is written on every tick but repainted at once only while it can be seen: its frame
// lies beyond the right edge of the client area, which only a window made wide enough reaches. The
// labels share that frame, so a tick looks once at whether the frame is out of sight (and all in
// it with it); only a label whose frame is in sight is asked itself.
class DebugCaptions {
public:
    void Show(ui::Label& label, const std::string& text) {
        label.SetCaption(text);
        const ui::Control* box = label.Container();
        if (!looked_ || box != box_) {
            looked_ = true;
            box_ = box;
            boxOut_ = box != nullptr && box->ClippedOut();
        }
        if (!boxOut_ && !label.ClippedOut()) label.Refresh();
    }

private:
    bool looked_ = false;
    const ui::Control* box_ = nullptr;
    bool boxOut_ = false;
};

}  // namespace

void ShowMeterReply(const EditorFamily& fam, const MeterReply& m, const MeterDisplays& d) {
    Shared& s = fam.S();
    const SlotId slot = fam.Slot();
    const DeviceType& type = TypeOf(s, slot);
    const MeterReplyLayout& l = type.Meter;
    const int16_t n = l.channels;
    const int16_t tab = PageTab(fam);
    const bool pageShown = d.PageElement != kNoChannel && tab >= 0 && tab < n;

    DebugCaptions debug;
    for (int16_t i = 0; i < 3 * n; ++i) {
        debug.Show(d.DebugLevelLabels[i], HexText(m.Level[static_cast<size_t>(i % n)][static_cast<size_t>(i / n)]));
    }
    const MeterLevels levels = MeterLevelsOf(m, type.Type);

    for (int16_t ch = 0; ch < n; ++ch) {
        const auto c = static_cast<size_t>(ch);
        const std::string& text = GainReductionText(s, d.Readouts[c], m.Reduction[c], l.zeroWordDb, l.noReductionAbove);
        d.LabelActivity[ch].SetCaption(text);
        if (pageShown && tab == ch) d.LabelActivity[d.PageElement].SetCaption(text);
    }

    const bool debugBits = l.statusLabelsAt != kNoChannel;
    for (int16_t ch = 0; debugBits && ch < n; ++ch) {
        debug.Show(d.DebugLevelLabels[static_cast<int16_t>(l.statusLabelsAt + ch)], m.Overload[static_cast<size_t>(ch)] ? "1" : "0");
    }
    const bool sleeping = m.Sleeping;
    if (d.LabelSleep.Visible() != sleeping) d.LabelSleep.SetVisible(sleeping);
    if (debugBits) debug.Show(d.DebugLevelLabels[static_cast<int16_t>(l.statusLabelsAt + n)], sleeping ? "1" : "0");

    for (int16_t ch = 0; ch < n; ++ch) {
        const bool active = m.Dynamics[static_cast<size_t>(ch)];
        ShowDynamicsLamp(d.ShapeLedLim[ch], active);
        if (pageShown && tab == ch) ShowDynamicsLamp(d.ShapeLedLim[d.PageElement], active);
    }

    if (l.frontPanel && d.FrontPanel != nullptr) {
        for (int16_t k = 0; k < 3; ++k) {
            const bool lit = m.Panel[static_cast<size_t>(k)];
            const bool red = m.Panel[static_cast<size_t>(k + 3)];
            SetColour((*d.FrontPanel)[k], lit && !red ? kEdGreen : lit && red ? kEdRed : kEdOff);
        }
    }

    if (d.ShowBars) d.ShowBars(slot, levels);

    for (int16_t ch = 0; ch < n; ++ch) SetColour(d.ShapeLedClip[ch], ClipColour(s, slot, m, levels, l, ch));
    if (pageShown) d.ShapeLedClip[d.PageElement].SetBackColor(d.ShapeLedClip[tab].BackColor());

    TakeOverStandby(fam, m.Standby);
}

std::string HexText(uint8_t b) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    if (b >= 16) out += kDigits[b >> 4];
    out += kDigits[b & 0x0F];
    return out;
}

void TakeOverStandby(const EditorFamily& fam, bool standby) {
    const int16_t reported = standby ? 1 : 0;
    if (fam.S().Slot(fam.Slot()).LinkState.Connected && DeviceValue(fam, kStandbyParam) != reported) {
        StoreDeviceParam(fam, kStandbyParam, reported);
        ShowDeviceRow(fam, kStandbyParam);
    }
}

void RunMeterTick(const EditorFamily& fam, int16_t index, ui::ControlArray<ui::Timer>& timer, const MeterDisplays& d) {
    Shared& s = fam.S();
    // The timer's index is its slot's number.
    const std::optional<SlotId> at = SlotId::Of(index);
    if (!at || at != s.CurDevice || *at != fam.Slot()) return;
    const SlotId slot = *at;
    const bool paused = !s.LinkIdle || s.Slot(slot).DevOffline ||
                        !s.Slot(slot).LinkState.EditorOpen || s.ModalOpen;
    if (!paused) {
        // A device found silent, or a port that would not open, ends the tick (the user is told
        // once the event has been handled).
        const Answer<MeterReply> r = SendCommand(s, *at, ask::Meters(TypeOf(s, slot).Type));
        if (r.Lost()) return;
        if (r.Answered()) {
            ShowMeterReply(fam, r.Value, d);
        } else if (!s.Slot(slot).LinkState.Connected) {
            ShowMeterReply(fam, IdleMeters(), d);
        }
    }
    // Counted from the end of this tick, the wait for the reply included: two requests are never
    // closer than the poll's interval, however late this tick fired.
    if (timer.Exists(index)) timer[index].Rearm(kMeterPollMs);
}

double MeterLevelDb(uint8_t b, int16_t type) {
    if (b == 0) return kSilentLevelDb;
    return 20.0 * Log10(static_cast<double>(b) / 127.0) + TypeRow(type).Meter.levelOffsetDb;
}

MeterLevels MeterLevelsOf(const MeterReply& m, int16_t type) {
    MeterLevels levels{};
    for (size_t ch = 0; ch < kChannels; ++ch)
        for (size_t point = 0; point < kMeterPoints; ++point) levels[ch][point] = MeterLevelDb(m.Level[ch][point], type);
    return levels;
}

std::string GainReductionText(const Shared& s, uint16_t word, double zeroWordDb, double zeroAboveDb) {
    const uint16_t w = std::min(word, kNoGainReduction);
    double db = w == 0 ? zeroWordDb : 20.0 * Log10(static_cast<double>(w) / kNoGainReduction);
    if (db > zeroAboveDb) db = 0.0;
    return NumberText(s, std::floor(db * 10.0) / 10.0);
}

const std::string& GainReductionText(const Shared& s, ReadoutText& shown, uint16_t word, double zeroWordDb,
                                     double zeroAboveDb) {
    if (!shown.Valid || shown.Word != word || shown.ZeroWordDb != zeroWordDb || shown.ZeroAboveDb != zeroAboveDb ||
        shown.DecimalIsComma != s.DecimalIsComma) {
        shown = {true, word, zeroWordDb, zeroAboveDb, s.DecimalIsComma, GainReductionText(s, word, zeroWordDb, zeroAboveDb)};
    }
    return shown.Text;
}

}  // namespace sonvela
