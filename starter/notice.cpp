/*
 * Draws a boxed message as a small program of its own, waits for a key, and hands the run's result
 * back to the caller.
 */
#include "notice.h"

#include "parta/cp866.h"
#include "parta/crt.h"
#include "parta/keys.h"
#include "parta/ui/text_box.h"

namespace parta::starter {
namespace {

constexpr ui::Box kNoticeBox{14, 9, 67, 16, ui::kWhite, ui::kRed};

void notice_main(const std::vector<Cp866Text>& lines) {
  crt::SetCursorShape(0, 0);
  ui::SetColors(ui::kWhite, ui::kBlack);
  crt::ClrScr();
  ui::DrawBox(kNoticeBox);
  int y = 2;
  for (const Cp866Text& line : lines) {
    crt::GotoXY(3, y++);
    crt::Write(line);
  }
  // The prompt sits on row 16 - 9 = 7 and messages start on row 2, so five lines fit above it.
  crt::GotoXY(3, kNoticeBox.bottom - kNoticeBox.top);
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
