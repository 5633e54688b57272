#include "commands/page_buttons.h"

#include "commands/seams_860r.h"
#include "editor_std/editors_std.h"
#include "editor_std/frm_norvik.h"
#include "shell/state.h"

namespace sonvela {
namespace {

constexpr int16_t kType860R = 3;

bool Is860R(const Shared& s) { return s.DevType[static_cast<size_t>(s.CurDevice)] == kType860R; }

std::string Trimmed(const std::string& t) {
    const auto first = t.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return t.substr(first, t.find_last_not_of(' ') - first + 1);
}

}  // namespace

void ShowPageButtons(Shared& s) {
    if (Is860R(s)) {
        ShowPageButtons860R(s);
        return;
    }
    FrmNorvik& f = EditFormStd(s, s.CurDevice);
    const DevRec& d = s.DevData[static_cast<size_t>(s.CurDevice)];
    const bool password = d.PasswordSet == 1.0;
    const bool locked = password || d.Locked == 1.0;
    const bool on = !locked;
    for (int16_t p = 0; p < 3; ++p) f.FramePage[p].SetEnabled(on);
    for (int16_t i = 0; i <= 10; ++i) {
        if (i == 4 || i == 5) continue;
        f.ImageBtn[i].SetEnabled(on);
    }
    f.CheckLinkIn.SetEnabled(on);
    f.LblLinkIn.SetEnabled(on);
    for (int16_t i = 2; i <= 7; ++i) {
        f.CheckLinkOut[i].SetEnabled(on);
        f.LblLinkOut[i].SetEnabled(on);
    }
    if (locked) {
        f.ImageBtn[password ? 4 : 5].SetEnabled(false);
        // Copying inputs and loading a project would change a locked device's settings too.
        f.ImageBtn[11].SetEnabled(false);
        f.ImageBtn[13].SetEnabled(false);
        f.ImageStandBy.SetEnabled(false);
    } else {
        f.ImageBtn[4].SetEnabled(true);
        f.ImageBtn[5].SetEnabled(true);
    }
}

void ShowNameTabs(Shared& s) {
    if (Is860R(s)) {
        ShowNameTabs860R(s);
        return;
    }
    FrmNorvik& f = EditFormStd(s, s.CurDevice);
    auto& names = s.ChannelName[static_cast<size_t>(s.CurDevice)];
    for (int16_t ch = 0; ch < 5; ++ch) CenterName6(names[static_cast<size_t>(ch)], ch);
    for (int16_t ch = 0; ch < 5; ++ch) {
        const std::string t = Trimmed(names[static_cast<size_t>(ch)]);
        f.LblNameTab[ch].SetCaption(t);
        f.LblWinDly[ch].SetCaption(t);
        f.Label300[ch].SetCaption(t);
        f.FrameGain[ch].SetCaption(t);
    }
}

void CenterName6(std::string& name, int16_t /*ch*/) {
    if (name.size() >= 6) return;
    const size_t pad = 6 - name.size();
    const size_t left = (pad + 1) / 2;
    name = std::string(left, ' ') + name + std::string(pad - left, ' ');
}

}  // namespace sonvela
