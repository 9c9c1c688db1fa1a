// What the gallery shows of a pupil's file, drawn by the suite's own code
// in a headless session: a picture of the painter, a construction program
// after a run of the workbench, a card file as a table.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "parta/frame.h"

namespace parta::starter {

// Pictures are shown as the window shows the screen: 4:3, a circle round.
// The picture (of the 640 x 400 screen or a part of it) made 6/5 as tall.
Picture at_window_aspect(const Picture& screen_part);

// The painter's drawing area as the window shows the picture file (552 x 449:
// on screen 552 x 374, the 320 x 200 mode doubled), or nothing for a file the
// painter would not read.
// The painter's session runs in work (a folder of the caller's, kept), or in a
// folder made and removed for the call.
std::optional<Picture> painter_picture(const std::vector<std::uint8_t>& gre,
                                       const std::filesystem::path& work = {});
// The same part of a painter's screen.
Picture painter_area(const Picture& screen);

struct GeometryView {
  std::optional<Picture> drawing;  // the drawing window after the run
  std::vector<std::string> text;   // without a drawing: the program's lines (UTF-8)
  std::string note;                // why there is no drawing: the error line, a key wait
                                   // (Russian, UTF-8)
};
// Runs the program (a .PSN file's bytes) as the workbench's continuous run
// does, in work (a folder of the caller's; what a run leaves there does not
// change the next).
GeometryView geometry_view(const std::vector<std::uint8_t>& psn, const std::filesystem::path& work);

struct CardTable {
  std::vector<std::vector<std::string>> rows;  // the field names first (UTF-8)
  std::string error;                           // Russian, UTF-8
};
// The records of a card file set (its three files' bytes, in card_file_set's
// order), read from a copy in work: the pupil's files are never opened for
// writing.
CardTable card_table(const std::string& program, const std::vector<std::vector<std::uint8_t>>& set,
                     const std::filesystem::path& work);

}  // namespace parta::starter
