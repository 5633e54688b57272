#pragma once
// FrmSleepEdit, "Edit Sleep mode": the five sleep parameter groups of its editor's slot (three bytes each,
// in the slot's SleepCfg), set with sliders and sent to the device at every change.

#include <cstddef>
#include <cstdint>

#include "link/transaction.h"
#include "shell/slot.h"
#include "ui/ui.h"

namespace sonvela {

struct Shared;

class FrmSleepEdit : public ui::Form {
public:
    FrmSleepEdit(ui::Runtime& rt, Shared& s, SlotId slot);

    ui::ControlArray<ui::Frame> GroupFrames{*this, "Frame1", {{0, 4}}};
    // Slider 3g holds 127 - byte 3g of group g (0..127), sliders 3g + 1 and 3g + 2 hold 255 - byte.
    ui::ControlArray<ui::Slider> SleepSliders{*this, "Slider1", {{0, 14}}};
    ui::ControlArray<ui::TextBox> ByteTexts{*this, "Text1", {{0, 14}}};  // the bytes in hexadecimal

    // Shows the five groups and sends them, group 0 first, up to the first the device did not take.
    void Form_Load();
    // Takes the three sliders of the group of slider `index` into SleepCfg, shows the bytes (and
    // the time of group 0) and sends the group. When the device did not take it, the group's bytes,
    // sliders and texts go back to what they were. False when the exchange found the device silent
    // and took it off-line (its editor closes).
    bool SendSleepGroup(int16_t index);

protected:
    void Design() override;

private:
    void SetSliders(int16_t g);
    void TakeSliders(int16_t g);
    void ShowGroup(int16_t g);
    SendResult SendGroup(int16_t g);

    Shared& s_;
    const SlotId slot_;  // the slot of the editor that opened the dialog
};

}  // namespace sonvela
