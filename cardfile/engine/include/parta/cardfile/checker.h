// Checks a data file and its index files against each other and against the
// invariants of their layout, reading them through the program's drives (it
// needs a running machine). It never stops the program: every fault found
// becomes one line of text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "parta/cardfile/engine.h"

namespace parta::cardfile {

struct IndexToCheck {
  std::string file;  // DOS name
  std::uint8_t key_length = 0;
  bool duplicates = false;
  KeyFunction key_of;  // optional: also compare each entry's key with its record's
};

struct CheckReport {
  bool all_opened = true;                        // false when a file could not be opened
  std::vector<std::string> problems;             // one line each, UTF-8
  std::vector<std::string> summary;              // what was found, one line per file
  std::vector<std::string> files_with_problems;  // the files the problems are about
  bool ok() const { return all_opened && problems.empty(); }
  bool ProblemsIn(std::string_view file) const;
};

// An empty data_file checks the indexes alone.
CheckReport CheckFiles(std::string_view data_file, std::uint16_t record_size,
                       const std::vector<IndexToCheck>& indexes);

}  // namespace parta::cardfile
