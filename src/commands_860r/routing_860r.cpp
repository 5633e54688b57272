// The 860R's signal sources and routing: the input-source mixer, the output routing cells, the
// digital input connector and the noise generator.
#include "commands_860r/routing_860r.h"

#include <string>

#include "commands/sender_support.h"
#include "commands/senders_860r.h"
#include "editor_860r/editors_860r.h"
#include "editor_860r/frm_tq4_860.h"
#include "link/commands.h"
#include "link/transaction.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

constexpr size_t kMixerAt = 608;  // Data(608..623): the mixer cells, four per input
constexpr int16_t kMixerCells = 16;
constexpr uint8_t kCellOn = 128;
constexpr int32_t kNoiseSteps = 41;
constexpr size_t kNoiseTypeAt = 32, kNoiseLevelAt = 33, kNoiseOnAt = 34, kDigitalInputAt = 38;

// Like Image below, works on the device that is current at the moment of the call.
FrmTQ4_860& Editor(Shared& s) { return Editor860R(s, s.CurDevice); }
Image860RRec& Image(Shared& s) { return s.ParamImage860R.at(static_cast<size_t>(s.CurDevice)); }

// The code must lie within 0..127, as a larger one would spill into the on bit; on at code 24
// gives 152.
uint8_t CellByte(bool on, int32_t code) { return static_cast<uint8_t>((on ? kCellOn : 0) + code); }
bool MixerCellOn(const Image860RRec& img, int16_t idx) {
    return (img.Data.at(kMixerAt + static_cast<size_t>(idx)) & kCellOn) != 0;
}

}  // namespace

// Takes the level from the slider but the on bit from the image, writes both back as one byte and
// sends the input's whole line. The image is written before the send because the frame is read
// from it.
void SendInputRouting(Shared& s, int16_t idx) {
    FrmTQ4_860& f = Editor(s);
    Image860RRec& img = Image(s);
    const bool on = MixerCellOn(img, idx);
    f.ImgCheckRoutIn[idx].SetPicture(on ? f.ImgRoutOn.Picture() : f.ImgRoutOff.Picture());
    // While the noise generator is on, the diagram shows its lines instead of the mixer's.
    f.Line4[idx].SetVisible(on && CurDevRec(s).NoiseGenOn == 0);
    // The slider counts downwards from 0 dB: at 6 the text is "-6" and the stored code is 24.
    const int32_t v = f.SliderRoutIn[idx].Value();
    ShowText(f.TextRoutIn[idx], std::to_string(-v));
    img.Data[kMixerAt + static_cast<size_t>(idx)] = CellByte(on, kRoutingCellLevels - v);
    // Cell 6 belongs to input 1, whose line starts at 608 + 4 = 612 and ends at 615.
    const size_t row = kMixerAt + 4 * static_cast<size_t>(idx / 4);
    SendCommand(s, s.CurDevice, CmdSetInputSource, static_cast<uint8_t>(idx / 4), 0, 0, 0, img.Data[row],
                img.Data[row + 1], img.Data[row + 2], img.Data[row + 3]);
}

void ToggleMixerCell(Shared& s, int16_t idx) {
    uint8_t& cell = Image(s).Data.at(kMixerAt + static_cast<size_t>(idx));
    // Only the on bit flips, and it must flip before SendInputRouting, which reads it back from
    // the image.
    cell = static_cast<uint8_t>(cell ^ kCellOn);
    SendInputRouting(s, idx);
}

void SendOutputRouting860R(Shared& s, int16_t k) {
    const int16_t ch = CurChannelOf(s);
    const int o = ch - 4;
    // An input channel has no routing cells here, so nothing is shown, stored or sent.
    if (o < 0 || o >= static_cast<int>(OutBase860R.size())) return;
    FrmTQ4_860& f = Editor(s);
    auto& dsp = Image(s).Dsp;
    // Unlike the mixer's slider, this control's value is the level code itself: 24 shows as "-6".
    const int32_t u = f.UpDownRoutOut[k].Value();
    ShowText(f.TextRoutOut[k], std::to_string(u - kRoutingCellLevels));
    const bool on = TickedBit(f.CheckRoutOut[k].Value()) != 0;
    const auto base = static_cast<size_t>(OutBase860R[static_cast<size_t>(o)]);
    dsp[base + static_cast<size_t>(k)] = CellByte(on, u);
    const auto line = static_cast<int16_t>(4 * o + k);
    f.LineRoutOut[k].SetVisible(on);
    f.LineRoutDly[line].SetVisible(on);
    f.LineRoutRout[line].SetVisible(on);
    SendCommand(s, s.CurDevice, CmdSetOutputRouting, static_cast<uint8_t>(ch), 0, 0, 0, dsp[base], dsp[base + 1],
                dsp[base + 2], dsp[base + 3]);
}

void SendDigitalInput860R(Shared& s, int16_t index) {
    FrmTQ4_860& f = Editor(s);
    // Both captions are greyed first, so at most one ends up lit.
    f.OptionDigMode[1].SetForeColor(kEdOff);
    f.OptionDigMode[0].SetForeColor(kEdOff);
    // The index may come from the device's memory: only a connector it names is lit.
    if (f.OptionDigMode.Exists(index)) f.OptionDigMode[index].SetForeColor(kEdOn);
    Image860RRec& img = Image(s);
    img.Data[kDigitalInputAt] = static_cast<uint8_t>(index);
    SendCommand(s, s.CurDevice, CmdSetDigitalInput, 0, 0, 0, 0, 0, 0, 0, img.Data[kDigitalInputAt]);
}

// Carries the controls' values into the device record and from there into the image, whose bytes
// make up the frame. SendInputRouting later reads NoiseGenOn from that record to decide whether a
// mixer line may show.
void SendNoiseGenerator860R(Shared& s) {
    FrmTQ4_860& f = Editor(s);
    DevRec& d = CurDevRec(s);
    Image860RRec& img = Image(s);
    d.NoiseGenOn = TickedBit(f.CheckNoiseGenEn.Value());
    f.OptionNoiseLev[1].SetForeColor(kEdOff);
    f.OptionNoiseLev[0].SetForeColor(kEdOff);
    // Option 0 selected gives type 0; any other state, even with neither selected, gives type 1.
    d.NoiseType = f.OptionNoiseLev[0].Value() ? 0 : 1;
    const bool on = d.NoiseGenOn == 1;
    f.CheckNoiseGenEn.SetForeColor(StateColour(on));
    if (on) f.OptionNoiseLev[d.NoiseType].SetForeColor(kEdOn);
    // The generator feeds every input instead of the mixer: its lines replace the mixer's.
    for (int16_t i = 0; i < 4; ++i) f.Line5[i].SetVisible(on);
    // With the generator off, just the cells whose on bit is set in the image get their lines
    // back.
    for (int16_t i = 0; i < kMixerCells; ++i) f.Line4[i].SetVisible(!on && MixerCellOn(img, i));
    const int32_t v = f.SliderNoiseLev.Value();
    d.NoiseLevel = static_cast<int16_t>(SliderByte(kNoiseSteps, v));
    // Level 40 shows as "0" and level 0 as "-40".
    ShowText(f.TextNoiseLev, std::to_string(d.NoiseLevel - 40));
    img.Data[kNoiseTypeAt] = static_cast<uint8_t>(d.NoiseType);
    img.Data[kNoiseLevelAt] = static_cast<uint8_t>(d.NoiseLevel);
    img.Data[kNoiseOnAt] = static_cast<uint8_t>(d.NoiseGenOn);
    // Slider value 1 puts the thumb at kGainThumbTop, 41 a full kGainThumbTravel away from it and
    // 21 halfway.
    f.SlNoiseLev.SetTop(KnobTop(kGainThumbTop, kGainThumbTravel, v, kNoiseSteps));
    // The frame's order differs from the image's: on state, type, level here, but type, level, on
    // state in bytes 32 to 34.
    SendCommand(s, s.CurDevice, CmdSetNoiseGenerator, 0, 0, 0, 0, 0, img.Data[kNoiseOnAt], img.Data[kNoiseTypeAt],
                img.Data[kNoiseLevelAt]);
}

}  // namespace sonvela
