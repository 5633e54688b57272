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
#include "editor/band_views.h"
#include "editor/edit.h"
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

SendResult SendBandRow(const EditorFamily& fam, const BandRef& b, std::span<const BandEdit> edits) {
    const SendResult sent = SendEqBandEdits(fam, b, edits);
    if (sent.Failed()) return sent;
    SendResult r = LinkEqBand(fam.S(), fam.Slot(), b);
    if (r.Failed()) return r;
    RedrawBandResp(fam, EqBandNumber(fam.L, b));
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

// The value row p's control of band `index` holds, read by that control's own handler, sent.
void SendControlValue(EditorForm& f, const BandParam& p, int16_t index) {
    const EditorFamily fam = WindowFamily(f);
    const std::optional<BandRef> b = PageBandOf(fam, index);
    if (!b) return;
    const std::optional<ParamValue> v = BandControlValue(fam, p, b->ch, b->row);
    if (!v) return;
    const BandEdit edit[] = {{&p, *v}};
    Handled(SendBandRow(fam, *b, edit));
}

void EqFlat(EditorForm& f) {
    Shared& s = f.S();
    if (f.Rt().MsgBox(kEqFlatText, ui::MsgButtons::YesNo, ui::MsgIcon::None, kEqFlatTitle, &f) !=
        ui::MsgResult::Yes)
        return;
    const BusyPointers busy(f);
    if (ExchangeEnded(f, FlattenEq(WindowFamily(f)))) return;
    if (ExchangeEnded(f, LinkEqFlat(s, f.Slot(), f.Ctl().CurChannel))) return;
    const int16_t tab = f.Ctl().CurTab;
    if (tab < 8) RedrawChannelResp(WindowFamily(f), ChannelId::Of(tab));
}

void TxtEqFreq_KeyPress(EditorForm& f, int16_t row, int16_t& keyAscii) {
    Shared& s = f.S();
    // A refused key is still typed: the sender drops whatever is no whole number of Hz.
    if (FilterKey(f, kEqFreqKeys, keyAscii) == KeyAction::Typed) return;
    if (!HoldTypedHz(s, f.Ctl().TxtEqFreq[row], kEqMinHz, kEqMaxHz)) {
        RefuseText(f, kEqFreqKeys, keyAscii);
        return;
    }
    SendControlValue(f, kBandFreqParam, row);
}

void UDEqQ_Change(EditorForm& f, int16_t row) { SendControlValue(f, kBandQParam, row); }

void TxtEqQ_KeyPress(EditorForm& f, int16_t row, int16_t& keyAscii) {
    if (FilterKey(f, kEqQKeys, keyAscii) == KeyAction::Typed) return;
    const EditorFamily fam = WindowFamily(f);
    const std::optional<BandRef> b = PageBandOf(fam, row);
    if (!b) return;
    // The up-down takes the Q index the band's row reads in the text (on the band's filter type)
    // and the band is sent as its change sends it; the same index changes nothing.
    const std::optional<ParamValue> q = kBandQParam.ofText(fam, b->ch, b->row, f.Ctl().TxtEqQ[row].Text());
    if (!q) {
        RefuseText(f, kEqQKeys, keyAscii);
        return;
    }
    if (f.Ctl().UDEqQ[row].SetValue(*q)) UDEqQ_Change(f, row);
}

void CheckEqByp_Click(EditorForm& f) {
    Shared& s = f.S();
    const BusyPointers busy(f);
    const EditorFamily fam = WindowFamily(f);
    ui::CheckBox& box = f.Ctl().CheckEqByp;
    if (ExchangeEnded(f, SendClickedBox(box, [&] { return SendEqBypass(fam, TickedBit(box.Value())); },
                                        [&] { ShowEqChannelBypass(fam); })))
        return;
    if (ExchangeEnded(f, LinkEqBypass(s, f.Slot(), f.Ctl().CurChannel))) return;
    RecalcEqCurves(s, f.Slot(), f.Ctl().CurChannel);
}

// The band goes out with its on/off state switched; the model and "Byp" follow only what the
// device took.
void LblEQsByp_Click(EditorForm& f, int16_t row) {
    const EditorFamily fam = WindowFamily(f);
    const std::optional<BandRef> b = PageBandOf(fam, row);
    if (!b) return;
    const bool off = BandValueOf(fam, kBandBypassParam, b->ch, b->row) != 0;
    const BandEdit bypass[] = {{&kBandBypassParam, off ? 0 : 1}};
    Handled(SendBandRow(fam, *b, bypass));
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
    const EditorFamily fam = WindowFamily(f);
    const std::optional<BandRef> b = PageBandOf(fam, row);
    if (!b) return;
    // The menu belongs to the main window.
    MainControls* main = s.MainWindow;
    if (main == nullptr) return;
    const ParamValue type = BandValueOf(fam, kBandTypeParam, b->ch, b->row);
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
        f.Ctl().UDEqQ[r].SetReading(BoxReading(f.S(), [&f, r](int32_t q) {
            const EditorFamily fam = WindowFamily(f);
            const std::optional<BandRef> b = PageBandOf(fam, r);
            if (!b) return std::to_string(q);
            return BandText(f.S(), kBandQParam, BandValuesAt(fam, kEqBandFrame, b->ch, b->row), q);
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
