// The work of cardcsv, inside a running machine on the program's files in its
// current directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "parta/cardfile/card.h"

namespace parta::cardfile::tools {

struct CsvOutcome {
  std::string cannot_run;            // why nothing was done (UTF-8); empty when it ran
  bool in_use = false;               // nothing was done: another program has the files
  std::vector<std::string> notes;    // repairs made to the files before, UTF-8
  std::vector<std::string> damage;   // export: what a repair would change, UTF-8
  std::vector<std::string> refused;  // "line N: why", UTF-8
  int added = 0;
  std::string csv;  // what an export wrote
};

// Every live record of the data file (status 0), in the order of the first
// key (records of one key by record number), under a header row of the field
// names. It reads under shared locks and never writes: what a repair would
// change goes to `damage`, the repair is left to the program or cardcheck.
CsvOutcome ExportCsv(const CardDescription& card);

// Adds the rows of text (a header row naming the fields, in any order; a field
// it leaves out is empty) each as the add command adds a record: a refused row
// stores nothing. Text that is not CSV, or a header row that names no field,
// stores nothing at all. The files are made when there is no data file, and
// repaired first as the program does at start.
CsvOutcome ImportCsv(const CardDescription& card, std::string_view text);

}  // namespace parta::cardfile::tools
