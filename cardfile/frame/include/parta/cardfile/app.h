// The card-file application: the record screen, the main menu and its
// commands over the card description's files in the current directory.
#pragma once

#include "parta/cardfile/card.h"

namespace parta::cardfile {

// The exit code of a program that found its files in use by another one
// (which holds them locked): it showed so and touched nothing.
constexpr int kExitFilesInUse = 3;

// One run of a card-file program, from opening its files to the exit item.
void RunCardFile(const CardDescription& card);

}  // namespace parta::cardfile
