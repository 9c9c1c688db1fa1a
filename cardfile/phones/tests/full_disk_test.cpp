// A card added on a full disk: the program stops with the engine's report,
// a non-zero exit code and the report's line for the launcher, and the next
// start, with room again, finds sound files.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "parta/cardfile/error_codes.h"
#include "phones_fixture.h"

namespace parta::phones::testing {
namespace {

class FullDisk : public PhonesTest {
 protected:
  ~FullDisk() override {
    if (mounted_) ::umount(drive_c().c_str());
  }
  bool Mount(const char* size) {
    mounted_ = ::mount("tmpfs", drive_c().c_str(), "tmpfs", 0, size) == 0;
    return mounted_;
  }
  bool mounted_ = false;
};

TEST_F(FullDisk, AnAddThatFindsNoRoomStopsWithTheReportAndACode) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  if (!Mount("size=64k")) GTEST_SKIP() << "cannot mount a tmpfs here";
  UseSampleFiles();
  const std::size_t cards_before = Column(kCode).size();
  std::vector<std::string> cards;
  for (int i = 0; i < 300; ++i) cards.push_back(Phone("9" + std::to_string(100 + i), "Полный"));
  // The files may be out of step with each other until the next start.
  check_files_ = false;
  ::testing::internal::CaptureStderr();
  const RunResult r = Run(Add(cards) + "Esc Left Enter");
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(r.exit_code, cardfile::kExitFatalReport);
  EXPECT_EQ(r.stop_line, "101: Disk write error");
  EXPECT_NE(said.find("101: Disk write error"), std::string::npos) << said;

  // With room again the next start mends what the stop left, and every card
  // the program stored before it is there.
  const fs::path kept = drive_c().parent_path() / "kept";
  fs::create_directories(kept);
  for (const auto& entry : fs::directory_iterator(drive_c()))
    fs::copy_file(entry.path(), kept / entry.path().filename());
  ::umount(drive_c().c_str());
  mounted_ = false;
  for (const auto& entry : fs::directory_iterator(kept))
    fs::copy_file(entry.path(), drive_c() / entry.path().filename());
  check_files_ = true;
  EXPECT_EQ(Run("Esc Left Enter").exit_code, 0);
  const std::size_t stored = Column(kCode).size();
  EXPECT_GT(stored, cards_before);
  EXPECT_LT(stored, cards_before + cards.size());
}

}  // namespace
}  // namespace parta::phones::testing
