// The card-file application: the record screen, the main menu and its
// commands over the card description's files in the current directory.
#pragma once

#include "parta/cardfile/card.h"

namespace parta::cardfile {

// One run of a card-file program, from opening its files to the exit item.
void RunCardFile(const CardDescription& card);

}  // namespace parta::cardfile
