#include "editor/input_source_view.h"

#include <algorithm>

#include "commands/input_source.h"
#include "commands/routing.h"
#include "commands/sender_support.h"
#include "editor/editor_family.h"
#include "editor/routing_view.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

// Greys one option group; when `lit` is inside it, that option turns orange.
void ColourGroup(ui::ControlArray<ui::OptionButton>& options, int16_t count, int lit) {
    for (int16_t i = static_cast<int16_t>(count - 1); i >= 0; --i) options[i].SetForeColor(kEdOff);
    if (lit >= 0 && lit < count) options[static_cast<int16_t>(lit)].SetForeColor(kEdOn);
}

// Chooses option `index` of a group; an index outside it chooses none.
void Choose(ui::ControlArray<ui::OptionButton>& options, int16_t count, int index) {
    if (index < 0 || index >= count) return;
    options[static_cast<int16_t>(index)].SetValue(true);
}

}  // namespace

void ShowInputModes(const EditorFamily& fam) {
    if (fam.Window() == nullptr) return;
    const EditorControls& f = fam.Ctl();
    if (fam.L.sourceByte == kNoByte) {
        // The digital receiver alone, from the device data.
        const uint8_t digital = HeldInputChoice(fam.Data()[static_cast<size_t>(fam.L.digitalInputData)], kLastInputMode);
        Choose(f.OptionDigMode, 2, digital);
        ColourGroup(f.OptionDigMode, 2, digital);
        return;
    }
    // Each choice shows as it counts, the image keeping its byte.
    const uint8_t source = HeldInputChoice(fam.At(fam.L.sourceByte), kSourceNoise);
    const uint8_t analog = HeldInputChoice(fam.At(fam.L.analogModeByte), kLastInputMode);
    const uint8_t digital = HeldInputChoice(fam.At(fam.L.digitalModeByte), kLastInputMode);
    Choose(fam.CtlStd().InputSourceOptions, 3, source);
    Choose(fam.CtlStd().OptionAnalMode, 2, analog);
    Choose(f.OptionDigMode, 2, digital);
    ColourGroup(fam.CtlStd().InputSourceOptions, 3, source);
    if (source > kSourceNoise) return;
    fam.CtlStd().OptionAnalMode[1].SetForeColor(kEdOff);
    fam.CtlStd().OptionAnalMode[0].SetForeColor(kEdOff);
    f.OptionDigMode[1].SetForeColor(kEdOff);
    f.OptionDigMode[0].SetForeColor(kEdOff);
    f.OptionNoiseLev[1].SetForeColor(kEdOff);
    f.OptionNoiseLev[0].SetForeColor(kEdOff);
    // The lit choice is clamped into its group: image bytes can hold anything.
    if (source == kSourceNoise) {
        f.OptionNoiseLev[NoiseGenerator(fam).type].SetForeColor(kEdOn);
    } else if (source == kSourceDigital) {
        f.OptionDigMode[std::min<int16_t>(digital, 1)].SetForeColor(kEdOn);
    } else {
        fam.CtlStd().OptionAnalMode[std::min<int16_t>(analog, 1)].SetForeColor(kEdOn);
    }
}

namespace {

SendResult Refused() { return SendResult{ExchangeOutcome::Refused, {}}; }

// A choice's setter on the window's family, then the choices shown.
SendResult SendChoice(const EditorFamily& fam, SendResult (*set)(Shared&, SlotId, int16_t), int16_t index) {
    if (fam.Window() == nullptr) return Refused();
    const SendResult r = set(fam.S(), fam.Slot(), index);
    ShowInputModes(fam);
    return r;
}

}  // namespace

SendResult SendInputSource(const EditorFamily& fam, int16_t index) {
    return fam.L.sourceByte == kNoByte ? NothingSent() : SendChoice(fam, SetInputSource, index);
}

SendResult SendAnalogInput(const EditorFamily& fam, int16_t index) {
    return fam.L.analogModeByte == kNoByte ? NothingSent() : SendChoice(fam, SetAnalogInput, index);
}

SendResult SendDigitalInput(const EditorFamily& fam, int16_t index) { return SendChoice(fam, SetDigitalInput, index); }

void ShowNoiseGenerator(const EditorFamily& fam) {
    if (fam.Window() == nullptr) return;
    const EditorControls& c = fam.Ctl();
    const NoiseSettings noise = NoiseGenerator(fam);
    const int16_t type = noise.type;
    const auto code = static_cast<uint8_t>(noise.level);
    const int32_t v = NoiseLevelStep(code);
    Choose(c.OptionNoiseLev, 2, type);
    c.SliderNoiseLev.SetValue(v);
    bool lit = false;
    if (fam.L.noiseSwitch) {
        const EditorControls860R& f = c.Only860R();
        lit = noise.on;
        f.CheckNoiseGenEn.SetValue(noise.on ? 1 : 0);
        f.CheckNoiseGenEn.SetForeColor(StateColour(lit));
        // The generator feeds every input instead of the mixer: its lines replace the mixer's.
        for (int16_t i = 0; i < 4; ++i) f.NoiseGenLines[i].SetVisible(lit);
        ShowMixerLines(fam);
    } else {
        // The generator is one of the input sources.
        lit = HeldInputChoice(fam.At(fam.L.sourceByte), kSourceNoise) == kSourceNoise;
    }
    ColourGroup(c.OptionNoiseLev, 2, lit ? type : -1);
    ShowText(c.TextNoiseLev, NoiseLevelText(code));
    c.SlNoiseLev.SetTop(KnobTop(kGainThumbTop, kGainThumbTravel, v, kNoiseLevels + 1));
}

SendResult SendNoiseGenerator(const EditorFamily& fam, const NoiseSettings& noise) {
    if (fam.Window() == nullptr) return Refused();
    NoiseSettings sent = noise;
    if (!fam.L.noiseSwitch) sent.on = false;
    const SendResult r = SetNoiseGenerator(fam.S(), fam.Slot(), sent);
    ShowNoiseGenerator(fam);
    return r;
}

}  // namespace sonvela
