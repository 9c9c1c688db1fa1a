// What the printer's tests share: a host that keeps the print jobs it is
// told of, and whether a printer command's process has ended.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "parta/host.h"

namespace parta::testing {

class JobsHost final : public Host {
 public:
  explicit JobsHost(std::vector<PrintJob>& jobs) : jobs_(jobs) {}
  void printed(const PrintJob& job) override { jobs_.push_back(job); }

 private:
  std::vector<PrintJob>& jobs_;
};

// Whether the process is gone (or a zombie left to whoever reaps it).
inline bool process_ended(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const std::size_t paren = line.rfind(')');
  return paren != std::string::npos && line.substr(paren + 2, 1) == "Z";
}

}  // namespace parta::testing
