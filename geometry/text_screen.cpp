/*
 * Places text through the crt calls, whose current colours all of these helpers share. WriteAt
 * goes through crt::Write, while PutCells builds character and attribute pairs and copies them as
 * a block.
 */
#include "text_screen.h"

#include <vector>

#include "parta/crt.h"

namespace parta::geometry {

void SetColours(int text, int background) {
  crt::TextColor(text);
  crt::TextBackground(background);
}

void WriteAt(int column, int row, Cp866View text) {
  crt::GotoXY(column, row);
  crt::Write(text);
}

void ClearRow(int row) {
  crt::GotoXY(1, row);
  crt::ClrEol();
}

void PutCells(int column, int row, std::string_view bytes) {
  if (bytes.empty()) return;
  std::vector<char> cells;
  cells.reserve(2 * bytes.size());
  const char attr = static_cast<char>(crt::TextAttr());
  for (char c : bytes) {
    cells.push_back(c);
    cells.push_back(attr);
  }
  // The last column is inclusive: 3 bytes from column 5 end at 7.
  const int last = column + static_cast<int>(bytes.size()) - 1;
  crt::PutTextBlock(column, row, last, row, cells.data());
}

}  // namespace parta::geometry
