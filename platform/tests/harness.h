// What the platform's tests share: running a body (parta/testing/run_program.h),
// the text of a screen row.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "parta/session.h"
#include "parta/testing/host_files.h"
#include "parta/testing/run_program.h"

namespace parta::testing {

// The characters of one screen row (CP866), as many as the mode has columns.
inline std::string row_text(const Frame& f, int row) {
  std::string s;
  for (int col = 0; col < f.text_cols; ++col) s += static_cast<char>(f.cell(col, row).ch);
  return s;
}

}  // namespace parta::testing
