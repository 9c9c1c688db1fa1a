#include "notice.h"

#include "boxes.h"
#include "parta/cp866.h"
#include "parta/crt.h"

namespace parta::starter {
namespace {

constexpr menu::Box kNoticeBox{14, 9, 67, 16, menu::kWhite, menu::kRed};

void notice_main(const std::vector<Cp866Text>& lines) {
  crt::SetCursorShape(0, 0);
  menu::set_colors(menu::kWhite, menu::kBlack);
  crt::ClrScr();
  menu::draw_box(kNoticeBox);
  int y = 2;
  for (const Cp866Text& line : lines) {
    crt::GotoXY(3, y++);
    crt::Write(line);
  }
  crt::GotoXY(3, kNoticeBox.bottom - kNoticeBox.top);
  crt::Write("Нажмите любую клавишу"_cp);
  menu::wait_any_key();
}

}  // namespace

RunResult show_notice(Session& session, std::vector<Cp866Text> lines) {
  const ProgramInfo info{"notice", "Парта", [&lines] { notice_main(lines); }};
  return session.run(info, StartPlace{'C', "\\"});
}

}  // namespace parta::starter
