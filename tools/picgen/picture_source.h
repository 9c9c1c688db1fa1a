// The source of the lesson pictures (data/logic_pictures.txt): a small
// drawing language, one command a line, words separated by blanks, `#` to the
// end of the line is a comment, texts in double quotes (UTF-8; \" and \\).
//
//   picture NAME            starts a picture file: 320 x 200, all colour 0
//   piece X Y W H           later drawing counts from (X, Y) and stays inside
//                           the W x H rectangle; X and W are multiples of 4
//   color C                 0 ... 3: lines, outlines, texts and fills
//   line X1 Y1 X2 Y2 ...    a line through two or more points
//   rect X1 Y1 X2 Y2        an outline
//   bar X1 Y1 X2 Y2         a filled rectangle
//   circle X Y R            an outline, as round as the screen shows it
//   fill X Y BORDER         flood fill from (X, Y) up to the colour BORDER
//   pixel X Y
//   text X Y "TEXT"         8 x 8 characters, top left at (X, Y)
//
// Circuit parts, drawn over a horizontal wire through (X, Y), whose gap they
// clear themselves:
//   battery X Y             a cell, its longer (+) plate on the left
//   switch X Y open|closed  a lever switch from X to X + 16
//   button X Y pressed|released
//                           a push button from X to X + 16 whose bridge
//                           closes the circuit until it is pressed
//   lamp X Y R on|off       a lamp of radius R centred on (X, Y); lit, it glows
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace parta::picgen {

struct Command {
  int line = 0;  // in the source, for messages
  std::string name;
  std::vector<int> numbers;
  std::string word;  // open, closed, pressed, released, on, off
  std::string text;  // CP866
};

struct PictureSource {
  std::string file;  // NAME, as given
  std::vector<Command> commands;
};

struct ParseResult {
  std::vector<PictureSource> pictures;
  std::vector<std::string> errors;  // "line N: what is wrong"
};

ParseResult parse_pictures(std::string_view source);

}  // namespace parta::picgen
