/*
 * Builds pupil folders that are broken in different ways and checks that unusable_folders reports
 * them with a reason and a command to mend them. With a class list it goes through the pupils'
 * folders, without one it looks at the data folder itself. The second test covers the notice shown
 * to the pupil, where russian_reason turns an errno value into words and the path is wrapped over
 * several lines without losing a character.
 */
#include "folder_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "folder_lock.h"
#include "folder_reason.h"
#include "parta/testing/host_files.h"
#include "parta/testing/temp_dir.h"
#include "pupil_folder.h"

namespace parta::starter {
namespace {

namespace fs = std::filesystem;
using parta::testing::TempDir;

// Every folder a pupil or the teacher cannot use is named, with why and a
// command that mends it; a folder not made yet is none.
TEST(FolderCheck, NamesEveryUnusableFolderWithItsMend) {
  TempDir dir;
  const fs::path data = dir.path() / "share";
  // The five pupils stand for different states: Anya's folder carries another name, Boris's lock
  // file is a link, Vera's folder is a plain file, Gena's cannot be written, and Dima's is never
  // made and so must not be reported.
  const auto pupils = parse_class_list("Аня\nБорис\nВера\nГена\nДима\n", "7a.txt");
  const fs::path root = data / "pupils";
  fs::create_directories(root);
  EXPECT_TRUE(unusable_folders(data, true, &pupils).empty()) << "nothing made yet";

  const fs::path anya = root / pupils[0].folder, boris = root / pupils[1].folder,
                 vera = root / pupils[2].folder, gena = root / pupils[3].folder;
  fs::create_directories(anya);
  parta::testing::write_file(anya / kPupilNameFile, "Someone Else\n");
  fs::create_directories(boris);
  fs::create_symlink(dir.path() / "elsewhere", boris / kLockFileName);
  parta::testing::write_file(vera, "a file");
  fs::create_directories(gena);
  // Listed in the order of the class list, because the loop below compares the problems by
  // position.
  std::vector<std::pair<fs::path, std::string>> expected = {
      {anya, "parta class rename"}, {boris / kLockFileName, "rm '"}, {vera, "mv '"}};
  // Root is not held back by permission bits, so Gena's folder counts as a problem only when the
  // test runs as another user.
  if (::geteuid() != 0) {
    fs::permissions(gena, fs::perms::owner_read | fs::perms::owner_exec);
    expected.push_back({gena, "chmod -R u+rwX '"});
  }
  const auto problems = unusable_folders(data, true, &pupils);
  ASSERT_EQ(problems.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].first.string());
    EXPECT_EQ(problems[i].path, expected[i].first);
    // Position 0 means that the mend starts with this command; what follows it is left open.
    EXPECT_EQ(problems[i].mend.find(expected[i].second), 0u) << problems[i].mend;
  }
  fs::permissions(gena, fs::perms::owner_all);

  // With true, a missing parent folder is itself the one problem, reported as a share that may not
  // be mounted, and no pupil is listed. With false the same path is no problem.
  const auto gone = unusable_folders(dir.path() / "unmounted" / "share", true, &pupils);
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_NE(gone[0].why.find("share mounted"), std::string::npos);
  EXPECT_TRUE(unusable_folders(dir.path() / "unmounted" / "share", false, nullptr).empty())
      << "the usual folder's parents are made";
  // Without a class list, the data folder's own lock file.
  fs::create_symlink(dir.path() / "elsewhere", data / kLockFileName);
  const auto linked = unusable_folders(data, true, nullptr);
  ASSERT_EQ(linked.size(), 1u);
  EXPECT_EQ(linked[0].path, data / kLockFileName);
}

TEST(FolderReason, RussianReasonsAndWholePaths) {
  EXPECT_EQ(russian_reason(EACCES), "нет прав доступа");
  EXPECT_EQ(russian_reason(ENOENT), "такой папки или файла нет");
  EXPECT_EQ(russian_reason(EROFS), "диск только для чтения");
  EXPECT_EQ(russian_reason(ENOSPC), "на диске нет места");
  EXPECT_NE(russian_reason(ELOOP).find("символическая ссылка"), std::string::npos);
  // EDOM has no wording of its own and falls back to a general text that opens a bracket after
  // "system error".
  EXPECT_EQ(russian_reason(EDOM).find("ошибка системы ("), 0u);

  const std::string path = "/srv/parta/pupils/7a-grigorev-egor-" + std::string(40, 'x') + "/C";
  const auto lines =
      folder_notice("Папка ученика недоступна:", path, EACCES, {"Сообщите учителю."});
  std::string joined;
  // The first line is the heading and the last two are the reason and the advice, so the lines
  // between are the path. Joined with nothing added they must give it back, which rules out
  // hyphens or spaces at the breaks.
  for (std::size_t i = 1; i + 2 < lines.size(); ++i) joined += lines[i];
  EXPECT_EQ(joined, path) << "the whole path, over lines";
  EXPECT_EQ(lines[lines.size() - 2], "Причина: нет прав доступа");
  // The doubled path is 154 characters with no space to break at, and must still be cut to the
  // width. It is plain ASCII, so size() counts characters here.
  for (const std::string& l : wrap_text(path + path, 50)) EXPECT_LE(l.size(), 50u);
  EXPECT_EQ(wrap_text("Причина: нет прав доступа", 50).size(), 1u) << "counted in characters";
}

}  // namespace
}  // namespace parta::starter
