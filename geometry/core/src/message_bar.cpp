// Step and error lines of the message bar.
#include "parta/geometry/message_bar.h"

#include "parta/cp866.h"

namespace parta::geometry {

Cp866Text StepBarText(int line_index, Cp866View line) {
  return Cp866Text::FromBytes(std::to_string(line_index + 1)) + " : " + line;
}

Cp866Text ErrorBarText(int line_index, ErrorCode code) {
  return Cp866Text::FromBytes(" " + std::to_string(line_index + 1) + " : ") + "ОШИБКА "_cp +
         Cp866Text::FromBytes(std::to_string(ErrorNumber(code))) + " : " + ErrorText(code);
}

}  // namespace parta::geometry
