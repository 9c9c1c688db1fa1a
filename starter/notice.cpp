#include "notice.h"

#include "boxes.h"
#include "parta/cp866.h"
#include "parta/crt.h"

namespace parta::starter {
namespace {

constexpr menu::Box kNoticeBox{14, 9, 67, 16, menu::kWhite, menu::kRed};

// What the next run of the notice shows; a ProgramMain takes no arguments.
std::vector<std::string>& pending_lines() {
  static std::vector<std::string> lines;
  return lines;
}

void notice_main() {
  const std::vector<std::string> lines = std::move(pending_lines());
  pending_lines().clear();
  crt::SetCursorShape(0, 0);
  menu::set_colors(menu::kWhite, menu::kBlack);
  crt::ClrScr();
  menu::draw_box(kNoticeBox);
  int y = 2;
  for (const std::string& line : lines) {
    crt::GotoXY(3, y++);
    crt::Write(line);
  }
  crt::GotoXY(3, kNoticeBox.bottom - kNoticeBox.top);
  crt::Write("Нажмите любую клавишу"_cp);
  menu::wait_any_key();
}

}  // namespace

RunResult show_notice(Session& session, std::vector<std::string> lines) {
  static const ProgramInfo info{"notice", "Парта", &notice_main};
  pending_lines() = std::move(lines);
  return session.run(info);
}

}  // namespace parta::starter
