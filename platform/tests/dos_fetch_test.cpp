// Files whose content the host keeps elsewhere (a placeholder marked with the
// sticky bit): an open fetches them through the host first, and only them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "parta/dos.h"
#include "parta/host.h"
#include "parta/testing/host_files.h"
#include "parta/testing/run_program.h"
#include "parta/testing/temp_dir.h"

namespace parta {
namespace {

namespace fs = std::filesystem;
using dos::Access;
using dos::File;
using testing::read_file;
using testing::write_file;

// Fetches by writing the share's bytes in place and dropping the mark, as
// the page does; one without bytes for a file fails and leaves it marked.
class FetchingHost final : public Host {
 public:
  FetchingHost(std::vector<fs::path>& asked, std::string bytes)
      : asked_(asked), bytes_(std::move(bytes)) {}
  void fetch_file(const fs::path& file) override {
    asked_.push_back(file);
    if (bytes_.empty()) return;
    write_file(file, bytes_);
    fs::permissions(file, fs::perms::sticky_bit, fs::perm_options::remove);
  }

 private:
  std::vector<fs::path>& asked_;
  std::string bytes_;
};

// A placeholder of the share's file: zeros of its size, marked.
void lay_placeholder(const fs::path& file, std::size_t size) {
  write_file(file, std::string(size, '\0'));
  ::chmod(file.c_str(), 01666);
}

std::string read_through_dos(const char* name, Access access, int& rc) {
  File f;
  rc = f.Open(Cp866View::FromBytes(name), access);
  if (rc != 0) return {};
  std::string s(64, '\0');
  std::size_t got = 0;
  EXPECT_EQ(f.Read(s.data(), s.size(), got), access == Access::Write ? 5 : 0);
  s.resize(access == Access::Write ? 0 : got);
  EXPECT_EQ(f.Close(), 0);
  return s;
}

std::vector<fs::path> run(const fs::path& dir, std::string fetched, ProgramMain body) {
  std::vector<fs::path> asked;
  testing::RunBody(Settings::headless(dir, ""), std::move(body), false,
                   std::make_unique<FetchingHost>(asked, std::move(fetched)));
  return asked;
}

TEST(DosFetch, AnOpenOfAPlaceholderWaitsForItsContentWhateverTheAccess) {
  for (const Access access : {Access::Read, Access::ReadWrite, Access::Write}) {
    SCOPED_TRACE(static_cast<int>(access));
    testing::TempDir dir;
    lay_placeholder(dir.path() / "PIC.GRE", 5);
    int rc = -1;
    std::string got;
    const auto asked = run(dir.path(), "share", [&] {
      got = read_through_dos("pic.gre", access, rc);
      // Present from then on: the next open asks nothing.
      got += read_through_dos("PIC.GRE", access, rc);
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(asked, std::vector<fs::path>{dir.path() / "PIC.GRE"});
    EXPECT_EQ(got, access == Access::Write ? "" : "shareshare");
    EXPECT_FALSE(content_elsewhere(dir.path() / "PIC.GRE"));
  }
}

TEST(DosFetch, FilesAlreadyHereAreNeverAskedFor) {
  testing::TempDir dir;
  write_file(dir.path() / "A.TXT", "mine");
  ::chmod((dir.path() / "A.TXT").c_str(), 0444);  // read-only is no mark
  fs::create_directory(dir.path() / "SUB");
  std::string got;
  int rc = -1;
  const auto asked = run(dir.path(), "share", [&] {
    got = read_through_dos("A.TXT", Access::Read, rc);
    File f;
    EXPECT_EQ(f.Open("SUB", Access::Read), 5);
    EXPECT_EQ(f.Open("NONE.TXT", Access::Read), 2);
  });
  EXPECT_EQ(got, "mine");
  EXPECT_EQ(asked, std::vector<fs::path>{});
}

// The share cannot be reached: the file is there but cannot be read, never
// missing (a program would make it anew over the share's copy).
TEST(DosFetch, AFailedFetchIsAnUnreadableFileAndStaysMarked) {
  testing::TempDir dir;
  lay_placeholder(dir.path() / "DATA.DAT", 3);
  int rc = -1;
  const auto asked = run(dir.path(), "", [&] {
    read_through_dos("DATA.DAT", Access::Read, rc);
    EXPECT_TRUE(dos::Exists("DATA.DAT"));
  });
  EXPECT_EQ(rc, 5);
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_TRUE(content_elsewhere(dir.path() / "DATA.DAT"));
}

// A program that writes a file anew (or erases it) needs none of its old
// content: nothing is fetched, and the new file carries no mark.
TEST(DosFetch, AFileMadeAnewOverAPlaceholderIsTheProgramsUnmarked) {
  testing::TempDir dir;
  lay_placeholder(dir.path() / "NEW.DAT", 4);
  lay_placeholder(dir.path() / "GONE.DAT", 4);
  const auto asked = run(dir.path(), "share", [] {
    File f;
    ASSERT_EQ(f.Create("NEW.DAT"), 0);
    ASSERT_EQ(f.Write("ours", 4), 0);
    ASSERT_EQ(f.Close(), 0);
    EXPECT_EQ(f.CreateNew("NEW.DAT"), dos::kFileExists);
    EXPECT_EQ(dos::Erase("GONE.DAT"), 0);
  });
  EXPECT_EQ(asked, std::vector<fs::path>{});
  EXPECT_EQ(read_file(dir.path() / "NEW.DAT"), "ours");
  EXPECT_FALSE(content_elsewhere(dir.path() / "NEW.DAT"));
  EXPECT_FALSE(fs::exists(dir.path() / "GONE.DAT"));
}

}  // namespace
}  // namespace parta
