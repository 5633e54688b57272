#include "commands/input_source.h"

#include <string>

#include "commands/family.h"
#include "commands/sender_support.h"
#include "commands/senders_860r.h"
#include "link/transaction.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

constexpr int32_t kNoiseSteps = 41;

enum Source : uint8_t { kAnalog = 0, kDigital = 1, kNoise = 2 };

// Greys one option group; when `lit` is inside it, that option turns orange.
void ColourGroup(ui::ControlArray<ui::OptionButton>& options, int16_t count, int lit) {
    for (int16_t i = static_cast<int16_t>(count - 1); i >= 0; --i) options[i].SetForeColor(kEdOff);
    if (lit >= 0 && lit < count) options[static_cast<int16_t>(lit)].SetForeColor(kEdOn);
}

SendResult SendSourceBytes(Shared& s, int16_t slot) {
    const auto& dsp = SlotImageStd(s, slot).Dsp;
    return SendCommand(
        s, slot, req::SetInputSource(0, {0, dsp[AnalogModeByteStd], dsp[DigitalModeByteStd], dsp[InputSourceByteStd]}));
}

// Analog or digital choice `index` stored in `byte`; lit only while `source` is active.
SendResult SendModeChoice(Shared& s, int16_t slot, ui::ControlArray<ui::OptionButton>& options, int16_t index,
                    int16_t byte, uint8_t source) {
    auto& dsp = SlotImageStd(s, slot).Dsp;
    ColourGroup(options, 2, dsp[InputSourceByteStd] == source ? index : -1);
    dsp[static_cast<size_t>(byte)] = static_cast<uint8_t>(index);
    return SendSourceBytes(s, slot);
}

}  // namespace

SendResult SendInputSource(Shared& s, int16_t slot, int16_t index) {
    return Is860R(s, slot) ? NothingSent() : SendInputSourceStd(s, slot, index);
}

SendResult SendInputSourceStd(Shared& s, int16_t slot, int16_t index) {
    const Family fam = StdFamily(s, slot);
    if (fam.Window() == nullptr) return NothingSent();
    const EditorControls& f = fam.Ctl();
    auto& dsp = SlotImageStd(s, slot).Dsp;
    ColourGroup(fam.CtlStd().Option2, 3, index);
    dsp[InputSourceByteStd] = static_cast<uint8_t>(index);
    const uint8_t source = dsp[InputSourceByteStd];
    if (source <= kNoise) {
        fam.CtlStd().OptionAnalMode[1].SetForeColor(kEdOff);
        fam.CtlStd().OptionAnalMode[0].SetForeColor(kEdOff);
        f.OptionDigMode[1].SetForeColor(kEdOff);
        f.OptionDigMode[0].SetForeColor(kEdOff);
        f.OptionNoiseLev[1].SetForeColor(kEdOff);
        f.OptionNoiseLev[0].SetForeColor(kEdOff);
        // The lit choice is clamped into its group: image bytes can hold anything.
        if (source == kNoise) {
            f.OptionNoiseLev[std::clamp<int16_t>(SlotDevRec(s, slot).NoiseType, 0, 1)].SetForeColor(kEdOn);
        } else if (source == kDigital) {
            f.OptionDigMode[std::min<int16_t>(dsp[DigitalModeByteStd], 1)].SetForeColor(kEdOn);
        } else {
            fam.CtlStd().OptionAnalMode[std::min<int16_t>(dsp[AnalogModeByteStd], 1)].SetForeColor(kEdOn);
        }
    }
    return SendSourceBytes(s, slot);
}

SendResult SendAnalogInput(Shared& s, int16_t slot, int16_t index) {
    return Is860R(s, slot) ? NothingSent() : SendAnalogInputStd(s, slot, index);
}

SendResult SendAnalogInputStd(Shared& s, int16_t slot, int16_t index) {
    const Family fam = StdFamily(s, slot);
    if (fam.Window() == nullptr) return NothingSent();
    return SendModeChoice(s, slot, fam.CtlStd().OptionAnalMode, index, AnalogModeByteStd, kAnalog);
}

SendResult SendDigitalInput(Shared& s, int16_t slot, int16_t index) { return Dispatch(s, slot, SendDigitalInput860R, SendDigitalInputStd, index); }

SendResult SendDigitalInputStd(Shared& s, int16_t slot, int16_t index) {
    const Family fam = StdFamily(s, slot);
    if (fam.Window() == nullptr) return NothingSent();
    return SendModeChoice(s, slot, fam.Ctl().OptionDigMode, index, DigitalModeByteStd, kDigital);
}

SendResult SendNoiseGenerator(Shared& s, int16_t slot) {
    if (Is860R(s, slot)) return SendNoiseGenerator860R(s, slot);
    const Family fam = StdFamily(s, slot);
    if (fam.Window() == nullptr) return NothingSent();
    const EditorControls& f = fam.Ctl();
    DevRec& d = SlotDevRec(s, slot);
    auto& img = SlotImageStd(s, slot);
    const int32_t v = f.SliderNoiseLev.Value();
    d.NoiseType = f.OptionNoiseLev[0].Value() ? 0 : 1;
    ColourGroup(f.OptionNoiseLev, 2, img.Dsp[InputSourceByteStd] == kNoise ? d.NoiseType : -1);
    d.NoiseLevel = static_cast<int16_t>(SliderByte(kNoiseSteps, v));
    ShowText(f.TextNoiseLev, std::to_string(1 - v));
    img.Data[32] = static_cast<uint8_t>(d.NoiseType);
    img.Data[33] = static_cast<uint8_t>(d.NoiseLevel);
    f.SlNoiseLev.SetTop(KnobTop(kGainThumbTop, kGainThumbTravel, v, kNoiseSteps));
    return SendCommand(s, slot,
                       req::SetNoiseGenerator({0, static_cast<uint8_t>(d.NoiseType), static_cast<uint8_t>(d.NoiseLevel)}));
}

}  // namespace sonvela
