#include "editor_std/frm_norvik.h"

#include <array>

#include "shell/state.h"

namespace sonvela {
namespace {

constexpr std::array<const char*, 3> kRoutingItems = {"Input L", "Input R", "Input L+R"};
constexpr std::array<const char*, 9> kSlopeItems = {"Bypass",       "- 6 dB/oct BW", "-12dB/oct BW",
                                                    "-12dB/oct LR", "-12dB/oct BS",  "-18dB/oct BW",
                                                    "-24dB/oct BW", "-24dB/oct LR",  "-24dB/oct BS"};
constexpr std::array<const char*, 2> kVoltageItems = {"16 Ohm - 100V", "4-8 Ohm - 70V"};

template <size_t N>
void Fill(ui::ComboBox& box, const std::array<const char*, N>& items) {
    for (const char* item : items) box.AddItem(item);
}

}  // namespace

FrmNorvik::FrmNorvik(ui::Runtime& rt, Shared& s, int16_t slot)
    : ui::Form(rt, "FrmNorvik", ui::FormKind::MdiChild), built_(*this), s_(s), slot_(slot) {
    WireHandlers();
}

FrmNorvik::~FrmNorvik() = default;

void FrmNorvik::Design() {
    SetBorderStyle(2);
    SetMinButton(true);
    SetMaxButton(false);
    SetBackColor(kEdBack);
    SetClientSizeTwips(15180, 8835);
    // The dark look: containers and captions that the rows leave at the system colours.
    for (ui::Control* c : Controls()) {
        switch (c->Kind()) {
        case ui::ControlKind::Frame:
        case ui::ControlKind::Label:
        case ui::ControlKind::CheckBox:
        case ui::ControlKind::OptionButton:
            if (c->BackColor() == ui::kButtonFace) c->SetBackColor(kEdBack);
            if (c->ForeColor() == ui::kWindowText) c->SetForeColor(kEdOff);
            break;
        default:
            break;
        }
    }
    Fill(ComboRout, kRoutingItems);
    for (int16_t f = 0; f < 2; ++f) Fill(ComboHpLpS[f], kSlopeItems);
    for (int16_t o = 0; o < 3; ++o) Fill(ComboVoltage[o], kVoltageItems);
}

}  // namespace sonvela
