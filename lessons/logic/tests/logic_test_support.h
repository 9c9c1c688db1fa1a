// Running the trainer headless over test pictures whose every pixel tells
// where in which file it comes from, and reading its screen.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "logic.h"
#include "parta/testing/graphics_screen.h"
#include "parta/testing/host_files.h"

namespace parta::logic::testing {

using parta::testing::ReadSnapshot;
using parta::testing::Screen;
using parta::testing::ShowsText;
using parta::testing::TempDir;

enum class File { P1, P2 };

// A colour that looks random and differs between the files, so that a piece
// cut from the wrong place or file does not match.
inline int PatternColor(File file, int x, int y) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x9E3779B1u ^
                    static_cast<std::uint32_t>(y) * 0x85EBCA77u ^
                    (file == File::P1 ? 0u : 0xC2B2AE3Du);
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return static_cast<int>(h & 3);
}

// Byte and shift of pixel (x, y) in a picture file.
inline std::size_t ByteOf(int x, int y) {
  return static_cast<std::size_t>(y % 2) * 8192 + static_cast<std::size_t>(y / 2) * 80 +
         static_cast<std::size_t>(x / 4);
}
inline int ShiftOf(int x) { return 6 - 2 * (x % 4); }

// The 16384 bytes of a picture whose pixel (x, y) has colour(x, y).
inline std::string PictureBytes(const std::function<int(int, int)>& color) {
  std::string bytes(16384, '\0');
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      bytes[ByteOf(x, y)] = static_cast<char>(bytes[ByteOf(x, y)] | color(x, y) << ShiftOf(x));
  return bytes;
}

inline std::string PatternBytes(File file) {
  return PictureBytes([file](int x, int y) { return PatternColor(file, x, y); });
}

inline void WritePatternPictures(const std::filesystem::path& dir) {
  parta::testing::write_file(dir / "P1.PIC", PatternBytes(File::P1));
  parta::testing::write_file(dir / "P2.PIC", PatternBytes(File::P2));
}

inline RunResult RunLesson(const std::filesystem::path& dir, const std::string& keys) {
  return parta::testing::RunProgram(program(), dir, keys);
}

// The screen when the keys have run out, over the test pictures.
inline Screen ScreenAfter(const std::string& keys) {
  TempDir dir;
  WritePatternPictures(dir.path());
  RunLesson(dir.path(), keys + " snap:end");
  return ReadSnapshot(dir.path() / "end.pgm");
}

// A truth table cell: its text's bar, from the row above the letter.
inline bool InTableCell(int x, int y) {
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col)
      if (x >= 216 + 32 * col && x < 224 + 32 * col && y >= 65 + 24 * row && y <= 73 + 24 * row)
        return true;
  return false;
}

// Whether the w x h rectangle at (x, y) shows the test picture's piece at
// (px, py), apart from the pixels `skip` names.
inline ::testing::AssertionResult ShowsPiece(
    const Screen& s, File file, int px, int py, int w, int h, int x, int y,
    const std::function<bool(int, int)>& skip = [](int, int) { return false; }) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      if (!skip(x + i, y + j) && s.at(x + i, y + j) != PatternColor(file, px + i, py + j))
        return ::testing::AssertionFailure()
               << "screen (" << x + i << ", " << y + j << ") is not picture (" << px + i << ", "
               << py + j << ")";
  return ::testing::AssertionSuccess();
}

// Menu texts: T, a, C, m, e, B and o are Latin letters.
inline const std::string kMenuTexts[3] = {
    " Ta\xA1\xAB\xA8\xE6"
    "a ",
    "  Cme\xAD"
    "a  ",
    "  B\xEB\xE5o\xA4  "};

inline ::testing::AssertionResult MenuSelects(const Screen& s, int item) {
  for (int i = 0; i < 3; ++i)
    if (auto r = ShowsText(s, 80 * i + 10, 190, Cp866View::FromBytes(kMenuTexts[i]), 0,
                           i == item ? 2 : 1);
        !r)
      return r << " (item " << i << ")";
  return ::testing::AssertionSuccess();
}

// The table rows in colour 1, except `highlighted` in colour 2.
inline ::testing::AssertionResult ShowsTable(const Screen& s, const char* const rows[4],
                                             int highlighted = -1) {
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col) {
      const std::string text(1, rows[row][2 * col]);
      if (auto r = ShowsText(s, 216 + 32 * col, 66 + 24 * row, Cp866View::FromBytes(text),
                             row == highlighted ? 2 : 1, 0);
          !r)
        return r << " (row " << row << ", column " << col << ")";
    }
  return ::testing::AssertionSuccess();
}

}  // namespace parta::logic::testing
