// The file name dialog on the prompt line below the drawing area.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "parta/cp866.h"

namespace parta::painter {

void ClearPromptLine();

// Shows the prompt (the verb, then "  имя файла:") and reads a name of one to
// five characters. The name when Enter confirmed it, else nothing.
std::optional<std::string> AskFileName(Cp866View verb);

// The error prompt, shown until a key is pressed; leaves the line cleared.
void ShowOpenError();

}  // namespace parta::painter
