// Texts of the lesson's screen: fields over a background bar and the two
// message lines.
#pragma once

#include <string>
#include <string_view>

#include "parta/cp866.h"

namespace parta::matches {

constexpr int kNormalText = 1, kNormalBackground = 0;
constexpr int kSelectedText = 0, kSelectedBackground = 2;

constexpr int kComputerLine = 90;  // the computer's move
constexpr int kPupilLine = 104;    // the pupil's prompt and the result

// Text over a bar from (x, y) to (x + 8 * length, y + 7).
void DrawField(int x, int y, Cp866View cp866, bool selected);

// A number right-aligned in two characters.
Cp866Text TwoDigits(int n);

// Clears the message line at y, then writes the text in colour 1.
void ShowMessage(int y, Cp866View cp866);
void ClearMessages();

}  // namespace parta::matches
