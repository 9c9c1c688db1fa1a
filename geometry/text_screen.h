// Small helpers for the text screens of the workbench: colours by name and
// texts at fixed places.
#pragma once

#include <string_view>

#include "parta/cp866.h"

namespace parta::geometry {

constexpr int kBlack = 0;
constexpr int kBlue = 1;
constexpr int kGreen = 2;
constexpr int kRed = 4;

void SetColours(int text, int background);
// At column and row counted from 1, in the current colours.
void WriteAt(int column, int row, Cp866View text);
// The whole row in the current background.
void ClearRow(int row);
// Writes the bytes into the cells from column, row (from 1) as they are, with
// no control codes acted on, in the current colours.
void PutCells(int column, int row, std::string_view bytes);

}  // namespace parta::geometry
