#include "commands/sender_support.h"

#include "editor_std/editors_std.h"

namespace sonvela {

FrmNorvik& CurEditorStd(Shared& s) { return EditFormStd(s, s.CurDevice); }

FrmNorvik* FindEditorStd(Shared& s) { return s.StdEditors != nullptr ? s.StdEditors->Find(s.CurDevice) : nullptr; }

ImageStdRec& CurImageStd(Shared& s) { return s.ParamImageStd.at(static_cast<size_t>(s.CurDevice)); }

DevRec& CurDevRec(Shared& s) { return s.DevData.at(static_cast<size_t>(s.CurDevice)); }

void ShowText(ui::TextBox& box, const std::string& text) {
    box.SetText(text);
    box.Refresh();
}

bool ExchangeLost(const Shared& s) {
    const ExchangeOutcome o = s.LastOutcome.at(static_cast<size_t>(s.CurDevice));
    return o == ExchangeOutcome::NoReply || o == ExchangeOutcome::PortNotOpened;
}

}  // namespace sonvela
