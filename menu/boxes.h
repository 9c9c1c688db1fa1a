// The boxes of the menu screen and the pop-ups drawn on it.
#pragma once

#include "parta/cp866.h"
#include "parta/ui/text_box.h"

namespace parta::menu {

using ui::Alarm;
using ui::Box;
using ui::DrawBox;
using ui::SavedCells;
using ui::SetColors;
using ui::UseBox;
using ui::UseFullScreen;

using ui::kBlack;
using ui::kBlinkingWhite;
using ui::kBlue;
using ui::kBrown;
using ui::kRed;
using ui::kWhite;

constexpr Box kMainListBox{4, 2, 38, 18, kWhite, kBlue};
constexpr Box kGroupListBox{43, 7, 77, 23, kWhite, kBlue};
constexpr Box kHintLineBox{4, 21, 38, 23, kWhite, kRed};
constexpr Box kMessageBox{4, 21, 38, 23, kBlinkingWhite, kRed};
constexpr Box kEditorBox{8, 12, 54, 20, kWhite, kBrown};

// Waits for one key; an extended key is taken whole.
void WaitAnyKey();
// Blinking white on red over the hint line, with the alarm; closed by any key.
void MessageBox(Cp866View text);

}  // namespace parta::menu
