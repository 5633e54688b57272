#pragma once
// One EQ band of a channel: its setters and its readers of the image (its encoding is in
// commands/eq_encoding.h; its show and the editor's sender are in editor/eq_band_view.h). Its values
// are rows of commands/band_params.h, whose one setter the setters here call.
//
// A band is a BandRef (channel and row). The editor's controls sit at a control index on the
// channel page: 0..11 on an input page (row = index), 12..16 on an output page (row = index - 12),
// turned into the band by EqBandOfIndex; the band's number across the slot is EqBandNumber.

#include <cstdint>
#include <optional>

#include "commands/eq_encoding.h"
#include "link/transaction.h"
#include "shell/device_types.h"
#include "shell/slot.h"

namespace sonvela {

class Family;

// The band as the image holds it, clamped (through its rows); throws std::out_of_range for a band
// number no channel of the layout has.
EqBandValues EqBandAt(const Family& fam, int16_t band);

// Band `row` of channel ch takes v, each value held, with the band's filter type (a type outside
// 0..5 as the nearest) and on/off state as the model holds them, sent first in one CmdSetEqBand through the band's rows (SetBandValues) and stored when the device took it. A row
// the channel lacks sends nothing.
SendResult SetEqBand(Shared& s, SlotId slot, ChannelId ch, int16_t row, const EqBandValues& v);

// The band of control index `index` on the page of channel ch of layout l; nullopt when the index
// does not belong to that page (an input page holds 0..11, an output page 12..16) or the channel
// lacks the band.
std::optional<BandRef> EqBandOfIndex(const FamilyLayout& l, ChannelId ch, int16_t index);

}  // namespace sonvela
