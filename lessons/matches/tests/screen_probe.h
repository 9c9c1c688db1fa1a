// The shared screen helpers, with the fixed seed these tests expect by default.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "parta/testing/graphics_screen.h"

namespace parta::matches::testing {

using parta::testing::ReadSnapshot;
using parta::testing::Screen;
using parta::testing::ShowsText;
using parta::testing::TempDir;

inline RunResult RunProgram(const ProgramInfo& program, const std::filesystem::path& dir,
                            const std::string& keys, std::uint32_t seed = 1) {
  return parta::testing::RunProgram(program, dir, keys, seed);
}

}  // namespace parta::matches::testing
