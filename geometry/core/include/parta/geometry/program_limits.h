// The size of a construction program, for the editor, the files and the runs.
#pragma once

namespace parta::geometry {

constexpr int kMaxLines = 255;
constexpr int kMaxLineLength = 60;

}  // namespace parta::geometry
