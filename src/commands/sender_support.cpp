#include "commands/sender_support.h"

namespace sonvela {

ImageStdRec& SlotImageStd(Shared& s, int16_t slot) { return s.Slots.at(static_cast<size_t>(slot)).ParamImageStd; }

DevRec& SlotDevRec(Shared& s, int16_t slot) { return s.Slots.at(static_cast<size_t>(slot)).DevData; }

SlotModel ModelOf(const DeviceSlot& d) {
    return {d.ParamImageStd, d.ParamImage860R, d.DevData, d.InputsLinked, d.ChanLink, d.TrigEnable, d.StbyMirroring};
}

void PutModel(DeviceSlot& d, const SlotModel& m) {
    d.ParamImageStd = m.ImageStd;
    d.ParamImage860R = m.Image860R;
    d.DevData = m.Dev;
    d.InputsLinked = m.InputsLinked;
    d.ChanLink = m.ChanLink;
    d.TrigEnable = m.TrigEnable;
    d.StbyMirroring = m.StbyMirroring;
}

}  // namespace sonvela
