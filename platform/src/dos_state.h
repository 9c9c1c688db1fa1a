// Drive, directory, file and printer state of one machine (dos.cpp, printer.cpp).
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "parta/session.h"

namespace parta {

struct DosState {
  std::map<char, std::filesystem::path> drives;  // upper-case letter -> host root
  char drive = 'C';                               // current drive
  std::map<char, std::string> cwd;                // per drive, "\" or "\LESSONS\X"
  int open_files = 0;
};

// From the session's settings: drive map, current drive, root directories.
void init_dos(DosState& dos, const Settings& settings);
// "C:\LESSONS" and the host directory it maps to.
std::string dos_current_dir(const DosState& dos);
std::filesystem::path dos_current_host_dir(const DosState& dos);

struct PrinterJob;  // printer.cpp

struct PrinterState {
  std::unique_ptr<PrinterJob, void (*)(PrinterJob*)> job{nullptr, nullptr};
};

// Ends the printer job of a run (the job's file is complete afterwards).
void finish_printer(PrinterState& printer);

}  // namespace parta
