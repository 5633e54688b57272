#include "commands/output_senders.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "commands/sender_support.h"
#include "commands/senders_860r.h"
#include "link/commands.h"
#include "link/packing.h"
#include "link/transaction.h"
#include "shell/tables.h"

namespace sonvela {
namespace {

constexpr double kMinXoverHz = 20, kMaxXoverHz = 20000;
constexpr int32_t kLastSlopeItem = 8;
constexpr uint8_t kLastSlopeCode = 12;  // codes 9..12 come only from images; the combo shows item 8

// The number of a frequency text (either decimal separator), cut to whole Hz within 20..20000;
// a text that holds no number gives 20.
double WholeHz(const std::string& text) {
    std::string t = text;
    std::replace(t.begin(), t.end(), ',', '.');
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end == t.c_str() || std::isnan(v)) return kMinXoverHz;
    return std::floor(std::clamp(v, kMinXoverHz, kMaxXoverHz));
}

int32_t Selected(const ui::ComboBox& box, int32_t last) { return std::clamp(box.ListIndex(), 0, last); }

}  // namespace

void SendXover(Shared& s, int16_t k) { Dispatch(s, SendXover860R, SendXoverStd, k); }

void SendXoverStd(Shared& s, int16_t k) {
    FrmNorvik& f = CurEditorStd(s);
    DevRec& d = CurDevRec(s);
    auto& dsp = CurImageStd(s).Dsp;
    const int16_t ch = s.CurChannel[static_cast<size_t>(s.CurDevice)];
    const auto filter = static_cast<size_t>(std::clamp(2 * (ch - 2) + k, 0, 5));
    const auto base = static_cast<size_t>(XoverOfsStd[filter]);
    const double hz = WholeHz(f.TextHpLpF[k].Text());
    ShowText(f.TextHpLpF[k], std::to_string(static_cast<int32_t>(hz)));
    // The last item stands for every steeper code an image may hold: such a code is kept until
    // the user picks another slope.
    int32_t slope = Selected(f.ComboHpLpS[k], kLastSlopeItem);
    if (slope == kLastSlopeItem && dsp[base + 2] > kLastSlopeItem && dsp[base + 2] <= kLastSlopeCode) {
        slope = dsp[base + 2];
    }
    d.XoverFreq[filter] = hz;
    d.XoverSlope[filter] = slope;
    PutLongBE(s, hz, 0);
    dsp[base] = s.BeBytes[2];
    dsp[base + 1] = s.BeBytes[3];
    dsp[base + 2] = static_cast<uint8_t>(slope);
    SendCommand(s, s.CurDevice, CmdSetXover, static_cast<uint8_t>(ch), static_cast<uint8_t>(k), 0, 0, 0,
                dsp[base], dsp[base + 1], dsp[base + 2]);
}

void SendSpeakerDrive(Shared& s) {
    if (Is860R(s)) {
        SendSpeakerDrive860R(s);
        return;
    }
    FrmNorvik& f = CurEditorStd(s);
    const int32_t l2 = Selected(f.ComboVoltage[2], 3);
    const int32_t l1 = Selected(f.ComboVoltage[1], 3);
    const int32_t l0 = Selected(f.ComboVoltage[0], 3);
    uint8_t& stored = CurImageStd(s).Dsp[VoltageByteStd];
    stored = static_cast<uint8_t>(16 * l2 + 4 * l1 + l0);
    SendCommand(s, s.CurDevice, CmdSetSpeakerDrive, 0, 0, 0, 0, 0, 0, 0, stored);
}

void ShowRoutingLines(Shared& s, int16_t o, uint8_t r) {
    if (r > 2) return;
    FrmNorvik& f = CurEditorStd(s);
    const bool left = r != 1;
    const bool right = r != 0;
    f.LineRoutL[o].SetVisible(left);
    f.LineRoutR[o].SetVisible(right);
    f.LineRoutL[static_cast<int16_t>(o + 3)].SetVisible(left);
    f.LineRoutR[static_cast<int16_t>(o + 3)].SetVisible(right);
}

void SendOutputRoutingStd(Shared& s) {
    FrmNorvik& f = CurEditorStd(s);
    const int16_t ch = s.CurChannel[static_cast<size_t>(s.CurDevice)];
    const auto o = static_cast<int16_t>(std::clamp(ch - 2, 0, 2));
    uint8_t& stored = CurImageStd(s).Dsp[static_cast<size_t>(OutBaseStd[static_cast<size_t>(o)])];
    stored = static_cast<uint8_t>(Selected(f.ComboRout, 2));
    ShowRoutingLines(s, o, stored);
    SendCommand(s, s.CurDevice, CmdSetOutputRouting, static_cast<uint8_t>(ch), 0, 0, 0, 0, 0, 0, stored);
}

}  // namespace sonvela
