#pragma once
// FrmCopyOut: the modal channel copy dialog of both editors. It offers the input or the output
// channels of the slot's family (its opener's CopyOutputs chooses), a source and a destination list, and on
// "Confirm" asks and then copies the source onto the destination through CopyInputChannel or
// CopyOutputChannel; "Cancel" closes it without copying.

#include <cstdint>

#include "editor/copy_dialog.h"
#include "shell/slot.h"
#include "ui/ui.h"

namespace sonvela {

struct Shared;

// The copy a confirmation makes: the kind and the channel numbers of the device family.
struct CopyChoice {
    bool Outputs = false;
    int16_t Src = 0;
    int16_t Dst = 0;
    friend bool operator==(const CopyChoice&, const CopyChoice&) = default;
};

class FrmCopyOut : public ui::Form {
public:
    // CopyOutputs: kCopyOutputChannels or kCopyInputChannels; tab: the page the slot's editor shows.
    FrmCopyOut(ui::Runtime& rt, Shared& s, SlotId slot, int16_t CopyOutputs, int16_t tab);
    ~FrmCopyOut() override;

    ui::Frame ChannelFrame{*this, "Frame1"};
    ui::ControlArray<ui::Label> ChannelCaptions{*this, "Label1", {0, 1}, &ChannelFrame};
    ui::ControlArray<ui::ComboBox> ChannelCombos{*this, "Combo1", {0, 1}, &ChannelFrame};
    ui::ControlArray<ui::Image> ImgBtnCursor{*this, "ImgBtnCursor", {0, 1}, &ChannelFrame};
    ui::ControlArray<ui::Label> LblShowCursor{*this, "LblShowCursor", {0, 1}, &ChannelFrame};

    void Form_Load();
    // 0 Confirm, 1 Cancel; any other index does nothing.
    void CopyButtonClick(int16_t index);

    // The copy the two lists choose now; false while either list has nothing selected.
    bool Choice(CopyChoice& choice) const;

protected:
    void Design() override;

private:
    bool CopiesOutputs() const;

    Shared& s_;
    SlotId slot_;  // the device whose channels it copies
    int16_t copyOutputs_;
    int16_t tab_;
};

}  // namespace sonvela
