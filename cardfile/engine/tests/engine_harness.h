// Running engine code inside a headless program run, and looking at the files
// it leaves.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "parta/cardfile/engine.h"
#include "parta/session.h"

namespace parta::cardfile::test {

namespace fs = std::filesystem;

// A directory of its own for one test, removed afterwards. `fast` prefers a
// memory file system, where a commit costs next to nothing.
class TempDir {
 public:
  explicit TempDir(bool fast = false);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

struct RunOptions {
  std::optional<std::string> clock;  // "YYYY-MM-DD HH:MM:SS"
};

// Runs body as a program with drive C = dir; the fault hook is cleared after.
RunResult RunInSession(const fs::path& dir, const std::function<void()>& body,
                       const RunOptions& options = {});

std::vector<std::uint8_t> ReadHostFile(const fs::path& file);
std::string ReadHostText(const fs::path& file);
void WriteHostFile(const fs::path& file, const std::vector<std::uint8_t>& bytes);

// The text screen as UTF-8 lines with trailing blanks cut, empty lines dropped.
std::vector<std::string> ScreenLines(const Frame& frame);

FileHeader HeaderOnDisk(const fs::path& file);
Page PageOnDisk(const fs::path& file, int key_length, std::int32_t page_no);
std::vector<std::string> PageKeys(const Page& page);

// A record of `size` bytes: status 0, then the text.
std::vector<std::uint8_t> Record(std::uint16_t size, const std::string& text);

// Numbered cards of a phone list's size for the session tests: card i has
// the code "C%03d" (4 characters after the status) and the name "NAME<i % 7>".
constexpr std::uint16_t kCardSize = 337;
// The phone list's two indexes.
inline const IndexSpec kPhoneCodes{"CUSPR.IXC", 4, Duplicates::kRefused};
inline const IndexSpec kPhoneNames{"CUSPR.IXN", 30, Duplicates::kAllowed};
std::string CardCode(int i);
std::string CardName(int i);
std::vector<std::uint8_t> Card(int i);
std::string CodeOf(std::span<const std::uint8_t> card);
std::string NameOf(std::span<const std::uint8_t> card);

}  // namespace parta::cardfile::test
