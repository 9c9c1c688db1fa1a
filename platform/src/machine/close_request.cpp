/*
 * Decides whether the program ends when the host asks to close its window. The program's handler
 * is asked first and may end the run, go on, or leave the choice to a question drawn over the
 * current frame. Ending is done by throwing ProgramExit, so a normal return means that the program
 * continues. A flag on the machine marks an answer in progress, and a second request during it
 * ends the run at once.
 */
#include "machine/close_request.h"

#include <algorithm>
#include <string>
#include <vector>

#include "graph/graph_canvas.h"
#include "graph/raster.h"
#include "parta/close_request.h"
#include "parta/cp866.h"

namespace parta {
namespace {

// The question, CP866; the box is drawn over whatever the program shows and
// taken away again when the pupil goes back.
const std::vector<Cp866Text>& question_lines() {
  // The drawing code takes the width from the first line and indexes the others with it, so all
  // lines must have equal length.
  static const std::vector<Cp866Text> lines = {
      " Закрыть окно?                         "_cp,
      " Несохранённая работа пропадёт.        "_cp,
      " Enter - закрыть,  Esc - вернуться     "_cp,
  };
  return lines;
}

void draw_question_text_mode(Frame& f) {
  const auto& lines = question_lines();
  const int width = static_cast<int>(lines[0].size());
  const int left = (f.text_cols - width) / 2, top = 10;
  for (std::size_t i = 0; i < lines.size(); ++i)
    for (int c = 0; c < width && left + c < f.text_cols; ++c)
      f.cell(std::max(0, left + c), top + static_cast<int>(i)) =
          Cell{static_cast<std::uint8_t>(lines[i][static_cast<std::size_t>(c)]), 0x4F};
}

void draw_question_graphics(Frame& f) {
  const auto& lines = question_lines();
  const int width = static_cast<int>(lines[0].size()) * 8;
  // In a frame 320 wide, 39 characters of 8 pixels take 312, so left is 4 and the box runs from x
  // 1 to 318.
  const int left = std::max(0, (f.width - width) / 2), top = f.height / 2 - 16;
  const auto color = static_cast<std::uint8_t>(graph_impl::mode_of(f).max_color());
  raster::Canvas canvas(f.pixels.data(), f.width, f.height);
  const int x1 = std::max(0, left - 3), x2 = std::min(f.width - 1, left + width + 2);
  const int y1 = std::max(0, top - 4), y2 = std::min(f.height - 1, top + 27);
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) f.pixels[static_cast<std::size_t>(y * f.width + x)] = 0;
  for (std::size_t i = 0; i < lines.size(); ++i)
    raster::draw_text(canvas, left, top + 8 * static_cast<int>(i), lines[i].bytes(), color);
  raster::draw_rectangle(canvas, x1 + 1, y1 + 1, x2 - 1, y2 - 1, color);
}

// Shows the question and waits for Enter (close) or Esc (go back); a second
// close request, or a window that is gone, closes.
bool pupil_wants_to_close(Machine& m) {
  Host& host = m.session.host();
  const Frame saved = m.frame;
  if (m.frame.graphics)
    draw_question_graphics(m.frame);
  else
    draw_question_text_mode(m.frame);
  m.touched();
  bool close = true;
  for (;;) {
    host.present(m.frame);
    // Reads from the host directly, so the answer uses up no key of the script or of the program's
    // live queue.
    const auto key = host.wait_key(m.frame);
    if (!key) break;  // closed again, or gone
    if (key->code == 13) break;
    if (key->code == 27) {
      close = false;
      break;
    }
  }
  const std::uint64_t version = m.frame.version;
  m.frame = saved;
  // The saved frame carries its old version number; going one past the question's makes the
  // restored picture count as new.
  m.frame.version = version + 1;
  host.present(m.frame);
  return close;
}

}  // namespace

bool check_close(Machine& m) {
  Host& host = m.session.host();
  if (host.closed()) throw ProgramExit{kExitWindowClosed};
  if (!host.take_close_request()) return false;
  if (m.answering_close) throw ProgramExit{kExitWindowClosed};
  // Set before the handler runs, because the handler may itself poll or read keys and so come back
  // here.
  m.answering_close = true;
  // Without a handler a close request ends the program unasked.
  const CloseAction action = m.close_handler ? m.close_handler() : CloseAction::End;
  const bool close = action == CloseAction::End || pupil_wants_to_close(m);
  m.answering_close = false;
  if (close) throw ProgramExit{kExitWindowClosed};
  return true;
}

void SetCloseHandler(std::function<CloseAction()> handler) {
  current_machine().close_handler = std::move(handler);
}

}  // namespace parta
