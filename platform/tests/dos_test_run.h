// Running a piece of test code as a program on a fresh headless machine.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "parta/session.h"

namespace parta::testing {

inline std::function<void()>& machine_body() {
  static std::function<void()> body;
  return body;
}

inline RunResult run_on_machine(Settings settings, std::function<void()> body) {
  machine_body() = std::move(body);
  const ProgramInfo info{"test", "Test", [] { machine_body()(); }};
  Session session(std::move(settings), std::make_unique<HeadlessHost>());
  RunResult result = session.run(info);
  machine_body() = nullptr;
  return result;
}

}  // namespace parta::testing
