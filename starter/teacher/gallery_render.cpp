/*
 * Turns the bytes of a pupil's file into something to look at. Painter pictures and construction
 * programs run inside a headless session, whose last frame is rendered and stretched to the
 * window's shape; card files are copied into a work folder, exported as CSV there and parsed into
 * rows. The session bodies are lambdas that report through captured locals, read once the run has
 * returned. Failure is told in the result: an empty optional, a note or an error text.
 */
#include "gallery_render.h"

#include <unistd.h>

#include <memory>

#include "card_csv.h"
#include "card_tools.h"
#include "csv_text.h"
#include "drawing_window.h"
#include "layout.h"
#include "parta/cp866.h"
#include "parta/geometry/interpreter.h"
#include "parta/geometry/message_bar.h"
#include "parta/geometry/program_file.h"
#include "parta/graph.h"
#include "parta/session.h"
#include "picture_file.h"
#include "platform_random.h"
#include "pupil_files.h"

namespace parta::starter {
namespace {

namespace fs = std::filesystem;

// Both callers pass empty keys, so a program that asks for one runs out of script; geometry_view
// recognises this by the exit code.
RunResult run_headless(const ProgramInfo& program, const fs::path& work, const std::string& keys) {
  fs::create_directories(work);
  Settings settings = Settings::headless(work, keys);
  settings.seed = 1;  // "#" draws the same numbers each time
  Session session(std::move(settings), std::make_unique<HeadlessHost>());
  return session.run(program);
}

void write_bytes(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (f == nullptr) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// The rectangle must lie within p: nothing is clipped or checked here.
Picture crop(const Picture& p, int x, int y, int w, int h) {
  Picture out{w, h, {}};
  out.rgb.reserve(static_cast<std::size_t>(w * h));
  for (int row = y; row < y + h; ++row)
    for (int col = x; col < x + w; ++col)
      out.rgb.push_back(p.rgb[static_cast<std::size_t>(row * p.width + col)]);
  return out;
}

}  // namespace

Picture at_window_aspect(const Picture& p) {
  // The 640 x 400 screen fills a 4:3 window: each row is 6/5 as tall as a
  // column is wide, so every fifth row shows twice (nearest neighbour keeps
  // the pixels sharp).
  const int h = (p.height * 6 + 2) / 5;
  // Adding 2 before the division by 5 rounds to the nearest row: 400 gives 480, and the painter's
  // 374 gives 449 (2246 / 5).
  Picture out{p.width, h, {}};
  out.rgb.reserve(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(h));
  for (int row = 0; row < h; ++row) {
    // Maps a row back to its source row, rounding down. From 400 to 480, rows 0 to 5 take source
    // rows 0, 0, 1, 2, 3, 4, and row 6 takes 5.
    const auto from = p.rgb.begin() + static_cast<long>(row * p.height / h) * p.width;
    out.rgb.insert(out.rgb.end(), from, from + p.width);
  }
  return out;
}

namespace {

std::string trimmed_right(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

Picture painter_area(const Picture& screen) {
  using namespace painter;
  // The area's bounds are in 320 x 200 coordinates and inclusive, hence the + 1; doubling gives
  // pixels of the 640 x 400 screen.
  return crop(screen, 2 * kAreaLeft, 2 * kAreaTop, 2 * (kAreaRight - kAreaLeft + 1),
              2 * (kAreaBottom - kAreaTop + 1));
}

std::optional<Picture> painter_picture(const std::vector<std::uint8_t>& gre, const fs::path& work) {
  // Set at the very end of the body, so a refused file is told apart from a session that merely
  // ended.
  bool drawn = false;
  const ProgramInfo info{"gallery", "Gallery", [&] {
                           graph::InitGraph(graph::CGA, graph::CGAC1);
                           std::vector<std::uint8_t> picture(painter::PictureSize());
                           // placeholder
                           if (gre.size() < picture.size()) return;
                           std::copy(gre.begin(), gre.begin() + static_cast<long>(picture.size()),
                                     picture.begin());
                           if (!painter::FitsDrawingArea(picture)) return;
                           painter::PutPicture(picture);
                           drawn = true;
                         }};
  // The process id keeps worker processes that run at once out of each other's folder.
  const fs::path own =
      work.empty() ? fs::temp_directory_path() / ("parta-gallery-" + std::to_string(::getpid()))
                   : work;
  const RunResult r = run_headless(info, own, "");
  std::error_code ec;
  // A folder given by the caller stays. A failed removal goes to ec and does not cost the picture.
  if (work.empty()) fs::remove_all(own, ec);
  if (!drawn || !r.frame.graphics) return std::nullopt;
  return at_window_aspect(painter_area(render(r.frame, true)));
}

GeometryView geometry_view(const std::vector<std::uint8_t>& psn, const fs::path& work) {
  GeometryView view;
  const std::vector<std::string> lines = geometry::ParseProgramFile(
      std::string_view(reinterpret_cast<const char*>(psn.data()), psn.size()), 0);
  // Filled before anything can go wrong, so the early returns below hand back the program's text
  // with their note.
  for (const std::string& l : lines) view.text.push_back(to_utf8(Cp866View::FromBytes(l)));
  // "@" asks the pupil for a point: such a run waits for keys.
  for (const std::string& l : lines)
    if (l.find('@') != std::string::npos) {
      // One "@" in any line decides, even in a line the run might not reach; nothing is run then.
      view.note = "Программа ждёт точку, указанную клавишами (@).";
      return view;
    }
  // The workbench's continuous run, up to "стоп", an error or the last line
  // (the workbench itself would go on over empty lines until a key).
  std::string error;
  const ProgramInfo info{"gallery", "Gallery", [&] {
                           graph::InitGraph(graph::CGA, graph::CGAHi);
                           geometry::DrawingWindow window;
                           geometry::Interpreter interpreter(window, geometry::PlatformRandom());
                           interpreter.StartRun();
                           for (std::size_t i = 0; i < lines.size(); ++i) {
                             // Lines run in order on one interpreter, so what a line sets up is
                             // there for the next. The index passed on with an error counts from
                             // 0.
                             const auto r = interpreter.Execute(Cp866View::FromBytes(lines[i]));
                             if (r.error != geometry::ErrorCode::None) {
                               const int index = static_cast<int>(i);
                               window.ShowError(index, r.error);
                               // Kept as text outside the session, since window is gone when the
                               // body returns.
                               error = to_utf8(geometry::ErrorBarText(index, r.error));
                               return;
                             }
                             if (r.stop) return;
                           }
                         }};
  const RunResult r = run_headless(info, work, "");
  // The keys were empty, so the first wait for one ends the run with this code. Whatever was drawn
  // by then is not shown.
  if (r.exit_code == kExitScriptExhausted) {
    view.note = "Программа ждёт нажатия клавиши.";
    return view;
  }
  // After an error the drawing up to that line is still shown, together with the text and the
  // error as note.
  if (r.frame.graphics) view.drawing = at_window_aspect(render(r.frame, true));
  view.note = trimmed_right(error);
  if (error.empty()) view.text.clear();  // the drawing says it all
  return view;
}

CardTable card_table(const std::string& program, const std::vector<std::vector<std::uint8_t>>& set,
                     const fs::path& work) {
  CardTable table;
  const cardfile::CardDescription* card = cardfile::tools::FindCard(program);
  const std::vector<std::string> names = card_file_set(program);
  // names and set are paired by index below, so their sizes must agree.
  if (card == nullptr || names.size() != set.size()) {
    table.error = "Это не файлы картотеки.";
    return table;
  }
  fs::create_directories(work);
  // The file names come from card_file_set, not from the pupil's folder, whatever case or spelling
  // was used there.
  for (std::size_t i = 0; i < names.size(); ++i) write_bytes(work / names[i], set[i]);
  cardfile::tools::CsvOutcome out;
  const bool finished =
      cardfile::tools::RunInDirectory(work, [&] { out = cardfile::tools::ExportCsv(*card); });
  // finished is needed as well: without it, an export that broke off would leave out empty and
  // look like a success. Reported damage is no obstacle here, unlike in card_set_csv; the rows
  // that were exported are shown.
  if (!finished || !out.cannot_run.empty()) {
    table.error = "Картотека повреждена: её не прочитать.";
    return table;
  }
  const cardfile::tools::CsvText csv = cardfile::tools::ParseCsv(out.csv);
  for (const auto& row : csv.rows) table.rows.push_back(row.fields);
  return table;
}

}  // namespace parta::starter
