// The printer device LPT1 in raw mode: CP866 bytes pass untranslated.
#pragma once

#include "parta/cp866.h"

namespace parta::lpt {

// Opens LPT1 for writing and switches it to raw mode; 0 on success.
int Open();
// 0, or 160 (printer not ready) when nothing could be printed.
int Write(Cp866View text);
int WriteLn(Cp866View text);  // the text, then CR LF
// The printout is complete: it goes to the printer now, as a job of its own.
// A form feed, a pause of a few seconds and the end of the run end one too.
void EndJob();
void Close();

}  // namespace parta::lpt
