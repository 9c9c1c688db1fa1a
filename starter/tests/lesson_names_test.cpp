#include "lesson_names.h"

#include <gtest/gtest.h>

#include <set>

#include "lesson_table.h"

namespace parta::starter {
namespace {

TEST(LessonNames, FileNamesMapToLessonsOrToNothing) {
  struct Case {
    const char* file;
    const char* lesson;  // nullptr: refused
  };
  for (const Case c : {
           Case{"GEOMETRY.EXE", "geometry"},
           Case{"geometry.exe", "geometry"},
           Case{"Plotter", "plotter"},
           Case{"PAINTER.COM", "painter"},
           Case{"HANOI.", "hanoi"},
           Case{"COUNTRIES.EXE", "countries"},
           Case{"COUNTRIE.EXE", "countries"},  // cut to eight letters
           Case{"PROJECTI.EXE", "projectile"},
           Case{"projectile", "projectile"},
           Case{"GEOMETRY.TXT", nullptr},
           Case{"GEOMETRY.EXE.EXE", nullptr},
           Case{"GEOMETR.EXE", nullptr},
           Case{"COUNTRI.EXE", nullptr},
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
      EXPECT_EQ(lesson.value_or("(none)"), c.lesson);
    }
  }
}

TEST(LessonTable, EachBuiltLessonIsTheProgramOfItsName) {
  std::set<std::string_view> seen;
  for (const LessonProgram& p : built_lessons()) {
    SCOPED_TRACE(p.name);
    EXPECT_NE(std::find(kLessonNames.begin(), kLessonNames.end(), p.name), kLessonNames.end());
    EXPECT_EQ(std::string_view(p.program().name), p.name);
    EXPECT_TRUE(seen.insert(p.name).second);
  }
}

}  // namespace
}  // namespace parta::starter
