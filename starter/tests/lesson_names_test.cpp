/*
 * Checks that the file names in a catalogue, the list of lesson names and the table of built
 * lessons agree. lesson_for_file turns a file name into a lesson or into nothing, and the bundled
 * catalogue is read entry by entry through it.
 */
#include "lesson_names.h"

#include <gtest/gtest.h>

#include <set>

#include "bundled_catalogue.h"
#include "catalogue_format.h"
#include "lesson_table.h"

namespace parta::starter {
namespace {

TEST(LessonNames, FileNamesMapToLessonsOrToNothing) {
  struct Case {
    const char* file;
    const char* lesson;  // nullptr: refused
  };
  for (const Case c : {
           // Case is ignored, and .EXE, .COM, a bare dot or no extension are accepted. A path, a
           // second extension or a trailing space is refused.
           Case{"GEOMETRY.EXE", "geometry"},
           Case{"geometry.exe", "geometry"},
           Case{"Plotter", "plotter"},
           Case{"PAINTER.COM", "painter"},
           Case{"HANOI.", "hanoi"},
           Case{"COUNTRIES.EXE", "countries"},
           Case{"projectile", "projectile"},
           Case{"GEOMETRY.TXT", nullptr},
           Case{"GEOMETRY.EXE.EXE", nullptr},
           Case{"GEOMETR.EXE", nullptr},
           Case{"COUNTRIE.EXE", nullptr},  // a name cut to eight letters is another name
           Case{"PROJECTI.EXE", nullptr},
           Case{"HANOI.EXE ", nullptr},
           Case{"MENU.EXE", nullptr},  // the menu is no lesson
           Case{"../x.exe", nullptr},
           Case{"C:\\GEOMETRY\\GEOMETRY.EXE", nullptr},
           Case{"rm", nullptr},
           Case{".EXE", nullptr},
           Case{"", nullptr},
       }) {
    SCOPED_TRACE(c.file);
    const auto lesson = lesson_for_file(c.file);
    if (c.lesson == nullptr) {
      EXPECT_FALSE(lesson.has_value()) << *lesson;
    } else {
      // value_or turns an empty result into an ordinary failure instead of a read of an empty
      // optional.
      EXPECT_EQ(lesson.value_or("(none)"), c.lesson);
    }
  }
}

// Every program of the shipped catalogue starts its lesson, each lesson once.
TEST(LessonNames, BundledCatalogueNamesEveryLessonOnce) {
  namespace cat = menu::catalogue;
  const auto image = bundled_catalogue();
  // The set holds views, so what lesson_for_file returns must not point into the loop's local
  // string.
  std::set<std::string_view> lessons;
  // Index -1 stands for the group's main entry, and 0 upwards for its sub-entries.
  for (int g = 0; g < cat::kGroups; ++g)
    for (int j = -1; j < cat::kSubEntries; ++j) {
      const std::size_t at =
          (j < 0 ? cat::MainOffset(g) : cat::SubOffset(g, j)) + cat::kFileName.offset;
      // The name is read up to its first zero byte.
      const std::string file(reinterpret_cast<const char*>(image.data() + at));
      if (file.empty()) continue;
      const auto lesson = lesson_for_file(file);
      ASSERT_TRUE(lesson.has_value()) << file;
      EXPECT_TRUE(lessons.insert(*lesson).second) << file;
    }
  EXPECT_EQ(lessons.size(), kLessonNames.size());
}

TEST(LessonTable, EachBuiltLessonIsTheProgramOfItsName) {
  std::set<std::string_view> seen;
  for (const LessonProgram& p : built_lessons()) {
    SCOPED_TRACE(p.name);
    // The check runs one way: a built lesson must be in kLessonNames, but a listed lesson need not
    // be built.
    EXPECT_NE(std::find(kLessonNames.begin(), kLessonNames.end(), p.name), kLessonNames.end());
    EXPECT_EQ(std::string_view(p.program().name), p.name);
    EXPECT_TRUE(seen.insert(p.name).second);
  }
}

}  // namespace
}  // namespace parta::starter
