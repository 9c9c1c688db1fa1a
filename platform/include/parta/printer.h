// The printer device LPT1 in raw mode: CP866 bytes pass untranslated.
#pragma once

#include <string_view>

namespace parta::lpt {

// Opens LPT1 for writing and switches it to raw mode; 0 on success.
int Open();
// 0, or 160 (printer not ready) when nothing could be printed.
int Write(std::string_view cp866);
int WriteLn(std::string_view cp866);  // the text, then CR LF
void Close();

}  // namespace parta::lpt
