/*
 * Turns clicks on the digital input options, the noise options and the strip rows' boxes and
 * toggles into sends for the slot of the window. The two strip handlers send the clicked channel
 * first and make the link call only when ExchangeEnded lets them go on, so an edit that failed is
 * not repeated on linked channels. The wiring walks the strip table and picks the handler by each
 * binding's kind.
 */
#include "editor/ctl_inputs.h"

#include <cstddef>
#include <variant>

#include "commands/family.h"
#include "commands/input_source.h"
#include "commands/params.h"
#include "commands/sender_support.h"
#include "editor/edit.h"
#include "editor/editor_form.h"
#include "editor/input_source_view.h"
#include "editor/param_views.h"
#include "editor/value_control.h"
#include "linking/links.h"
#include "shell/state.h"

namespace sonvela {

void OptionDigMode_Click(EditorForm& f, int16_t index) { Handled(SendDigitalInput(WindowFamily(f), index)); }

// The option clicked is the noise type.
void OptionNoiseLev_Click(EditorForm& f, int16_t index) {
    const EditorFamily fam = WindowFamily(f);
    // Starts from the settings as they stand, so that only the type changes and the others go out
    // as they were.
    NoiseSettings noise = NoiseGenerator(fam);
    // Index 0 gives type 0 and every other index gives 1.
    noise.type = index == 0 ? 0 : 1;
    Handled(SendNoiseGenerator(fam, noise));
}

void StripCheckBox_Click(EditorForm& f, const StripBinding& strip, int16_t index) {
    const ChannelParam& p = *strip.row;
    const std::optional<ChannelId> ch = ChannelId::Of(index);
    if (!ch) return;
    const EditorFamily fam = WindowFamily(f);
    ui::CheckBox& box = PieceOn<ui::CheckBox>(f, strip.pieces[0], index);
    // The click has already changed the box by now, so a failed send needs the second callback to
    // show the row again.
    if (ExchangeEnded(f, SendClickedBox(box, [&] { return SendStrip(fam, StripEditOf(fam, p, *ch)); },
                                        [&] { ShowStripParam(fam, p, *ch); })))
        return;
    Handled(LinkParam(f.S(), f.Slot(), p, *ch));
}

void StripToggle_Click(EditorForm& f, const StripBinding& strip, int16_t index) {
    const ChannelParam& p = *strip.row;
    const std::optional<ChannelId> ch = ChannelId::Of(index);
    const EditorFamily fam = WindowFamily(f);
    // The order counts: *ch may be read only once ch is known to hold a channel.
    if (!ch || !fam.IsChannel(*ch)) return;
    if (ExchangeEnded(f, SendStrip(fam, StripEditOf(fam, p, *ch)))) {
        // The model kept the device's state: only the button goes back.
        TakeBackEdit([] {}, [&] { ShowStripParam(fam, p, *ch); });
        return;
    }
    Handled(LinkParam(f.S(), f.Slot(), p, *ch));
}

namespace {

// The controls both windows have.
void WireSharedInputs(EditorForm& f) {
    const EditorControls& c = f.Ctl();
    c.OptionDigMode.OnClick = [&f](int16_t i) { OptionDigMode_Click(f, i); };
    c.OptionNoiseLev.OnClick = [&f](int16_t i) { OptionNoiseLev_Click(f, i); };
    // The strip rows' check boxes and toggles (editor/param_views.h), each by its kind.
    for (const StripBinding& strip : StripBindings()) {
        // The handlers copy this pointer and use it long after the loop, so the strip table must
        // outlive the window's handlers.
        const StripBinding* row = &strip;
        // A row that the window lacks is skipped before its control array is looked up by name.
        if (!WindowHasRow(f.Layout(), *strip.row)) continue;
        if (strip.kind == StripKind::CheckBox) {
            f.Array<ui::CheckBox>(strip.pieces[0].name).OnClick = [&f, row](int16_t i) { StripCheckBox_Click(f, *row, i); };
        } else if (strip.kind == StripKind::Toggle) {
            f.Array<ui::Image>(strip.pieces[0].name).OnClick = [&f, row](int16_t i) { StripToggle_Click(f, *row, i); };
        }
    }
}

}  // namespace

void WireInputHandlers(EditorForm& f) { WireSharedInputs(f); }

}  // namespace sonvela
