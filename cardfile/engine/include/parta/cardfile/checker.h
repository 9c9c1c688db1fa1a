// Checks a data file and its index files against each other and against the
// invariants of their layout, reading them through the program's drives (it
// needs a running machine). It never stops the program: every fault found
// becomes one line of text.
//
// Memory stays bounded whatever the files hold: one bit per slot for the free
// chain and the live records, the entries of each index tree (each page is
// entered once, so at most 56 a page of its file), and at most kProblemsShownPerKind lines for
// each kind of problem in each file, with one more line counting the rest.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "parta/cardfile/engine.h"

namespace parta::cardfile {

struct IndexToCheck {
  IndexSpec index;
  KeyFunction key_of;  // optional: also compare each entry's key with its record's
};

constexpr int kProblemsShownPerKind = 20;

struct CheckReport {
  bool all_opened = true;             // false when a file could not be opened
  std::vector<std::string> problems;  // one line each, UTF-8; the rest counted per kind
  std::vector<std::string> summary;   // what was found, one line per file
  std::int64_t problem_count = 0;     // every problem found, shown or not
  std::vector<std::string> files_with_problems;
  // Files the engine would not open: no header, another slot size, more
  // slots than record numbers.
  std::vector<std::string> unusable_files;
  // Files with a partial slot at the end: the engine's OpenFile stops on it,
  // the start repair cuts it off (only an append cut short leaves one).
  std::vector<std::string> cut_files;
  bool ok() const { return all_opened && problem_count == 0; }
  bool ProblemsIn(std::string_view file) const;
};

// An empty data_file checks the indexes alone.
[[nodiscard]] CheckReport CheckFiles(std::string_view data_file, std::uint16_t record_size,
                                     const std::vector<IndexToCheck>& indexes);

}  // namespace parta::cardfile
