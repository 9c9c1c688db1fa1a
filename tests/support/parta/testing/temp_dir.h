// A fresh, empty directory for one test, removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace parta::testing {

// The directory lives exactly as long as the object, so anything still using path() must finish
// before it goes out of scope.
class TempDir {
 public:
  TempDir() {
    static int serial = 0;  // several directories in one test stay apart
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "setup";
    name += "-" + std::to_string(++serial);
    // Names of parameterized tests contain '/', which would otherwise nest directories.
    for (char& c : name)
      if (c == '/') c = '_';
    path_ = std::filesystem::temp_directory_path() / ("parta-" + std::to_string(::getpid())) / name;
    // A crashed run whose process id is reused may have left files here.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    // With an error_code a failed removal cannot throw from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace parta::testing
