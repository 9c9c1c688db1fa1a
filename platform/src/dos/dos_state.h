// Drive, directory, file and printer state of one machine (dos.cpp,
// dos_file.cpp, printer.cpp).
#pragma once

#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "parta/session.h"

namespace parta {

// The files a machine has open and its disk buffers (dos_file.cpp,
// dos_buffers.h). When the last owner lets go, every file still open is
// closed: a run's files and buffers end with its machine.
struct OpenFileTable;
int open_file_count(const OpenFileTable* table);

struct DosState {
  std::map<char, std::filesystem::path> drives;  // upper-case letter -> host root
  char drive = 'C';                              // current drive
  // Per drive, "\" or "\LESSONS\X": CP866, names spelt as on disk.
  std::map<char, std::string> cwd;
  std::shared_ptr<OpenFileTable> files;  // made by the first open
  int open_files() const { return open_file_count(files.get()); }
  std::time_t started = 0;                     // the run's start, host time
  std::set<std::filesystem::path> swept_dirs;  // cleared of staging leftovers this run
};

// From the session's settings: drive map, current drive, start directories
// (settings.cwd is CP866; a directory that cannot be found leaves the root);
// a run's start place, when given, names the current drive and its directory.
void init_dos(DosState& dos, const Settings& settings, const std::optional<StartPlace>& place);
// "C:\LESSONS" and the host directory it maps to (empty when the drive is not mapped).
std::string dos_current_dir(const DosState& dos);
std::filesystem::path dos_current_host_dir(const DosState& dos);
// Removes the staging leftovers of dead writers in the current directory
// (dos_file.cpp); Create does the same in each directory it writes in.
void sweep_start_dir(DosState& dos);

struct PrinterJob;  // printer.cpp

struct PrinterState {
  bool open = false;  // lpt::Open, until Close
  std::unique_ptr<PrinterJob, void (*)(PrinterJob*)> job{nullptr, nullptr};  // the printout
  std::chrono::steady_clock::time_point last_write{};
};

// Ends the printer job of a run (the job's file is complete afterwards; a
// command's job goes on in the session's print spool).
void finish_printer(PrinterState& printer);
// Tells the host of the command jobs done since the last call.
void deliver_print_reports(Session& session);

}  // namespace parta
