// The 860R's signal sources and routing: the input-source mixer, the output routing cells, the
// digital input connector and the noise generator.
#include "commands/routing_860r.h"

#include <string>

#include "commands/sender_support.h"
#include "commands/senders_860r.h"
#include "link/transaction.h"
#include "shell/editor_controls.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

constexpr size_t kMixerAt = 608;  // Data(608..623): the mixer cells, four per input
constexpr int16_t kMixerCells = 16;
constexpr uint8_t kCellOn = 128;
constexpr int32_t kNoiseSteps = 41;
constexpr size_t kNoiseTypeAt = 32, kNoiseLevelAt = 33, kNoiseOnAt = 34, kDigitalInputAt = 38;

// The slot's 860R window when it was made; a sender without one sends nothing.
const EditorControls* Editor(const Shared& s, int16_t slot) {
    return s.Registry860R != nullptr ? s.Registry860R->Found(slot) : nullptr;
}
Image860RRec& Image(Shared& s, int16_t slot) { return s.ParamImage860R.at(static_cast<size_t>(slot)); }

uint8_t CellByte(bool on, int32_t code) { return static_cast<uint8_t>((on ? kCellOn : 0) + code); }
bool MixerCellOn(const Image860RRec& img, int16_t idx) {
    return (img.Data.at(kMixerAt + static_cast<size_t>(idx)) & kCellOn) != 0;
}

}  // namespace

SendResult SendInputRouting(Shared& s, int16_t slot, int16_t idx) {
    const EditorControls* c = Editor(s, slot);
    if (c == nullptr) return NothingSent();
    const EditorControls860R& f = c->Only860R();
    Image860RRec& img = Image(s, slot);
    const bool on = MixerCellOn(img, idx);
    f.ImgCheckRoutIn[idx].SetPicture(on ? f.ImgRoutOn.Picture() : f.ImgRoutOff.Picture());
    // While the noise generator is on, the diagram shows its lines instead of the mixer's.
    f.Line4[idx].SetVisible(on && SlotDevRec(s, slot).NoiseGenOn == 0);
    const int32_t v = f.SliderRoutIn[idx].Value();
    ShowText(f.TextRoutIn[idx], std::to_string(-v));
    img.Data[kMixerAt + static_cast<size_t>(idx)] = CellByte(on, kRoutingCellLevels - v);
    const size_t row = kMixerAt + 4 * static_cast<size_t>(idx / 4);
    return SendCommand(s, slot,
                       req::SetInputSource(static_cast<uint8_t>(idx / 4),
                                           {img.Data[row], img.Data[row + 1], img.Data[row + 2], img.Data[row + 3]}));
}

SendResult ToggleMixerCell(Shared& s, int16_t slot, int16_t idx) {
    uint8_t& cell = Image(s, slot).Data.at(kMixerAt + static_cast<size_t>(idx));
    cell = static_cast<uint8_t>(cell ^ kCellOn);
    return SendInputRouting(s, slot, idx);
}

SendResult SendOutputRouting860R(Shared& s, int16_t slot, int16_t k) {
    const int16_t ch = SlotChannel(s, slot);
    const int o = ch - 4;
    if (o < 0 || o >= static_cast<int>(OutBase860R.size())) return NothingSent();
    const EditorControls* c = Editor(s, slot);
    if (c == nullptr) return NothingSent();
    const EditorControls860R& f = c->Only860R();
    auto& dsp = Image(s, slot).Dsp;
    const int32_t u = f.UpDownRoutOut[k].Value();
    ShowText(f.TextRoutOut[k], std::to_string(u - kRoutingCellLevels));
    const bool on = TickedBit(f.CheckRoutOut[k].Value()) != 0;
    const auto base = static_cast<size_t>(OutBase860R[static_cast<size_t>(o)]);
    dsp[base + static_cast<size_t>(k)] = CellByte(on, u);
    const auto line = static_cast<int16_t>(4 * o + k);
    f.LineRoutOut[k].SetVisible(on);
    f.LineRoutDly[line].SetVisible(on);
    f.LineRoutRout[line].SetVisible(on);
    return SendCommand(s, slot,
                       req::SetOutputRouting(static_cast<uint8_t>(ch), {dsp[base], dsp[base + 1], dsp[base + 2], dsp[base + 3]}));
}

SendResult SendDigitalInput860R(Shared& s, int16_t slot, int16_t index) {
    const EditorControls* window = Editor(s, slot);
    if (window == nullptr) return NothingSent();
    const EditorControls& c = *window;
    c.OptionDigMode[1].SetForeColor(kEdOff);
    c.OptionDigMode[0].SetForeColor(kEdOff);
    // The index may come from the device's memory: only a connector it names is lit.
    if (c.OptionDigMode.Exists(index)) c.OptionDigMode[index].SetForeColor(kEdOn);
    Image860RRec& img = Image(s, slot);
    img.Data[kDigitalInputAt] = static_cast<uint8_t>(index);
    return SendCommand(s, slot, req::SetDigitalInput(img.Data[kDigitalInputAt]));
}

SendResult SendNoiseGenerator860R(Shared& s, int16_t slot) {
    const EditorControls* window = Editor(s, slot);
    if (window == nullptr) return NothingSent();
    const EditorControls& c = *window;
    const EditorControls860R& f = c.Only860R();
    DevRec& d = SlotDevRec(s, slot);
    Image860RRec& img = Image(s, slot);
    d.NoiseGenOn = TickedBit(f.CheckNoiseGenEn.Value());
    c.OptionNoiseLev[1].SetForeColor(kEdOff);
    c.OptionNoiseLev[0].SetForeColor(kEdOff);
    d.NoiseType = c.OptionNoiseLev[0].Value() ? 0 : 1;
    const bool on = d.NoiseGenOn == 1;
    f.CheckNoiseGenEn.SetForeColor(StateColour(on));
    if (on) c.OptionNoiseLev[d.NoiseType].SetForeColor(kEdOn);
    // The generator feeds every input instead of the mixer: its lines replace the mixer's.
    for (int16_t i = 0; i < 4; ++i) f.Line5[i].SetVisible(on);
    for (int16_t i = 0; i < kMixerCells; ++i) f.Line4[i].SetVisible(!on && MixerCellOn(img, i));
    const int32_t v = c.SliderNoiseLev.Value();
    d.NoiseLevel = static_cast<int16_t>(SliderByte(kNoiseSteps, v));
    ShowText(c.TextNoiseLev, std::to_string(d.NoiseLevel - 40));
    img.Data[kNoiseTypeAt] = static_cast<uint8_t>(d.NoiseType);
    img.Data[kNoiseLevelAt] = static_cast<uint8_t>(d.NoiseLevel);
    img.Data[kNoiseOnAt] = static_cast<uint8_t>(d.NoiseGenOn);
    c.SlNoiseLev.SetTop(KnobTop(kGainThumbTop, kGainThumbTravel, v, kNoiseSteps));
    return SendCommand(s, slot,
                       req::SetNoiseGenerator({img.Data[kNoiseOnAt], img.Data[kNoiseTypeAt], img.Data[kNoiseLevelAt]}));
}

}  // namespace sonvela
