// Entering graphics, or ending the program when the display cannot do it.
#pragma once

namespace parta::hanoi {

// On failure writes " Graphics System Error: " and the library's message on
// the text screen and ends the program with exit code 1.
void StartGraphics(int mode);

}  // namespace parta::hanoi
