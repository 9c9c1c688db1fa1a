// Reads the text screen a program left: cells by column and row counted
// from 1, as the programs give their positions, and texts in UTF-8.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "parta/cp866.h"
#include "parta/frame.h"

namespace parta::testing {

inline const Cell& at(const Frame& f, int col, int row) { return f.cell(col - 1, row - 1); }

// n characters from (col, row), UTF-8.
inline std::string text_at(const Frame& f, int col, int row, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(at(f, col + i, row).ch);
  return to_utf8(Cp866View::FromBytes(s));
}

// The whole row (from 1), as many characters as the mode has columns, CP866.
inline std::string row_cp866(const Frame& f, int row) {
  std::string s;
  for (int col = 0; col < f.text_cols; ++col) s += static_cast<char>(f.cell(col, row - 1).ch);
  return s;
}

// A text-mode snapshot taken with snap:NAME in dir (NAME.txt, NAME.attr),
// read back into a frame of 80 columns.
inline Frame ReadTextSnapshot(const std::filesystem::path& dir, const std::string& name) {
  Frame f;
  std::ifstream text(dir / (name + ".txt"), std::ios::binary);
  std::ifstream attrs(dir / (name + ".attr"), std::ios::binary);
  EXPECT_TRUE(text && attrs) << "no snapshot " << name;
  std::string line, hex;
  for (int row = 0; row < kTextRows && std::getline(text, line) && std::getline(attrs, hex);
       ++row) {
    const std::string cells = to_cp866(line).bytes();
    for (int col = 0; col < f.text_cols && col < static_cast<int>(cells.size()); ++col) {
      f.cell(col, row).ch = static_cast<std::uint8_t>(cells[static_cast<std::size_t>(col)]);
      f.cell(col, row).attr = static_cast<std::uint8_t>(
          std::stoi(hex.substr(static_cast<std::size_t>(col) * 2, 2), nullptr, 16));
    }
  }
  return f;
}

}  // namespace parta::testing
