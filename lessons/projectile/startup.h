// Entering graphics, or ending the program when the display cannot do it.
#pragma once

namespace parta::projectile {

// On failure writes "Graphics error: " and the message on the text screen,
// waits for a key and ends the program with exit code 1.
void StartGraphics(int driver, int mode);

}  // namespace parta::projectile
