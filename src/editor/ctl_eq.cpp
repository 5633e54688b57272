#include "editor/ctl_eq.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "commands/band_params.h"
#include "commands/eq_band.h"
#include "commands/eq_page.h"
#include "commands/family.h"
#include "commands/sender_support.h"
#include "editor/editor_family.h"
#include "editor/editor_form.h"
#include "editor/eq_band_view.h"
#include "editor/eq_page_view.h"
#include "editor/graph_view.h"
#include "editor/main_controls.h"
#include "editor/value_control.h"
#include "link/packing.h"
#include "linking/links.h"
#include "shell/state.h"
#include "shell/tables.h"
#include "ui/pointer_scope.h"

namespace sonvela {

SendResult SendBandRow(Shared& s, SlotId slot, int16_t row, int16_t band, std::span<const BandEdit> edits) {
    const SendResult sent = edits.empty() ? SendEqBand(s, slot, row) : SendEqBandEdited(s, slot, row, edits);
    if (sent.Failed()) return sent;
    SendResult r = LinkEqBand(s, slot, PageChannel(s, slot), row);
    if (r.Failed()) return r;
    RedrawBandResp(s, slot, band);
    return r;
}

namespace {

constexpr int16_t kFilterTypes = kLastFilterType + 1;

// The arrow with hourglass on the main window and the editor while a batch of bands is sent; the
// default pointer afterwards (the editor's first), whatever ends the batch.
struct BusyPointers {
    explicit BusyPointers(ui::Form& f)
        : main(f.Rt().MdiMain(), ui::kPointerArrowHourglass), editor(&f, ui::kPointerArrowHourglass) {}
    ui::PointerScope main;
    ui::PointerScope editor;
};

void SendRow(Shared& s, SlotId slot, int16_t row) {
    int16_t band = 0;
    if (EqBandOfIndex(s, slot, PageChannel(s, slot), row, band)) Handled(SendBandRow(s, slot, row, band));
}

void EqFlat(EditorForm& f) {
    Shared& s = f.S();
    if (f.Rt().MsgBox(kEqFlatText, ui::MsgButtons::YesNo, ui::MsgIcon::None, kEqFlatTitle, &f) !=
        ui::MsgResult::Yes)
        return;
    const BusyPointers busy(f);
    if (ExchangeEnded(f, FlattenEq(s, f.Slot()))) return;
    if (ExchangeEnded(f, LinkEqFlat(s, f.Slot(), f.Ctl().CurChannel))) return;
    const int16_t tab = f.Ctl().CurTab;
    if (tab < 8) RedrawChannelResp(s, f.Slot(), ChannelId::Of(tab));
}

void TxtEqFreq_KeyPress(EditorForm& f, int16_t row, int16_t& keyAscii) {
    Shared& s = f.S();
    // A refused key is still typed: the sender drops whatever is no whole number of Hz.
    if (FilterKey(f, kEqFreqKeys, keyAscii) == KeyAction::Typed) return;
    if (!HoldTypedHz(s, f.Ctl().TxtEqFreq[row], kEqMinHz, kEqMaxHz)) {
        RefuseText(f, kEqFreqKeys, keyAscii);
        return;
    }
    SendRow(s, f.Slot(), row);
}

void UDEqQ_Change(EditorForm& f, int16_t row) { SendRow(f.S(), f.Slot(), row); }

void TxtEqQ_KeyPress(EditorForm& f, int16_t row, int16_t& keyAscii) {
    Shared& s = f.S();
    if (FilterKey(f, kEqQKeys, keyAscii) == KeyAction::Typed) return;
    int16_t band = 0;
    if (!EqBandOfIndex(s, f.Slot(), f.Ctl().CurChannel, row, band)) return;
    // The up-down takes the Q index the band's row reads in the text (on the band's filter type)
    // and the band is sent as its change sends it; the same index changes nothing.
    const Family fam = FamilyOf(s, f.Slot());
    const ChannelId ch = f.Ctl().CurChannel;
    const auto bandRow = static_cast<int16_t>(band - Family::Entry(fam.L.eqBandBase, ch));
    const std::optional<ParamValue> q = kBandQParam.ofText(fam, ch, bandRow, f.Ctl().TxtEqQ[row].Text());
    if (!q) {
        RefuseText(f, kEqQKeys, keyAscii);
        return;
    }
    if (f.Ctl().UDEqQ[row].SetValue(*q)) UDEqQ_Change(f, row);
}

void CheckEqByp_Click(EditorForm& f) {
    Shared& s = f.S();
    const BusyPointers busy(f);
    if (ExchangeEnded(f, SendClickedBox(f.Ctl().CheckEqByp, [&] { return SendEqBypass(s, f.Slot()); },
                                        [&] { ShowEqChannelBypass(s, f.Slot()); })))
        return;
    if (ExchangeEnded(f, LinkEqBypass(s, f.Slot(), f.Ctl().CurChannel))) return;
    RecalcEqCurves(s, f.Slot(), f.Ctl().CurChannel);
}

// The band goes out with its on/off state switched; the model and "Byp" follow only what the
// device took.
void LblEQsByp_Click(EditorForm& f, int16_t row) {
    Shared& s = f.S();
    int16_t band = 0;
    if (!EqBandOfIndex(s, f.Slot(), f.Ctl().CurChannel, row, band)) return;
    const bool off = EqBandBypassed(s, f.Slot(), band);
    const BandEdit bypass[] = {{&kBandBypassParam, off ? 0 : 1}};
    Handled(SendBandRow(s, f.Slot(), row, band, bypass));
}

void LblEQType_Click(EditorForm& f, int16_t row) {
    Shared& s = f.S();
    int16_t sel = 0;
    double left = 0;
    if (row >= 0 && row < kInputBands) {
        sel = row;
        left = kFilterMenuInputLeft + kFilterMenuInputStep * row;
    } else if (row >= kFirstOutputBandIndex && row < kFirstOutputBandIndex + kOutputBands) {
        sel = static_cast<int16_t>(row - kFirstOutputBandIndex);
        left = kFilterMenuOutputLeft + kFilterMenuOutputStep * sel;
    } else {
        return;
    }
    f.SelectEqBand(sel);
    int16_t band = 0;
    if (!EqBandOfIndex(s, f.Slot(), f.Ctl().CurChannel, row, band)) return;
    // The menu belongs to the main window.
    MainControls* main = s.MainWindow;
    if (main == nullptr) return;
    const int16_t type = EqTypeOf(s, f.Slot(), band);
    for (int16_t i = 0; i < kFilterTypes; ++i) main->ShapeEqFilter[i].SetChecked(i == type);
    f.PopupMenu(main->ShapeEq, left, kFilterMenuTop);
}

void BtnFlatEQ_Click(EditorForm& f) { EqFlat(f); }

void LblFlatEQ_Click(EditorForm& f) { EqFlat(f); }

void LblShowCursor_Click(EditorForm& f) { ToggleEqCursor(f.S(), f.Slot(), f.Ctl().CurChannel); }

void WireEqHandlersOf(EditorForm& f) {
    f.Ctl().TxtEqFreq.OnKeyPress = [&f](int16_t r, int16_t& key) { TxtEqFreq_KeyPress(f, r, key); };
    f.Ctl().UDEqQ.OnChange = [&f](int16_t r) { UDEqQ_Change(f, r); };
    // A Q up-down reads as its box shows the Q for its band's filter type.
    for (int16_t r : f.Ctl().UDEqQ.Indexes()) {
        f.Ctl().UDEqQ[r].SetReading(BoxReading(f.S(), [&s = f.S(), slot = f.Slot(), r](int32_t q) {
            const Family fam = FamilyOf(s, slot);
            int16_t band = 0, row = 0;
            ChannelId ch = kAllChannels[0];
            if (!EqBandOfIndex(s, slot, PageChannel(s, slot), r, band) || !EqBandRow(fam.L, band, ch, row)) {
                return std::to_string(q);
            }
            return BandText(s, kBandQParam, BandValuesAt(fam, kEqBandFrame, ch, row), q);
        }, ""));
    }
    f.Ctl().TxtEqQ.OnKeyPress = [&f](int16_t r, int16_t& key) { TxtEqQ_KeyPress(f, r, key); };
    f.Ctl().CheckEqByp.OnClick = [&f] { CheckEqByp_Click(f); };
    f.Ctl().LblEQsByp.OnClick = [&f](int16_t r) { LblEQsByp_Click(f, r); };
    f.Ctl().LblEQType.OnClick = [&f](int16_t r) { LblEQType_Click(f, r); };
    f.Ctl().BtnFlatEQ.OnClick = [&f] { BtnFlatEQ_Click(f); };
    f.Ctl().LblFlatEQ.OnClick = [&f] { LblFlatEQ_Click(f); };
    f.Ctl().LblShowCursor.OnClick = [&f] { LblShowCursor_Click(f); };
}

}  // namespace

void WireEqHandlers(EditorForm& f) { WireEqHandlersOf(f); }

}  // namespace sonvela
