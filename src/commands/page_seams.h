#pragma once
// Routines the editor's load and page selection call that other parts of the command layer
// provide (the curve routines are in curves/curves.h). Each works on CurDevice and its editor window.

#include <cstdint>

namespace sonvela {

struct Shared;

// Fills every control of the editor of CurDevice from its parameter image (sends nothing: the
// caller holds EditorBusy).
void ApplyImageToEditor(Shared& s);
// Fills the channel page of CurChannel from the image through the page's senders.
void ShowChannelPage(Shared& s);
// Shows the standby state of CurDevice (button picture, frames) and sends it.
void SendStandby(Shared& s);
// Shows the EQ cursor state of CurChannel (button colour, band markers) on the editor.
void ShowEqCursor(Shared& s);

}  // namespace sonvela
