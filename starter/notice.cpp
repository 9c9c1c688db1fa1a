#include "notice.h"

#include "parta/cp866.h"
#include "parta/crt.h"
#include "parta/keys.h"
#include "parta/ui/text_box.h"

namespace parta::starter {
namespace {

constexpr ui::Box kNoticeBox{14, 9, 67, 16, ui::kWhite, ui::kRed};
constexpr std::size_t kUsualLines = 5;  // what kNoticeBox holds
constexpr std::size_t kMostLines = 13;  // a box from row 1

void notice_main(std::vector<Cp866Text> lines) {
  if (lines.size() > kMostLines) lines.resize(kMostLines);
  // Longer notices (a whole path over several lines) grow the box upwards.
  ui::Box box = kNoticeBox;
  if (lines.size() > kUsualLines) box.top -= static_cast<int>(lines.size() - kUsualLines);
  crt::SetCursorShape(0, 0);
  ui::SetColors(ui::kWhite, ui::kBlack);
  crt::ClrScr();
  ui::DrawBox(box);
  int y = 2;
  for (const Cp866Text& line : lines) {
    crt::GotoXY(3, y++);
    crt::Write(line);
  }
  crt::GotoXY(3, box.bottom - box.top);
  crt::Write("Нажмите любую клавишу"_cp);
  ReadWholeKey();
}

}  // namespace

RunResult show_notice(Session& session, std::vector<Cp866Text> lines) {
  // The captured reference stays valid because lines lives until run has returned.
  const ProgramInfo info{"notice", "Парта", [&lines] { notice_main(lines); }};
  return session.run(info, StartPlace{'C', "\\"});
}

}  // namespace parta::starter
