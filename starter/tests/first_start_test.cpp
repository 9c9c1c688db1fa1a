/*
 * Checks how a data directory becomes the pupil's drive C and stays his afterwards.
 * lay_out_drive_c makes directories from the catalogue's entries, writes INDEX.DAT where there is
 * none and adds shipped lesson files; prepare_drives gets its drive from the same data directory
 * unless drives were given. reset_catalogue sets a changed catalogue aside, and lay_out_drive_c
 * has to run after it to complete the drive again. The last test looks up lesson titles in a
 * catalogue by directory and program file.
 */
#include "first_start.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "bundled_catalogue.h"
#include "catalogue_entries.h"
#include "menu_fixture.h"

namespace parta::starter {
namespace {

namespace fs = std::filesystem;
using menu::testing::CatalogueImage;
using menu::testing::read_bytes;
using menu::testing::write_bytes;

using FirstStart = menu::testing::MenuTest;

TEST_F(FirstStart, LaysOutDriveCWithTheCatalogueAndTheLessonDirectories) {
  const fs::path data = drive_c() / "data";
  const fs::path c = lay_out_drive_c(data, bundled_catalogue());
  EXPECT_EQ(c, data / "C");
  const auto bundled = bundled_catalogue();
  EXPECT_EQ(read_bytes(c / "INDEX.DAT"), std::vector<std::uint8_t>(bundled.begin(), bundled.end()));
  int dirs = 0;
  // is_directory() adds 0 or 1, so INDEX.DAT beside the directories is not counted.
  for (const auto& e : fs::directory_iterator(c)) dirs += e.is_directory();
  // The ten directories follow from the bundled catalogue, so a change to its entries can change
  // this number.
  EXPECT_EQ(dirs, 10);
  for (const char* d : {"GEOMETRY", "COUNTRY", "PROJECT", "PAINTER"})
    EXPECT_TRUE(fs::is_directory(c / d)) << d;

  // The pupil's catalogue survives the next start.
  write_bytes(c / "INDEX.DAT", {1, 2, 3});
  // The three bytes are not a valid catalogue, yet they stay: an INDEX.DAT that exists is kept
  // whatever it holds, while the directories still come from the catalogue passed in.
  lay_out_drive_c(data, bundled_catalogue());
  EXPECT_EQ(read_bytes(c / "INDEX.DAT"), (std::vector<std::uint8_t>{1, 2, 3}));
}

// A link left where the new catalogue is written first is replaced, never
// written through.
TEST_F(FirstStart, WritesNoFileThroughALink) {
  const fs::path data = drive_c() / "data";
  // C is made by hand so that the link can wait in it. There is no INDEX.DAT yet, so the call has
  // to write one and does meet the link.
  fs::create_directories(data / "C");
  write_bytes(drive_c() / "target", {7});
  fs::create_symlink(drive_c() / "target", data / "C" / "INDEX.DAT.new");
  lay_out_drive_c(data, bundled_catalogue());
  EXPECT_EQ(read_bytes(drive_c() / "target"), (std::vector<std::uint8_t>{7}));
  EXPECT_EQ(read_bytes(data / "C" / "INDEX.DAT").size(), bundled_catalogue().size());
  EXPECT_FALSE(fs::exists(data / "C" / "INDEX.DAT.new"));
}

TEST_F(FirstStart, MakesOnlyDirectoriesInsideDriveC) {
  CatalogueImage image;
  // The first three entries climb out of drive C with "..", using either slash, and the fourth
  // names another drive. The fifth is a group with no directory of its own, whose sub-entry gives
  // the one path that may be made.
  image.main(0, {"a", "C:\\..\\OUT1", "A.EXE"})
      .main(1, {"b", "c:\\IN\\..\\..\\OUT2", "B.EXE"})
      .main(2, {"c", "C:\\A/../../OUT3", "C.EXE"})
      .main(3, {"d", "D:\\OTHER", "D.EXE"})
      .main(4, {"e", "[menu]", ""})
      .sub(4, 0, {"f", "c:\\УРОК\\ЧАСТЬ", "F.EXE"});
  const fs::path data = drive_c() / "data";
  const auto bytes = image.bytes();
  lay_out_drive_c(data, bytes);
  std::vector<std::string> made;
  for (const auto& e : fs::recursive_directory_iterator(data))
    made.push_back(fs::relative(e.path(), data).string());
  // Directory iteration has no fixed order, so the names are sorted before they are compared.
  std::sort(made.begin(), made.end());
  // IN and A are missing too: a path that climbs out is dropped whole, not followed up to its
  // "..". The accepted path makes both of its levels, and its lower-case c: still means the
  // directory C.
  EXPECT_EQ(made, (std::vector<std::string>{"C", "C/INDEX.DAT", "C/УРОК", "C/УРОК/ЧАСТЬ"}));
}

TEST_F(FirstStart, DrivesComeFromTheDataDirectoryUnlessGiven) {
  const fs::path data = drive_c() / "xdg" / "parta";
  {
    Settings s;
    s.data_dir = data;
    // Starts on a drive that is not in the map, so the check for 'C' below shows that
    // prepare_drives sets it.
    s.current_drive = 'D';
    prepare_drives(s, bundled_catalogue());
    EXPECT_EQ(s.drives.at('C'), data / "C");
    EXPECT_EQ(s.current_drive, 'C');
    EXPECT_TRUE(fs::exists(data / "C" / "INDEX.DAT"));
  }
  {
    Settings s;
    s.data_dir = data;
    s.drives['C'] = "/given";
    // This flag is what keeps "/given" from being replaced by data / "C", which the block above
    // has already laid out.
    s.drives_given = true;
    prepare_drives(s, bundled_catalogue());
    EXPECT_EQ(s.drives.at('C'), "/given");
  }
}

}  // namespace
}  // namespace parta::starter

namespace parta::starter {
namespace {

TEST_F(FirstStart, InstallsALessonsShippedFilesOnlyIntoADirectoryWithoutThem) {
  const std::uint8_t data[] = {1, 2}, index[] = {3}, picture[] = {4, 5, 6};
  // Bundled files give their directory in lower case, and on the drive it becomes upper case:
  // "logic" is installed as LOGIC.
  const BundledFile files[] = {
      {"phones", "CUSPR.DAT", data}, {"phones", "CUSPR.IXC", index}, {"logic", "P1.PIC", picture}};
  const fs::path data_dir = drive_c() / "data";
  const fs::path phones = data_dir / "C" / "PHONES";
  fs::create_directories(phones);
  write_bytes(phones / "CUSPR.DAT", {9});  // the pupil's own data file

  // The decision is made for a lesson's files together, not one by one. PHONES already has
  // CUSPR.DAT, so CUSPR.IXC is left out although it is missing; LOGIC has none of its files and
  // gets P1.PIC.
  const fs::path c = lay_out_drive_c(data_dir, bundled_catalogue(), files);
  EXPECT_EQ(read_bytes(c / "LOGIC" / "P1.PIC"), (std::vector<std::uint8_t>{4, 5, 6}));
  EXPECT_EQ(read_bytes(phones / "CUSPR.DAT"), (std::vector<std::uint8_t>{9}));
  EXPECT_FALSE(fs::exists(phones / "CUSPR.IXC")) << "a sample index beside the pupil's data";

  write_bytes(c / "LOGIC" / "P1.PIC", {7});  // the teacher's own picture
  // The first call installed P1.PIC, so the second finds it there and leaves the changed bytes
  // alone.
  lay_out_drive_c(data_dir, bundled_catalogue(), files);
  EXPECT_EQ(read_bytes(c / "LOGIC" / "P1.PIC"), (std::vector<std::uint8_t>{7}));
}

}  // namespace
}  // namespace parta::starter

namespace parta::starter {
namespace {

TEST_F(FirstStart, AResetBringsTheBundledCatalogueBackAndKeepsThePupilsOwn) {
  const fs::path data = drive_c() / "data";
  const fs::path c = lay_out_drive_c(data, bundled_catalogue());
  const auto bundled = bundled_catalogue();
  const std::vector<std::uint8_t> bundled_bytes(bundled.begin(), bundled.end());
  write_bytes(c / "INDEX.DAT", {1, 2, 3});  // the pupil's catalogue
  write_bytes(c / "PAINTER" / "MY.PIC", {7});
  fs::remove_all(c / "GEOMETRY");

  // The result is the path of the backup, or nullopt when nothing was set aside. Here INDEX.DAT
  // differs from the bundled bytes, so it is kept as INDEX.BAK. On the second reset below they are
  // equal, and a new backup then would overwrite the pupil's {1, 2, 3}.
  EXPECT_EQ(reset_catalogue(data, bundled), c / "INDEX.BAK");
  lay_out_drive_c(data, bundled);
  EXPECT_EQ(read_bytes(c / "INDEX.DAT"), bundled_bytes);
  EXPECT_EQ(read_bytes(c / "INDEX.BAK"), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(read_bytes(c / "PAINTER" / "MY.PIC"), (std::vector<std::uint8_t>{7}));
  EXPECT_TRUE(fs::is_directory(c / "GEOMETRY")) << "the lesson directories are laid out again";

  // A second reset finds the bundled catalogue and keeps the backup.
  EXPECT_EQ(reset_catalogue(data, bundled), std::nullopt);
  EXPECT_EQ(read_bytes(c / "INDEX.BAK"), (std::vector<std::uint8_t>{1, 2, 3}));

  // Before any first start there is nothing to keep.
  EXPECT_EQ(reset_catalogue(drive_c() / "new", bundled), std::nullopt);
  // A reset must not create the data directory just by looking for a catalogue in it.
  EXPECT_FALSE(fs::exists(drive_c() / "new"));
}

TEST_F(FirstStart, ALessonsTitleComesFromTheEntryOfItsDirectory) {
  CatalogueImage image;
  image.main(0, {"Геометрия", "C:\\GEOMETRY", "GEOMETRY.EXE"})
      .main(1, {"[menu]", "[menu]", ""})
      .sub(1, 0, {"Построения", "c:\\урок\\", "geometry"})
      .sub(1, 1, {"", "C:\\EMPTY", "GEOMETRY.EXE"});
  write_catalogue(image);
  struct Case {
    const char* name;
    std::string dir, file;
    std::optional<std::string> title;  // UTF-8
  };
  // An entry with the same file and directory wins, with letter case, Cyrillic included, and a
  // closing backslash ignored: C:\УРОК finds "c:\урок\". If no titled entry has that directory,
  // the first one with the file gives the title, so D:\GEO yields "Геометрия". An entry with an
  // empty title is passed over, and an unknown file gives nullopt.
  for (const Case& c : {
           Case{"MainEntry", "C:\\GEOMETRY", "GEOMETRY.EXE", "Геометрия"},
           Case{"GroupEntryAnyCase", "C:\\УРОК", "GEOMETRY", "Построения"},
           Case{"OtherDirectoryTakesTheFirst", "D:\\GEO", "geometry.exe", "Геометрия"},
           Case{"UntitledEntriesNameNothing", "C:\\EMPTY", "GEOMETRY.EXE", "Геометрия"},
           Case{"UnknownFile", "C:\\GEOMETRY", "PAINTER.EXE", std::nullopt},
       }) {
    SCOPED_TRACE(c.name);
    // The table is in UTF-8 but the catalogue is searched in CP866, so the directory is converted
    // on the way in and the title on the way out.
    const auto title = title_in_catalogue(index_file(), to_cp866(c.dir).bytes(), c.file);
    EXPECT_EQ(title ? std::optional(to_utf8(Cp866View::FromBytes(*title))) : std::nullopt, c.title);
  }
  // A catalogue that cannot be read as one, and below it a missing file, both give no title
  // instead of an error.
  write_bytes(index_file(), {1, 2, 3});
  EXPECT_EQ(title_in_catalogue(index_file(), "C:\\GEOMETRY", "GEOMETRY.EXE"), std::nullopt);
  EXPECT_EQ(title_in_catalogue(drive_c() / "NONE.DAT", "C:\\GEOMETRY", "GEOMETRY.EXE"),
            std::nullopt);
}

}  // namespace
}  // namespace parta::starter
