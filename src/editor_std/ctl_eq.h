#pragma once
// EQ band handlers of the standard editor's channel page (the gain thumb and box aside): the
// frequency and Q boxes, the Q up-down, "Byp", the type caption with its filter-type menu, the
// channel's EQ bypass, "EQ Flat" and "Cursor". Rows are the control indexes 0..11 (input page) and
// 12..16 (output page).

#include <cstdint>

namespace sonvela {

struct Shared;
class FrmNorvik;

inline constexpr const char* kEqFlatText = "               Are you sure ? ";
inline constexpr const char* kEqFlatTitle = "EQ Flat";
// Where the filter-type menu opens: its top, and the left of row 0 and row 12 with their spacing.
inline constexpr double kFilterMenuTop = 3400;
inline constexpr double kFilterMenuInputLeft = 2600, kFilterMenuInputStep = 660;
inline constexpr double kFilterMenuOutputLeft = 3200, kFilterMenuOutputStep = 780;

// Guarded by UiUpdating.
void TxtEqFreq_KeyPress(FrmNorvik& f, int16_t row, int16_t& keyAscii);
void UDEqQ_Change(FrmNorvik& f, int16_t row);
void TxtEqQ_KeyPress(FrmNorvik& f, int16_t row, int16_t& keyAscii);
void CheckEqByp_Click(FrmNorvik& f);
// Not guarded.
void LblEQsByp_Click(FrmNorvik& f, int16_t row);
void LblEQType_Click(FrmNorvik& f, int16_t row);
void BtnFlatEQ_Click(FrmNorvik& f);
void LblFlatEQ_Click(FrmNorvik& f);
void LblShowCursor_Click(FrmNorvik& f);

// Sends the band of control index `row` (band number `band`), repeats it on the linked channels
// and recomputes its curve; stops when the exchange is lost (the editor is then closing).
void SendBandRow(Shared& s, int16_t row, int16_t band);

void WireEqHandlers(FrmNorvik& f);

}  // namespace sonvela
