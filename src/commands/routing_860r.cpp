// The 860R's input-source mixer and the routing cells of its outputs.
#include "commands/routing_860r.h"

#include <string>

#include "commands/family.h"
#include "commands/sender_support.h"
#include "link/transaction.h"
#include "shell/editor_controls.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

constexpr size_t kMixerAt = 608;  // Data(608..623): the mixer cells, four per input
constexpr int16_t kMixerCells = 16;

// The 860R family of `slot` (the routing cells are the 860R's alone).
Family Of(Shared& s, int16_t slot) { return Family860R(s, slot); }

uint8_t& MixerCell(const Family& fam, int16_t idx) { return fam.Data()[kMixerAt + static_cast<size_t>(idx)]; }

// The output index 0..2 of channel ch, or -1 for an input.
int OutputOf(int16_t ch) {
    const int o = ch - 4;
    return o >= 0 && o < static_cast<int>(OutBase860R.size()) ? o : -1;
}

}  // namespace

std::string RoutingCellText(int32_t code) { return std::to_string(code - kRoutingCellLevels); }

SendResult SetMixerCell(Shared& s, int16_t slot, int16_t idx, uint8_t byte) {
    const Family fam = Of(s, slot);
    const auto row = static_cast<int16_t>(idx / 4 * 4);
    return SendThenStore(s, slot, [&] { MixerCell(fam, idx) = RoutingCellNormal(byte); }, [&] {
        return req::SetInputSource(static_cast<uint8_t>(idx / 4),
                                   {MixerCell(fam, row), MixerCell(fam, static_cast<int16_t>(row + 1)),
                                    MixerCell(fam, static_cast<int16_t>(row + 2)),
                                    MixerCell(fam, static_cast<int16_t>(row + 3))});
    });
}

void ShowMixerCell(const Family& fam, int16_t idx) {
    if (fam.Window() == nullptr) return;
    const EditorControls860R& f = fam.Ctl860R();
    const uint8_t cell = MixerCell(fam, idx);
    const int32_t code = RoutingCellCode(cell);
    f.ImgCheckRoutIn[idx].SetPicture(RoutingCellOn(cell) ? f.ImgRoutOn.Picture() : f.ImgRoutOff.Picture());
    // While the noise generator is on, the diagram shows its lines instead of the mixer's.
    f.Line4[idx].SetVisible(RoutingCellOn(cell) && fam.Dev().NoiseGenOn == 0);
    {
        const FlagGuard<bool> quiet(fam.S().UiUpdating, true);
        f.SliderRoutIn[idx].SetValue(kRoutingCellLevels - code);
    }
    ShowText(f.TextRoutIn[idx], RoutingCellText(code));
}

void ShowMixerLines(const Family& fam) {
    if (fam.Window() == nullptr) return;
    const bool generator = fam.Dev().NoiseGenOn == 1;
    for (int16_t i = 0; i < kMixerCells; ++i) {
        fam.Ctl860R().Line4[i].SetVisible(!generator && RoutingCellOn(MixerCell(fam, i)));
    }
}

namespace {

SendResult SendInputRoutingOf(const Family& fam, int16_t idx) {
    const bool on = RoutingCellOn(MixerCell(fam, idx));
    const int32_t code = kRoutingCellLevels - fam.Ctl860R().SliderRoutIn[idx].Value();
    const SendResult r = SetMixerCell(fam.S(), fam.Slot(), idx, RoutingCellByte(on, code));
    ShowMixerCell(fam, idx);
    return r;
}

}  // namespace

SendResult SendInputRouting(Shared& s, int16_t slot, int16_t idx) { return OnEditor(Of(s, slot), SendInputRoutingOf, idx); }

SendResult ToggleMixerCell(Shared& s, int16_t slot, int16_t idx) {
    uint8_t& cell = MixerCell(Of(s, slot), idx);
    cell = static_cast<uint8_t>(cell ^ kRoutingCellOn);
    return SendInputRouting(s, slot, idx);
}

void StoreOutputCell(Shared& s, int16_t slot, int16_t ch, int16_t k, uint8_t byte) {
    const int o = OutputOf(ch);
    if (o < 0) return;
    auto& dsp = s.Slots.at(static_cast<size_t>(slot)).ParamImage860R.Dsp;
    dsp.at(static_cast<size_t>(OutBase860R[static_cast<size_t>(o)]) + static_cast<size_t>(k)) = byte;
}

SendResult SetOutputCell(Shared& s, int16_t slot, int16_t ch, int16_t k, uint8_t byte) {
    const int o = OutputOf(ch);
    if (o < 0) return NothingSent();
    const auto& dsp = s.Slots.at(static_cast<size_t>(slot)).ParamImage860R.Dsp;
    const auto base = static_cast<size_t>(OutBase860R[static_cast<size_t>(o)]);
    return SendThenStore(s, slot, [&] { StoreOutputCell(s, slot, ch, k, byte); }, [&] {
        return req::SetOutputRouting(static_cast<uint8_t>(ch), {dsp[base], dsp[base + 1], dsp[base + 2], dsp[base + 3]});
    });
}

void ShowOutputCell(const Family& fam, int16_t ch, int16_t k) {
    const int o = OutputOf(ch);
    if (o < 0 || fam.Window() == nullptr) return;
    const EditorControls860R& f = fam.Ctl860R();
    const uint8_t cell = fam.Dsp()[static_cast<size_t>(OutBase860R[static_cast<size_t>(o)] + k)];
    const bool on = RoutingCellOn(cell);
    {
        const FlagGuard<bool> quiet(fam.S().UiUpdating, true);
        f.UpDownRoutOut[k].SetValue(RoutingCellCode(cell));
        // A greyed box counts as ticked and stays as it is.
        if ((TickedBit(f.CheckRoutOut[k].Value()) != 0) != on) f.CheckRoutOut[k].SetValue(on ? 1 : 0);
    }
    ShowText(f.TextRoutOut[k], RoutingCellText(RoutingCellCode(cell)));
    const auto line = static_cast<int16_t>(4 * o + k);
    f.LineRoutOut[k].SetVisible(on);
    f.LineRoutDly[line].SetVisible(on);
    f.LineRoutRout[line].SetVisible(on);
}

namespace {

SendResult SendOutputRoutingOf(const Family& fam, int16_t k) {
    Shared& s = fam.S();
    const int16_t ch = SlotChannel(s, fam.Slot());
    if (OutputOf(ch) < 0) return NothingSent();
    const EditorControls860R& f = fam.Ctl860R();
    const bool on = TickedBit(f.CheckRoutOut[k].Value()) != 0;
    const SendResult r = SetOutputCell(s, fam.Slot(), ch, k, RoutingCellByte(on, f.UpDownRoutOut[k].Value()));
    ShowOutputCell(fam, ch, k);
    return r;
}

}  // namespace

SendResult SendOutputRouting860R(Shared& s, int16_t slot, int16_t k) { return OnEditor(Of(s, slot), SendOutputRoutingOf, k); }

}  // namespace sonvela
