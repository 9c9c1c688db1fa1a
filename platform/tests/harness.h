// Running tiny test programs headless through a Session.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "parta/session.h"
#include "parta/testing/host_files.h"

namespace parta::testing {

inline RunResult run_program(Settings settings, ProgramMain main, bool writes_handoff = false,
                             std::unique_ptr<Host> host = std::make_unique<HeadlessHost>()) {
  const ProgramInfo info{"test", "Test", main, writes_handoff};
  Session session(std::move(settings), std::move(host));
  return session.run(info);
}

inline RunResult run_program(const std::filesystem::path& dir, const std::string& keys,
                             ProgramMain main) {
  return run_program(Settings::headless(dir, keys), main);
}

// The characters of one screen row (CP866), as many as the mode has columns.
inline std::string row_text(const Frame& f, int row) {
  std::string s;
  for (int col = 0; col < f.text_cols; ++col) s += static_cast<char>(f.cell(col, row).ch);
  return s;
}

}  // namespace parta::testing
