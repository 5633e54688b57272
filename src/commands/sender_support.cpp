#include "commands/sender_support.h"

namespace sonvela {

ImageStdRec& SlotImageStd(Shared& s, int16_t slot) { return s.ParamImageStd.at(static_cast<size_t>(slot)); }

DevRec& SlotDevRec(Shared& s, int16_t slot) { return s.DevData.at(static_cast<size_t>(slot)); }

void ShowText(ui::TextBox& box, const std::string& text) {
    box.SetText(text);
    box.Refresh();
}

}  // namespace sonvela
