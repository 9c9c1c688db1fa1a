// Program files "<name>.PSN": CP866 text, lines ended by CR LF.
//
//   line 1        the number of program lines n, decimal, 0 - 255, no blanks
//   lines 2..n+1  the program lines as typed, at most 60 characters each
//
// Reading is tolerant, since the files come from outside: only the first 3
// characters of line 1 count, and a text there that is no number of 0 or more
// (blanks around the digits allowed) counts as 0; lines may also end with LF or CR alone, the last
// line end may be missing, and a Ctrl+Z (the old end-of-file mark) ends the file. A program line
// keeps its first 60 characters, every byte as it is. A file with fewer lines than its count gives
// empty lines for the missing ones.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace parta::geometry {

// Reads a file in pieces, so that a huge file is not held whole: the loader
// feeds what it reads until done().
class ProgramFileReader {
 public:
  // `existing`: how many lines the program already has; the file's lines are
  // appended up to the limit of 255 in all.
  explicit ProgramFileReader(std::size_t existing);

  void Feed(std::string_view bytes);
  bool done() const { return done_; }
  // The lines to append, missing ones given as empty lines.
  std::vector<std::string> Finish();

 private:
  void EndLine();

  std::size_t room_;
  std::size_t wanted_ = 0;
  bool counted_ = false;  // line 1 has been read
  bool after_cr_ = false;
  bool done_ = false;
  std::string current_;
  std::vector<std::string> lines_;
};

// The whole file at once.
std::vector<std::string> ParseProgramFile(std::string_view bytes, std::size_t existing);

// The bytes of the file for these lines.
std::string FormatProgramFile(const std::vector<std::string>& lines);

}  // namespace parta::geometry
