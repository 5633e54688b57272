#pragma once
// FrmSleepEdit, "Edit Sleep mode": the five sleep parameter groups of CurDevice (three bytes each,
// in the slot's SleepCfg), set with sliders and sent to the device at every change.

#include <cstdint>

#include "ui/ui.h"

namespace sonvela {

struct Shared;

class FrmSleepEdit : public ui::Form {
public:
    FrmSleepEdit(ui::Runtime& rt, Shared& s);

    ui::ControlArray<ui::Frame> Frame1{*this, "Frame1", {{0, 4}}};
    // Slider 3g holds 127 - byte 3g of group g (0..127), sliders 3g + 1 and 3g + 2 hold 255 - byte.
    ui::ControlArray<ui::Slider> Slider1{*this, "Slider1", {{0, 14}}};
    ui::ControlArray<ui::TextBox> Text1{*this, "Text1", {{0, 14}}};  // the bytes in hexadecimal

    void Form_Load();
    // Takes the three sliders of the group of slider `index` into SleepCfg, shows the bytes (and
    // the time of group 0) and sends the group. False when the exchange took the device off-line.
    bool SendSleepGroup(int16_t index);

protected:
    void Design() override;

private:
    Shared& s_;
};

}  // namespace sonvela
