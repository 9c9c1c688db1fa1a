#include "launcher.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "folder_reason.h"
#include "menu_fixture.h"
#include "notice.h"
#include "parta/crt.h"
#include "parta/dos.h"
#include "parta/graph.h"

namespace parta::starter {
namespace {

namespace fs = std::filesystem;
using menu::testing::at;
using menu::testing::CatalogueImage;
using menu::testing::text_at;

// What the stand-in lesson saw, run by run.
std::vector<std::string>& lesson_dirs() {
  static std::vector<std::string> dirs;
  return dirs;
}

// A lesson that notes where it started, leaves a file there and waits for a key.
void fake_lesson() {
  lesson_dirs().push_back(dos::GetDir().bytes());
  dos::File f;
  dos::Check(f.Create("RAN.TXT"), "fake lesson");
  dos::Check(f.Close(), "fake lesson");  // a new file has its name once it is complete
  crt::ReadKey();
}

const ProgramInfo& fake_geometry() {
  static const ProgramInfo info{"geometry", "Геометрия", &fake_lesson};
  return info;
}

constexpr LessonProgram kFakeLessons[] = {{"geometry", &fake_geometry}};

// A lesson on a graphics screen that a checked I/O error stops.
void stopping_lesson() {
  graph::InitGraph(graph::CGA, graph::CGAHi);
  dos::Check(160, "0001:0042");
}

const ProgramInfo& stopping_geometry() {
  static const ProgramInfo info{"geometry", "Геометрия", &stopping_lesson};
  return info;
}

constexpr LessonProgram kStoppingLessons[] = {{"geometry", &stopping_geometry}};

// A lesson that ends as the card files' fatal report ends it: its own two
// lines on the screen, then the stop with a line too long for one row of the
// notice.
constexpr const char* kReportLine = "1004: Index File created with different key or page size";
void reporting_lesson() {
  crt::WriteLn(Cp866View::FromBytes(kReportLine));
  crt::WriteLn("See KACCESS.ERR for more information");
  dos::StopProgram(4, Cp866View::FromBytes(kReportLine));
}

const ProgramInfo& reporting_geometry() {
  static const ProgramInfo info{"geometry", "Геометрия", &reporting_lesson};
  return info;
}

constexpr LessonProgram kReportingLessons[] = {{"geometry", &reporting_geometry}};

// Keeps every display it is shown, with the title of the program showing it.
class RecordingHost : public Host {
 public:
  struct Shown {
    std::string program;
    Frame frame;
  };
  explicit RecordingHost(std::vector<Shown>& shown, bool live = false)
      : shown_(shown), live_(live) {}
  bool live_keyboard() const override { return live_; }
  void begin_program(std::string_view title) override { title_ = title; }
  void present(const Frame& frame) override { shown_.push_back({title_, frame}); }

 private:
  std::vector<Shown>& shown_;
  bool live_;
  std::string title_;
};

// The programs in the order they ran, one entry per run.
std::vector<std::string> run_order(const std::vector<RecordingHost::Shown>& shown) {
  std::vector<std::string> order;
  for (std::size_t i = 0; i < shown.size(); ++i)
    if (i == 0 || shown[i].program != shown[i - 1].program) order.push_back(shown[i].program);
  return order;
}

class Launcher : public menu::testing::MenuTest {
 protected:
  Launcher() {
    lesson_dirs().clear();
    make_dir("GEOMETRY");
    make_dir("PAINTER");
    make_dir("OTHER");
    make_dir("ART");
    fs::create_directories(drive_d() / "GEO");
    CatalogueImage image;
    image.main(0, {"Геометрия", "C:\\GEOMETRY", "GEOMETRY.EXE"})
        .main(1, {"Живопись", "C:\\PAINTER", "PAINTER.EXE"})
        .main(2, {"Чужая", "C:\\OTHER", "rm"})
        .main(3, {"На диске D", "d:\\GEO", "geometry.exe"})
        .main(4, {"Без программы", "C:\\OTHER", ""})
        .main(5, {"Рисунки на экране компьютера", "c:\\art", "painter"});
    write_catalogue(image);
  }

  std::vector<RecordingHost::Shown> shown;

  fs::path drive_d() const { return drive_c() / ".." / "D"; }

  int run_launcher(const std::string& keys, std::span<const LessonProgram> lessons = kFakeLessons,
                   bool live = false) {
    Settings s = settings(keys);
    s.drives['D'] = fs::canonical(drive_d());
    Session session(std::move(s), std::make_unique<RecordingHost>(shown, live));
    return run_suite(session, {menu::program(), lessons});
  }
};

TEST_F(Launcher, RunsTheLessonWhereTheMenuLeftAndTheMenuAgainOnC) {
  const int code = run_launcher("Down Down Down Enter Space Enter Space Esc");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(lesson_dirs(), (std::vector<std::string>{"D:\\GEO", "C:\\GEOMETRY"}));
  EXPECT_TRUE(fs::exists(drive_d() / "GEO" / "RAN.TXT"));
  EXPECT_TRUE(fs::exists(drive_c() / "GEOMETRY" / "RAN.TXT"));
}

TEST_F(Launcher, RefusesWhatIsNoBuiltLessonWithANoticeAndBringsTheMenuBack) {
  struct Case {
    const char* keys;
    std::vector<std::string> lines;  // of the notice, from its second row
  };
  for (const Case& c : {
           // A lesson not built yet is named as the menu lists it, by the
           // entry of the directory the menu left.
           Case{"Down Enter", {"Этот урок ещё не готов: Живопись"}},
           Case{"Down Down Down Down Down Enter",
                {"Этот урок ещё не готов:", "Рисунки на экране компьютера"}},
           Case{"Down Down Enter",
                {"Программа rm", "не входит в комплект уроков,", "её нельзя запустить из меню."}},
           Case{"Down Down Down Down Enter", {"Для этого пункта не указана программа."}},
       }) {
    SCOPED_TRACE(c.keys);
    shown.clear();
    // Any key closes the notice, an extended one too.
    EXPECT_EQ(run_launcher(std::string(c.keys) + " Down Esc"), 0);
    EXPECT_TRUE(lesson_dirs().empty());
    ASSERT_EQ(run_order(shown), (std::vector<std::string>{"Меню уроков", "Парта", "Меню уроков"}));

    const auto notice = std::find_if(shown.begin(), shown.end(),
                                     [](const auto& s) { return s.program == "Парта"; });
    const Frame& f = notice->frame;
    EXPECT_EQ(text_at(f, 14, 9, 1), "╔");
    EXPECT_EQ(at(f, 14, 9).attr, 0x4F);
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      const std::string text = text_at(f, 16, 10 + static_cast<int>(i), 52);
      EXPECT_EQ(text.substr(0, c.lines[i].size()), c.lines[i]);
      EXPECT_EQ(text_at(f, 67, 10 + static_cast<int>(i), 1), "║") << "a line over the frame";
    }
    EXPECT_EQ(text_at(f, 16, 15, 21), "Нажмите любую клавишу");

    // The menu is back on its first row, not moved by the key that closed the notice.
    const auto back =
        std::find_if(notice, shown.end(), [](const auto& s) { return s.program == "Меню уроков"; });
    ASSERT_NE(back, shown.end());
    EXPECT_EQ(text_at(back->frame, 6, 3, 9), "Геометрия");
    EXPECT_EQ(at(back->frame, 6, 3).attr, 0x01);
  }
}

TEST_F(Launcher, PlatformExitCodesEndTheSession) {
  struct Case {
    const char* keys;
    int code;
  };
  for (const Case c : {Case{"", kExitScriptExhausted}, Case{"Enter", kExitScriptExhausted},
                       Case{"Down Enter", kExitScriptExhausted}, Case{"Esc", 0}}) {
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(run_launcher(c.keys), c.code);
  }
}

}  // namespace
}  // namespace parta::starter

namespace parta::starter {
namespace {

TEST_F(Launcher, AStoppedLessonsLineIsShownInTheWindowBeforeTheMenuComesBack) {
  const std::string line = "Runtime error 160 at 0001:0042.";
  // In the window: the notice with the line, a key, the menu again.
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run_launcher("Enter Space Esc", kStoppingLessons, true), 0);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(line), std::string::npos);
  ASSERT_EQ(run_order(shown),
            (std::vector<std::string>{"Меню уроков", "Геометрия", "Парта", "Меню уроков"}));
  const auto notice =
      std::find_if(shown.begin(), shown.end(), [](const auto& s) { return s.program == "Парта"; });
  EXPECT_EQ(text_at(notice->frame, 16, 10, 29), "Урок остановлен из-за ошибки:");
  EXPECT_EQ(text_at(notice->frame, 16, 11, static_cast<int>(line.size())), line);

  // Headless, the line goes to stderr only and the menu follows at once.
  shown.clear();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run_launcher("Enter Esc", kStoppingLessons, false), 0);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(line), std::string::npos);
  EXPECT_EQ(run_order(shown),
            (std::vector<std::string>{"Меню уроков", "Геометрия", "Меню уроков"}));
}

// A notice that a folder cannot be used shows the whole path and why: more
// lines than the usual box holds grow it upwards, inside the screen.
TEST_F(Launcher, ALongFolderNoticeGrowsItsBoxAndShowsEveryLine) {
  const std::string path = "/srv/parta/pupils/7a-grigorev-egor-" + std::string(60, 'x') + "/C";
  std::vector<Cp866Text> lines;
  for (const std::string& l : folder_notice("Папка ученика недоступна:", path, EACCES,
                                            {"Сообщите учителю.", "Или позовите учителя."}))
    lines.push_back(to_cp866(l));
  ASSERT_EQ(lines.size(), 7u) << "the path on three lines";
  Session session(settings("Enter"), std::make_unique<RecordingHost>(shown));
  show_notice(session, lines);
  ASSERT_FALSE(shown.empty());
  const Frame& f = shown.back().frame;
  EXPECT_EQ(text_at(f, 14, 7, 1), "╔") << "two rows higher";
  EXPECT_EQ(text_at(f, 16, 8, 25), "Папка ученика недоступна:");
  std::string joined;
  for (int row = 9; row <= 11; ++row) {
    const std::string text = text_at(f, 16, row, 50);
    joined += text.substr(0, text.find_last_not_of(' ') + 1);
  }
  EXPECT_EQ(joined, path);
  EXPECT_EQ(text_at(f, 16, 12, 25), "Причина: нет прав доступа");
  EXPECT_EQ(text_at(f, 16, 14, 21), "Или позовите учителя.");
  EXPECT_EQ(text_at(f, 16, 15, 21), "Нажмите любую клавишу");
}

TEST_F(Launcher, AReportsStopLineIsShownOnTwoRowsWhenItIsLong) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run_launcher("Enter Space Esc", kReportingLessons, true), 0);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(kReportLine), std::string::npos);
  ASSERT_EQ(run_order(shown),
            (std::vector<std::string>{"Меню уроков", "Геометрия", "Парта", "Меню уроков"}));
  const auto notice =
      std::find_if(shown.begin(), shown.end(), [](const auto& s) { return s.program == "Парта"; });
  EXPECT_EQ(text_at(notice->frame, 16, 10, 29), "Урок остановлен из-за ошибки:");
  EXPECT_EQ(text_at(notice->frame, 16, 11, 46), "1004: Index File created with different key or");
  EXPECT_EQ(text_at(notice->frame, 16, 12, 9), "page size");
}

}  // namespace
}  // namespace parta::starter
