// Running a program, or a piece of test code as one, headless on a fresh
// machine: the one way the tests start a session.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "parta/program.h"
#include "parta/session.h"

namespace parta::testing {

inline RunResult RunProgram(Settings settings, const ProgramInfo& program,
                            std::unique_ptr<Host> host = std::make_unique<HeadlessHost>()) {
  Session session(std::move(settings), std::move(host));
  return session.run(program);
}

// A run with a key script in dir (and a fixed random seed when given);
// snapshots land in dir.
inline RunResult RunProgram(const ProgramInfo& program, const std::filesystem::path& dir,
                            const std::string& keys, std::optional<std::uint32_t> seed = {}) {
  Settings settings = Settings::headless(dir, keys);
  settings.seed = seed;
  return RunProgram(std::move(settings), program);
}

// The body as the program "test"; writes_handoff as the menu's start request.
inline RunResult RunBody(Settings settings, ProgramMain body, bool writes_handoff = false,
                         std::unique_ptr<Host> host = std::make_unique<HeadlessHost>()) {
  return RunProgram(std::move(settings),
                    ProgramInfo{"test", "Test", std::move(body), writes_handoff}, std::move(host));
}

inline RunResult RunBody(const std::filesystem::path& dir, const std::string& keys,
                         ProgramMain body) {
  return RunBody(Settings::headless(dir, keys), std::move(body));
}

}  // namespace parta::testing
