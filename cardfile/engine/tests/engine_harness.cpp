/*
 * Gives an engine test its own directory, a headless run inside it and the means to look at the
 * result. A test makes a TempDir, hands its path and the engine calls to RunInSession, then
 * examines the files or the returned frame. The header and page readers load the whole file anew
 * on each call, so they see only what has been written out. The card builders and CodeOf and
 * NameOf share one layout: status, code, name.
 */
#include "engine_harness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "parta/cp866.h"
#include "parta/dos.h"
#include "parta/host.h"
#include "parta/testing/run_program.h"

namespace parta::cardfile::test {
TempDir::TempDir(bool fast) {
  static std::atomic<int> counter{0};
  fs::path base = fs::temp_directory_path();
  if (fast && fs::is_directory("/dev/shm") && ::access("/dev/shm", W_OK) == 0) base = "/dev/shm";
  // The process number separates test programs running side by side, the counter separates
  // directories within one program.
  path_ =
      base / ("cardfile-engine-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // An earlier process with the same number may have left a directory behind.
  fs::remove_all(path_);
  fs::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // A test may have taken away write permission, which would block the removal. Errors go to ec so
  // that the destructor does not throw.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

RunResult RunInSession(const fs::path& dir, const std::function<void()>& body,
                       const RunOptions& options) {
  Settings settings = Settings::headless(dir, "");
  if (options.clock) settings.clock = options.clock;
  RunResult result = testing::RunBody(std::move(settings), body);
  // A hook may hold references to locals of body, which are gone by now, and it must not reach the
  // next run.
  dos::SetFaultHook({});
  return result;
}

std::vector<std::uint8_t> ReadHostFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadHostText(const fs::path& file) {
  const std::vector<std::uint8_t> bytes = ReadHostFile(file);
  return {bytes.begin(), bytes.end()};
}

void WriteHostFile(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> ScreenLines(const Frame& frame) {
  std::vector<std::string> lines;
  for (int row = 0; row < kTextRows; ++row) {
    std::string text;
    for (int col = 0; col < frame.text_cols; ++col)
      text += static_cast<char>(frame.cell(col, row).ch);
    const auto end = text.find_last_not_of(' ');
    if (end == std::string::npos) continue;
    lines.push_back(to_utf8(Cp866View::FromBytes(text.substr(0, end + 1))));
  }
  return lines;
}

FileHeader HeaderOnDisk(const fs::path& file) {
  const std::vector<std::uint8_t> bytes = ReadHostFile(file);
  // A missing or short file gives a default header.
  if (bytes.size() < kHeaderSize) return {};
  return DecodeHeader(bytes);
}

Page PageOnDisk(const fs::path& file, int key_length, std::int32_t page_no) {
  const std::vector<std::uint8_t> bytes = ReadHostFile(file);
  const std::size_t size = PageSize(key_length);
  Page page;
  const std::size_t at = static_cast<std::size_t>(page_no) * size;
  // A page beyond the end of the file comes back as a default Page.
  if (bytes.size() >= at + size) UnpackPage(std::span(bytes).subspan(at, size), key_length, page);
  return page;
}

std::vector<std::string> PageKeys(const Page& page) {
  std::vector<std::string> keys;
  // Items count from 1; the second limit keeps a damaged item_count from reading past the page.
  for (int i = 1; i <= page.item_count && i <= kPageItems; ++i)
    keys.emplace_back(page.item(i).Key());
  return keys;
}

std::vector<std::uint8_t> Record(std::uint16_t size, const std::string& text) {
  std::vector<std::uint8_t> r(size, 0);
  // Longer text is cut to the room after the four status bytes, so size must be at least 4.
  std::memcpy(r.data() + 4, text.data(), std::min<std::size_t>(text.size(), size - 4u));
  return r;
}

std::string CardCode(int i) {
  char text[8];
  std::snprintf(text, sizeof text, "C%03d", i);
  return text;
}

// Names repeat every seven cards, 1 and 8 both being NAME1, which gives the name index its
// duplicates.
std::string CardName(int i) { return "NAME" + std::to_string(i % 7); }

std::vector<std::uint8_t> Card(int i) { return Record(kCardSize, CardCode(i) + CardName(i)); }

std::string CodeOf(std::span<const std::uint8_t> card) {
  return {reinterpret_cast<const char*>(card.data()) + 4, 4};
}

std::string NameOf(std::span<const std::uint8_t> card) {
  const auto* text = reinterpret_cast<const char*>(card.data()) + 8;
  // The name ends at the first zero byte, which must lie within these 30 bytes; Record's zero
  // filling provides it.
  return {text, std::string_view(text, 30).find('\0')};
}

}  // namespace parta::cardfile::test
