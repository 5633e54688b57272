#include "commands/sender_support.h"

namespace sonvela {

ImageStdRec& CurImageStd(Shared& s) { return s.ParamImageStd.at(static_cast<size_t>(s.CurDevice)); }

DevRec& CurDevRec(Shared& s) { return s.DevData.at(static_cast<size_t>(s.CurDevice)); }

void ShowText(ui::TextBox& box, const std::string& text) {
    box.SetText(text);
    box.Refresh();
}

}  // namespace sonvela
