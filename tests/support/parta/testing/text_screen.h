// Reads the text screen a program left: cells by column and row counted
// from 1, as the programs give their positions, and texts in UTF-8.
#pragma once

#include <string>

#include "parta/cp866.h"
#include "parta/frame.h"

namespace parta::testing {

inline const Cell& at(const Frame& f, int col, int row) { return f.cell(col - 1, row - 1); }

// n characters from (col, row), UTF-8.
inline std::string text_at(const Frame& f, int col, int row, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(at(f, col + i, row).ch);
  return to_utf8(s);
}

// The whole row (from 1), as many characters as the mode has columns, CP866.
inline std::string row_cp866(const Frame& f, int row) {
  std::string s;
  for (int col = 0; col < f.text_cols; ++col) s += static_cast<char>(f.cell(col, row - 1).ch);
  return s;
}

// The attribute of every cell of n from (col, row) is attr.
inline bool all_attr(const Frame& f, int col, int row, int n, std::uint8_t attr) {
  for (int i = 0; i < n; ++i)
    if (at(f, col + i, row).attr != attr) return false;
  return true;
}

}  // namespace parta::testing
