// The classroom edition: the pupils pick their name, and each gets a drive C
// of their own below the data folder (pupils/FOLDER/C, laid out on the
// pupil's first start as a new installation is). When the pupil leaves the
// menu with Esc, the picker comes back for the next one.
//
//   DATA/pupils/FOLDER/pupil.txt   the pupil's name (UTF-8), one line
//   DATA/pupils/FOLDER/parta.lock  locked while the pupil's suite runs; its
//                                  line says when and where it last started
//   DATA/pupils/FOLDER/C/          the pupil's drive C
//   DATA/pupils/FOLDER/printer/    the pupil's printer jobs
//
// The browser edition runs the same function on its own session.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

#include "bundled_files.h"
#include "class_list.h"
#include "launcher.h"
#include "parta/session.h"

namespace parta::starter {

struct Classroom {
  std::vector<Pupil> pupils;
  std::filesystem::path data_dir;  // holds pupils/
  bool kiosk = false;              // Esc in the picker does not end the suite
  std::span<const std::uint8_t> catalogue;
  std::span<const BundledFile> files = {};
  // Told the chosen pupil's drive C when their suite starts, and an empty
  // path when it ends (the browser page's file buttons follow it).
  std::function<void(const std::filesystem::path& drive_c)> drive_changed = {};
};

// The folder of a pupil below data_dir.
std::filesystem::path pupil_dir(const std::filesystem::path& data_dir, const Pupil& pupil);

// Picker, the chosen pupil's suite, the picker again, until Esc in the
// picker (0) or a platform exit code (script used up, window closed). Sets
// the session's drive C and printer folder to the chosen pupil's.
int run_classroom(Session& session, const Suite& suite, const Classroom& room);

}  // namespace parta::starter
