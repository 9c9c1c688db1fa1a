/*
 * Checks that unsaved work is written to a new numbered file in the program's current directory,
 * and that nothing is kept when there is no work or no running program. The program body registers
 * a callback, and each KeepUnsavedWork call asks it afresh.
 */
#include "parta/unsaved_work.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "parta/dos.h"
#include "parta/testing/run_program.h"
#include "parta/testing/temp_dir.h"

namespace parta {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(UnsavedWork, KeptAsANewFileInTheCurrentDirectoryNeverOverAnother) {
  testing::TempDir dir;
  fs::create_directories(dir.path() / "GEOMETRY");
  // This name is close to the ones chosen below, so the test can show that the file is left
  // untouched.
  std::ofstream(dir.path() / "GEOMETRY" / "KEPT.PSN") << "the pupil's own file";
  std::optional<std::string> first, second, none;
  testing::RunBody(Settings::headless(dir.path(), ""), [&] {
    none = KeepUnsavedWork();  // the program said nothing
    ASSERT_EQ(dos::ChDir("GEOMETRY"), 0);
    std::optional<UnsavedWork> work = UnsavedWork{"PSN", [] { return std::string("1\r\nA\r\n"); }};
    // Captures work by reference, so the reset below makes the same callback report nothing
    // unsaved.
    SetUnsavedWork([&] { return work; });
    first = KeepUnsavedWork();
    second = KeepUnsavedWork();
    work.reset();
    EXPECT_EQ(KeepUnsavedWork(), std::nullopt);  // nothing unsaved now
  });
  EXPECT_EQ(none, std::nullopt);
  EXPECT_EQ(first, "C:\\GEOMETRY\\KEPT1.PSN");
  EXPECT_EQ(second, "C:\\GEOMETRY\\KEPT2.PSN");
  EXPECT_EQ(read(dir.path() / "GEOMETRY" / "KEPT.PSN"), "the pupil's own file");
  EXPECT_EQ(read(dir.path() / "GEOMETRY" / "KEPT1.PSN"), "1\r\nA\r\n");
  // No program runs: nothing to keep, and no abort.
  EXPECT_EQ(KeepUnsavedWork(), std::nullopt);
}

}  // namespace
}  // namespace parta
