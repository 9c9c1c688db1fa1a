// Step and error lines of the message bar.
#include "parta/geometry/message_bar.h"

#include "parta/cp866.h"

namespace parta::geometry {

std::string StepBarText(int line_index, std::string_view line_cp866) {
  return std::to_string(line_index + 1) + " : " + std::string(line_cp866);
}

std::string ErrorBarText(int line_index, ErrorCode code) {
  return " " + std::to_string(line_index + 1) + " : " + to_cp866("ОШИБКА ") +
         std::to_string(ErrorNumber(code)) + " : " + ErrorText(code);
}

}  // namespace parta::geometry
