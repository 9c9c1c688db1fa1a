/*
 * Tests the bundled catalogue and the translator that builds such images. The first test reads the
 * built file, compares it with the embedded bytes and looks at known records; the others feed
 * small sources to build_catalogue and check the records, the exact length limits and the error
 * messages. field() does the reading for them and also fails a test when stray bytes follow a
 * text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bundled_catalogue.h"
#include "catalogue_format.h"
#include "catalogue_source.h"
#include "parta/cp866.h"

namespace parta::catgen {
namespace {

namespace cat = menu::catalogue;

// The text of a field, UTF-8; checks that the bytes after it are zero.
std::string field(const std::vector<std::uint8_t>& image, std::size_t record, const cat::Field& f) {
  std::string text;
  std::size_t i = 0;
  // The text ends at the first zero byte or at the full width of the field. at() throws if the
  // record lies outside the image.
  for (; i < f.size && image.at(record + f.offset + i) != 0; ++i)
    text += static_cast<char>(image[record + f.offset + i]);
  for (; i < f.size; ++i) EXPECT_EQ(image[record + f.offset + i], 0) << text;
  return to_utf8(Cp866View::FromBytes(text));
}

TEST(BundledCatalogue, HasTheLessonsWhereTheMenuLooks) {
  std::ifstream in(PARTA_CATALOGUE_DAT, std::ios::binary);
  const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in),
                                       std::istreambuf_iterator<char>()};
  // Fatal, because the lines below index the file without checking its size.
  ASSERT_EQ(file.size(), cat::kFileSize);
  const auto embedded = bundled_catalogue();
  EXPECT_EQ(std::vector<std::uint8_t>(embedded.begin(), embedded.end()), file);
  for (std::size_t i = 0; i < cat::kPreambleSize; ++i) EXPECT_EQ(file[i], 0);

  // The offsets are plain numbers here, so a mistake in MainOffset or SubOffset cannot hide
  // itself. A group takes 702 bytes, its main record at 31 and its first sub-entry 78 bytes later
  // at 109; the second entry of the third group is thus at 109 + 1404 + 78 = 1591.
  EXPECT_EQ(field(file, 31, cat::kTitle), "Геометрия");
  EXPECT_EQ(field(file, 31, cat::kPath), "C:\\GEOMETRY");
  EXPECT_EQ(field(file, 31, cat::kFileName), "GEOMETRY.EXE");
  EXPECT_EQ(field(file, 31 + 702 * 2, cat::kPath), "[menu]");
  EXPECT_EQ(field(file, 31 + 702 * 2, cat::kFileName), "");
  EXPECT_EQ(field(file, 109 + 702 * 2 + 78, cat::kTitle), "Страны мира");
  EXPECT_EQ(field(file, 109 + 702 * 2 + 78, cat::kFileName), "COUNTRIES.EXE");
  EXPECT_EQ(field(file, 109 + 702 * 3 + 78 * 2, cat::kTitle), "Полёт снаряда");

  // Every lesson once, each in a directory of drive C.
  int lessons = 0;
  // j = -1 stands for the main entry of the group, the other values for its sub-entries.
  for (int g = 0; g < cat::kGroups; ++g)
    for (int j = -1; j < cat::kSubEntries; ++j) {
      const std::size_t at = j < 0 ? cat::MainOffset(g) : cat::SubOffset(g, j);
      const std::string path = field(file, at, cat::kPath);
      // Unused records and group headings are not lessons.
      if (path.empty() || path == "[menu]") continue;
      EXPECT_EQ(path.substr(0, 3), "C:\\");
      ++lessons;
    }
  EXPECT_EQ(lessons, 10);
}

TEST(CatalogueSource, EntriesLandInTheirRecords) {
  // The source mixes what the format allows: a CRLF ending, indentation by blanks and by a tab, an
  // indented comment between two entries of a group, fields without blanks around the bars, and a
  // last line without a newline.
  const BuildResult r = build_catalogue(
      "# comment\n"
      "\n"
      "Первый | C:\\A | A.EXE\r\n"
      "Группа | [menu]\n"
      "  Полёт | d:\\B | B.EXE\n"
      "\t# an indented comment\n"
      "\tВторой | C:\\C |   C.EXE  \n"
      "Последний|C:\\Z|Z.EXE");
  ASSERT_EQ(r.errors, std::vector<std::string>{});
  ASSERT_EQ(r.image.size(), cat::kFileSize);
  EXPECT_EQ(field(r.image, cat::MainOffset(0), cat::kTitle), "Первый");
  EXPECT_EQ(field(r.image, cat::MainOffset(1), cat::kPath), "[menu]");
  EXPECT_EQ(field(r.image, cat::SubOffset(1, 0), cat::kPath), "d:\\B");
  // Checks the raw byte: "ё" is the fourth letter of "Полёт", so it stands at index 3 of the
  // title.
  EXPECT_EQ(r.image[cat::SubOffset(1, 0) + 3], 0xF1);  // "ё" in CP866
  EXPECT_EQ(field(r.image, cat::SubOffset(1, 1), cat::kFileName), "C.EXE");
  EXPECT_EQ(field(r.image, cat::MainOffset(2), cat::kTitle), "Последний");
  // The record after the last entry stays empty.
  EXPECT_EQ(field(r.image, cat::MainOffset(3), cat::kTitle), "");
}

TEST(CatalogueSource, LimitsHoldExactly) {
  // The longest texts that fit: the path has 3 + 28 = 31 characters, the file name 9 + 4 = 13. One
  // more in each is an error in the cases below.
  const std::string title31(31, 'T'), path31 = "C:\\" + std::string(28, 'P');
  const BuildResult r = build_catalogue(title31 + " | " + path31 + " | ABCDEFGHI.EXE\n");
  ASSERT_EQ(r.errors, std::vector<std::string>{});
  EXPECT_EQ(field(r.image, cat::MainOffset(0), cat::kTitle), title31);
  EXPECT_EQ(field(r.image, cat::MainOffset(0), cat::kFileName), "ABCDEFGHI.EXE");
}

std::string lines(int n, const std::string& prefix, const std::string& rest) {
  std::string s;
  // The number keeps the titles apart; prefix supplies the indentation where sub-entries are
  // wanted.
  for (int i = 0; i < n; ++i) s += prefix + "Урок " + std::to_string(i) + rest;
  return s;
}

TEST(CatalogueSource, ViolationsAreReportedWithTheirLine) {
  struct Case {
    std::string source;
    std::string error;
  };
  const Case cases[] = {
      {std::string(32, 'T') + " | C:\\A | A.EXE", "line 1: title"},
      {"Урок | C:\\" + std::string(29, 'P') + " | A.EXE", "line 1: path"},
      {"Урок | C:\\A | PROJECTILE.EXE", "line 1: file name \"PROJECTILE.EXE\" has 14"},
      {lines(9, "", " | C:\\A | A.EXE\n"), "line 9: more than 8 main entries"},
      {"Группа | [menu]\n" + lines(9, "  ", " | C:\\A | A.EXE\n"), "line 10: more than 8 entries"},
      {"Урок | C:\\A | A.EXE\n  Подурок | C:\\B | B.EXE", "line 2: an indented entry"},
      {"  Подурок | C:\\B | B.EXE", "line 1: an indented entry"},
      {"Группа | [menu]\n  Вложенная | [menu] | X.EXE", "line 2: groups do not nest"},
      {"Урок ✓ | C:\\A | A.EXE", "line 1: title \"Урок ✓\" has a character without"},
      {"Урок | C:\\A | A.EXE | лишнее", "line 1: expected"},
      {"Урок", "line 1: expected"},
      {"Группа | [menu] | X.EXE", "line 1: a group has no file name"},
      {"Урок | C:\\A", "line 1: a program needs a file name"},
      {"| C:\\A | A.EXE", "line 1: empty title"},
      {"Урок \xD0 | C:\\A | A.EXE", "line 1: title is not valid UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const BuildResult r = build_catalogue(c.source);
    // Fatal, since front() needs an error to be there.
    ASSERT_FALSE(r.errors.empty());
    // Compares only the beginning of the first message, so the rest of its wording may change.
    EXPECT_EQ(r.errors.front().substr(0, c.error.size()), c.error);
    EXPECT_TRUE(r.image.empty());
  }
}

}  // namespace
}  // namespace parta::catgen
