#include <memory>

#include "parta/session.h"

namespace parta {

int run_standalone(const ProgramInfo& program) {
  Settings settings = Settings::from_env();
  auto host = make_host(settings);
  Session session(std::move(settings), std::move(host));
  return session.run(program).exit_code;
}

}  // namespace parta
