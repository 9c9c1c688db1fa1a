/*
 * Follows a pupil from a line of the class list through the folder name derived from it and the
 * picker to a session on a drive of their own, and checks the folder lock and the renaming that
 * guard or move that folder. List, names, renaming and locks are tried directly. The sessions run
 * headless on a script of keys, with a one-lesson menu and a host that records window titles; exit
 * code, titles and the files on disk then show what happened. Runs within one test share the
 * folders, so their order matters.
 */
#include "classroom.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include "class_list.h"
#include "folder_lock.h"
#include "menu.h"
#include "menu_fixture.h"
#include "parta/crt.h"
#include "parta/dos.h"
#include "parta/testing/case_name.h"
#include "parta/testing/host_files.h"
#include "parta/testing/temp_dir.h"
#include "parta/testing/text_screen.h"
#include "picker.h"
#include "pupil_folder.h"
#include "pupil_rename.h"

namespace parta::starter {
namespace {

namespace fs = std::filesystem;
using parta::testing::TempDir;
using parta::testing::text_at;

TEST(ClassList, ReadsOnePupilALine) {
  const auto pupils = parse_class_list(
      "\xEF\xBB\xBF# 7 А\n  Иванов Петя \t\r\n\n   # not a pupil\nAnna\r\nЁлкин", "7a.txt");
  ASSERT_EQ(pupils.size(), 3u);
  EXPECT_EQ(pupils[0].name, "Иванов Петя");
  EXPECT_EQ(pupils[0].line, 2);
  EXPECT_EQ(pupils[1].name, "Anna");
  EXPECT_EQ(pupils[1].line, 5);
  EXPECT_EQ(pupils[2].name, "Ёлкин");
  // The class key comes from the list's file name without its extension; the folder is built from
  // it and the name, the old folder from the name alone.
  EXPECT_EQ(pupils[2].folder, class_pupil_folder_name("7a", "", "Ёлкин"));
  EXPECT_EQ(pupils[2].old_folder, pupil_folder_name("Ёлкин"));
  EXPECT_EQ(pupils[2].class_key, "7a");

  const auto with_ids = parse_class_list("Иванова Ирина ; 7a-14\nАня;15\n", "7a.txt");
  EXPECT_EQ(with_ids[0].name, "Иванова Ирина");
  EXPECT_EQ(with_ids[0].id, "7a-14");
  EXPECT_EQ(with_ids[1].name, "Аня");
  EXPECT_EQ(with_ids[1].id, "15");
  // The class gives 7a- and the id 7a-14-, nine characters together, before the rest of the folder
  // name.
  EXPECT_EQ(with_ids[0].folder.substr(0, 9), "7a-7a-14-") << with_ids[0].folder;
}

TEST(ClassList, RefusesWithTheLines) {
  struct Case {
    const char* name;
    std::string text, message;
  };
  for (const Case& c : {
           Case{"twice", "Аня\nБорис\n# x\n Аня\n",
                "7a.txt: lines 1 and 4 name the same pupil, Аня"},
           Case{"not_utf8", "Аня\n\xE0\xEF\n", "7a.txt:2: not UTF-8 text"},
           Case{"truncated", "Аня\xD0", "7a.txt:1: not UTF-8 text"},
           Case{"control", "Аня\x01\n", "7a.txt:1: a control character"},
           Case{"empty", "# nobody\n\n", "7a.txt: no pupils in the class list"},
           Case{"yo_and_case", "Ёлкин Пётр\nАня\nелкин  пётр\n",
                "7a.txt: lines 1 and 3 name the same pupil, елкин  пётр (as Ёлкин Пётр: "
                "letter case, ё and blanks aside)"},
           Case{"id_twice", "Аня ; 7\nБорис ; 7\n", "7a.txt: lines 1 and 2 give one id, 7"},
           Case{"no_id", "Аня ;\n", "7a.txt:1: no id after \";\" (NAME ; ID)"},
           Case{"no_name", "; 7\n", "7a.txt:1: no name before \";\" (NAME ; ID)"},
       }) {
    SCOPED_TRACE(c.name);
    try {
      parse_class_list(c.text, "7a.txt");
      ADD_FAILURE() << "accepted";
    } catch (const ClassListError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
  }
}

TEST(PupilFolder, IsReadableSafeAndOnePerName) {
  EXPECT_EQ(pupil_folder_name("Иванов Петя").substr(0, 13), "ivanov-petya-");
  EXPECT_EQ(pupil_folder_name("Щукин Ёж").substr(0, 14), "shchukin-yozh-");
  EXPECT_EQ(pupil_folder_name("../..").substr(0, 6), "pupil-");
  EXPECT_EQ(pupil_folder_name("Anna"), pupil_folder_name("Anna")) << "stable";
  // Names that read alike, differ in case or only in what the Latin form
  // drops, still get folders of their own.
  const std::vector<std::string> names = {
      "Anna",         "anna",        "ANNA",         "Анна",        "Anna ", "Иванов Петя",
      "Иванов  Петя", "Иванов-Петя", "Иванов Петя!", "Ивaнов Петя", "Ъ",     "Ь",
      "Ёж",           "Еж",          "Zoë",          "Zoe",         "а/б",   "а\\б"};
  std::set<std::string> folders;
  for (const std::string& n : names) {
    const std::string f = pupil_folder_name(n);
    folders.insert(f);
    EXPECT_LE(f.size(), 43u) << n;
    // Small Latin letters, digits and the hyphen alone: no two folders can then differ only by
    // letter case, and no separator or dot gets into a path.
    for (const char ch : f)
      EXPECT_TRUE((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-') << n;
  }
  EXPECT_EQ(folders.size(), names.size());
}

// The folder follows the class and the id, else the class and the name
// compared normalised.
TEST(PupilFolder, OnePerClassAndIdOrNormalisedName) {
  EXPECT_NE(class_pupil_folder_name("7a", "", "Иванова Ирина"),
            class_pupil_folder_name("7b", "", "Иванова Ирина"));
  // Case, ё against е and the doubled blank all vanish in the normalised name, so one folder
  // serves both spellings.
  EXPECT_EQ(class_pupil_folder_name("7a", "", "Ёлкин  Пётр"),
            class_pupil_folder_name("7a", "", "елкин Петр"));
  EXPECT_EQ(class_pupil_folder_name("7a", "14", "Ёлкин"),
            class_pupil_folder_name("7a", "14", "Елкин"));
  EXPECT_NE(class_pupil_folder_name("7a", "14", "Аня"), class_pupil_folder_name("7a", "15", "Аня"));
  // An id and a name of the same text must not meet, so the folder depends on which of the two was
  // given.
  EXPECT_NE(class_pupil_folder_name("7a", "", "14"), class_pupil_folder_name("7a", "14", "Аня"));
  EXPECT_EQ(normalised_name(" ЁЛКИН\tПётр "), "елкин петр");

  // pupil.txt decides: by id where both have one, else by the name.
  TempDir dir;
  const auto pupils = parse_class_list("Елкин Пётр\nАня ; 15\n", "7a.txt");
  EXPECT_TRUE(folder_is_the_pupils(dir.path(), pupils[0])) << "no pupil.txt yet";
  parta::testing::write_file(dir.path() / kPupilNameFile, "ёлкин  пётр\n");
  EXPECT_TRUE(folder_is_the_pupils(dir.path(), pupils[0]));
  EXPECT_FALSE(folder_is_the_pupils(dir.path(), pupils[1]));
  // Replaces the file whole: three lines now, and the id in the third outranks the name in the
  // next two checks.
  write_pupil_file(dir.path(), pupils[1]);
  EXPECT_EQ(parta::testing::read_file(dir.path() / kPupilNameFile), "Аня\nclass: 7a\nid: 15\n");
  EXPECT_TRUE(folder_is_the_pupils(dir.path(), parse_class_list("Анна ; 15\n", "7a.txt")[0]))
      << "a corrected name, the same id";
  EXPECT_FALSE(folder_is_the_pupils(dir.path(), parse_class_list("Аня ; 16\n", "7a.txt")[0]));
  // Never written through a link.
  fs::remove(dir.path() / kPupilNameFile);
  // The link's target does not exist, so writing through the link would create it; its absence
  // afterwards shows that the link was not followed.
  fs::create_symlink(dir.path() / "target", dir.path() / kPupilNameFile);
  write_pupil_file(dir.path(), pupils[0]);
  EXPECT_FALSE(fs::exists(dir.path() / "target"));
  EXPECT_FALSE(fs::is_symlink(dir.path() / kPupilNameFile));
}

// Lists built here have the class key class, from class.txt. A folder does not depend on the
// position in the list, so a list of one name gives the same folder as a longer one.
std::vector<Pupil> pupils_of(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& n : names) text += n + "\n";
  return parse_class_list(text, "class.txt");
}

const std::vector<std::string> kClass = {"Петров Иван", "Иванов Петя", "Иванова Анна",
                                         "Anna",        "Ёлкин",       "Zoë"};

Pick pick(const std::string& keys, const std::vector<std::string>& names = kClass,
          bool kiosk = false) {
  TempDir dir;
  // The keys are the whole input: when they run out without a choice, the session ends and the
  // frame last shown can be examined.
  Session session(Settings::headless(dir.path(), keys), std::make_unique<HeadlessHost>());
  return pick_pupil(session, pupils_of(names), kiosk);
}

TEST(Picker, ChoosesByArrowsPagesAndFirstLetters) {
  std::vector<std::string> many;
  for (int i = 1; i <= 40; ++i) many.push_back("Ученик " + std::to_string(i));
  struct Case {
    const char* name;
    std::string keys;
    std::optional<std::size_t> chosen;
    bool many = false;
  };
  // Positions count from 0. A page is 17 rows: one PgDn gives 17, three would give 51 and stop at
  // 39, and End with PgUp gives 39 - 17 = 22. Backspace turns Иванова into Иванов, whose first
  // match is 1. After Ив and Down the search starts afresh, so П finds 0.
  for (const Case& c : {
           Case{"first", "Enter", 0},
           Case{"down_up", "Down Down Down Up Enter", 2},
           Case{"no_wrap", "Up Enter", 0},
           Case{"end_home", "End Enter", 5},
           Case{"home", "End Home Enter", 0},
           Case{"letters", "\"Ив\" Enter", 1},
           Case{"more_letters", "\"Иванова\" Enter", 2},
           Case{"any_case", "\"иВАНОВА\" Enter", 2},
           Case{"latin", "\"a\" Enter", 3},
           Case{"yo", "\"ё\" Enter", 4},
           Case{"new_search", "\"Ива\" \"П\" Enter", 0},  // no "ИваП": "П" alone
           Case{"backspace", "\"Иванова\" Backspace Enter", 1},
           Case{"arrow_ends_search", "\"Ив\" Down \"П\" Enter", 0},
           Case{"esc", "Down Esc", std::nullopt},
           Case{"page_down", "PgDn Enter", 17, true},
           Case{"page_down_twice", "PgDn PgDn PgDn Enter", 39, true},
           Case{"page_up", "End PgUp Enter", 22, true},
       }) {
    SCOPED_TRACE(c.name);
    const Pick p = pick(c.keys, c.many ? many : kClass);
    EXPECT_EQ(p.chosen, c.chosen);
    EXPECT_EQ(p.run.exit_code, 0);
  }
  // A kiosk stays in the picker on Esc.
  const Pick kiosk = pick("Down Esc Esc Enter", kClass, true);
  EXPECT_EQ(kiosk.chosen, 1u);
  // In a kiosk the Esc is swallowed and the picker waits for more keys, so the script runs out;
  // outside a kiosk an Esc ends the picker with code 0.
  EXPECT_EQ(pick("Esc", kClass, true).run.exit_code, kExitScriptExhausted);
}

TEST(Picker, ShowsTheNamesInTheirOrderInCp866) {
  // No Enter at the end: the picker is still on screen when the script stops, with the highlight
  // on the last name.
  const Pick p = pick("Down Down \"Ё\" Up Up End");
  const Frame& f = p.run.frame;
  // Name i stands in row 7 + i from column 23, so Zoë at position 5 is in row 12.
  EXPECT_EQ(text_at(f, 23, 7, 12), "Петров Иван ");
  EXPECT_EQ(text_at(f, 23, 8, 11), "Иванов Петя");
  EXPECT_EQ(text_at(f, 23, 10, 4), "Anna");
  EXPECT_EQ(text_at(f, 23, 11, 5), "Ёлкин");
  EXPECT_EQ(text_at(f, 23, 12, 3), "Zo?") << "a character CP866 lacks";
  EXPECT_EQ(parta::testing::at(f, 23, 12).attr, 0x01) << "the highlight";
  EXPECT_EQ(parta::testing::at(f, 23, 7).attr, 0x1F);
  EXPECT_EQ(text_at(f, 21, 6, 1), "╔");
  EXPECT_EQ(text_at(f, 23, 2, 17), "Выберите своё имя");
}

// The stand-in lesson leaves a file where it runs and waits for a key.
void fake_lesson() {
  // The name has no folder, so the file lands in the current directory, and its place tells whose
  // drive the lesson ran on.
  dos::File f;
  dos::Check(f.Create("WORK.PSN"), "fake lesson");
  dos::Check(f.Close(), "fake lesson");
  // Takes one key of the script; a session that starts the lesson has to supply it.
  crt::ReadKey();
}

const ProgramInfo& fake_geometry() {
  static const ProgramInfo info{"geometry", "Геометрия", &fake_lesson};
  return info;
}

constexpr LessonProgram kLessons[] = {{"geometry", &fake_geometry}};

// Keeps the window titles of the runs, in order; fetches a file whose
// content is elsewhere as "fetched" when that is set (else it cannot).
class TitleHost : public Host {
 public:
  // The list of titles belongs to the caller and must outlive the session that owns this host; the
  // text to fetch is kept as a copy.
  TitleHost(std::vector<std::string>& titles, std::string fetched)
      : titles_(titles), fetched_(std::move(fetched)) {}
  void begin_program(std::string_view title) override { titles_.emplace_back(title); }
  void fetch_file(const fs::path& file) override {
    if (fetched_.empty()) return;
    parta::testing::write_file(file, fetched_);
    // The sticky bit marks a file whose content is elsewhere, so it has to go once the content is
    // written.
    fs::permissions(file, fs::perms::sticky_bit, fs::perm_options::remove);
  }

 private:
  std::vector<std::string>& titles_;
  std::string fetched_;
};

class Classroom_ : public ::testing::Test {
 protected:
  Classroom_() {
    // The share exists from the start but holds no pupils folder; start is left to each test that
    // runs a session.
    fs::create_directories(dir.path() / "share");
    menu::testing::CatalogueImage image;
    image.main(0, {"Геометрия", "C:\\GEOMETRY", "GEOMETRY.EXE"});
    catalogue = image.bytes();
  }
  int run(const std::string& keys, bool kiosk = false, const std::string& share = "share") {
    // Titles are per run; drives_in_use is not cleared and gathers over the whole test.
    titles.clear();
    Session session(Settings::headless(dir.path() / "start", keys),
                    std::make_unique<TitleHost>(titles, fetched));
    Classroom room{pupils_of({"Иванов Петя", "Anna"}), dir.path() / share, kiosk, catalogue, {}};
    // Called with the drive when a pupil begins and with an empty path when they leave.
    room.drive_changed = [this](const fs::path& c) { drives_in_use.push_back(c); };
    return run_classroom(session, {menu::program(), kLessons}, room);
  }
  fs::path drive(const std::string& name) const {
    // Worked out from the class folder name alone, not by looking on disk, so it names the
    // expected place even before anything is there.
    return dir.path() / "share" / "pupils" / pupils_of({name})[0].folder / "C";
  }

  TempDir dir;
  std::vector<std::uint8_t> catalogue;
  std::vector<std::string> titles;
  std::vector<fs::path> drives_in_use;
  std::string fetched;  // what the host fetches for a placeholder ("": it cannot)
};

TEST_F(Classroom_, EachPupilWorksOnADriveOfTheirOwnAndThePickerComesBack) {
  fs::create_directories(dir.path() / "start");
  // Petya runs the lesson and leaves; Anna only looks at the menu; Esc ends.
  EXPECT_EQ(run("Enter Enter Space Esc Down Enter Esc Esc"), 0);
  EXPECT_EQ(titles,
            (std::vector<std::string>{"Выбор ученика", "Иванов Петя — Меню уроков",
                                      "Иванов Петя — Геометрия", "Иванов Петя — Меню уроков",
                                      "Выбор ученика", "Anna — Меню уроков", "Выбор ученика"}));
  EXPECT_TRUE(fs::exists(drive("Иванов Петя") / "GEOMETRY" / "WORK.PSN"));
  EXPECT_TRUE(fs::exists(drive("Anna") / "INDEX.DAT")) << "laid out on the first start";
  EXPECT_TRUE(fs::is_directory(drive("Anna") / "GEOMETRY"));
  EXPECT_FALSE(fs::exists(drive("Anna") / "GEOMETRY" / "WORK.PSN"));
  EXPECT_EQ(parta::testing::read_file(drive("Anna") / ".." / kPupilNameFile),
            "Anna\nclass: class\n");
  EXPECT_FALSE(last_start(drive("Anna").parent_path()).empty());

  // The second start keeps what is there.
  parta::testing::write_file(drive("Anna") / "INDEX.DAT", "Anna's own");
  EXPECT_EQ(run("Down Enter Esc Esc"), 0);
  EXPECT_EQ(parta::testing::read_file(drive("Anna") / "INDEX.DAT"), "Anna's own");
  EXPECT_TRUE(fs::exists(drive("Иванов Петя") / "GEOMETRY" / "WORK.PSN"));

  // Headless, the end of the key script ends the session in the picker too.
  EXPECT_EQ(run("Enter Esc"), kExitScriptExhausted);
  // A kiosk's picker stays after Esc.
  EXPECT_EQ(run("Esc Enter Esc Esc", true), kExitScriptExhausted);
  // The first Esc changes nothing, Enter and Esc visit the menu once, and the last Esc leaves the
  // picker waiting until the script is used up.
  EXPECT_EQ(titles, (std::vector<std::string>{"Выбор ученика", "Иванов Петя — Меню уроков",
                                              "Выбор ученика"}));
}

// A folder of the earlier rule is moved only with its files' content here:
// a placeholder whose content the host cannot fetch keeps it where it is.
TEST_F(Classroom_, MovesAnEarlierFolderOnlyWithItsContent) {
  fs::create_directories(dir.path() / "start");
  const fs::path petya = dir.path() / "share" / "pupils" / pupil_folder_name("Иванов Петя");
  fs::create_directories(petya / "C");
  parta::testing::write_file(petya / kPupilNameFile, "Иванов Петя\n");
  parta::testing::write_file(petya / "C" / "OLD.TXT", std::string(4, '\0'));
  // Makes the file a placeholder: four zero bytes stand in for its content, and the host of the
  // first run, with fetched empty, cannot supply it.
  fs::permissions(petya / "C" / "OLD.TXT", fs::perms::sticky_bit, fs::perm_options::add);
  EXPECT_EQ(run("Enter Esc Esc"), 0);
  EXPECT_TRUE(content_elsewhere(petya / "C" / "OLD.TXT")) << "left where it is";
  EXPECT_FALSE(fs::exists(drive("Иванов Петя") / "OLD.TXT"));

  // The first run gave the pupil a new folder; it is taken away so that the second run again finds
  // only the earlier one.
  fs::remove_all(drive("Иванов Петя").parent_path());
  fetched = "work";
  EXPECT_EQ(run("Enter Esc Esc"), 0);
  EXPECT_EQ(parta::testing::read_file(drive("Иванов Петя") / "OLD.TXT"), "work");
  EXPECT_FALSE(content_elsewhere(drive("Иванов Петя") / "OLD.TXT"));
  EXPECT_FALSE(fs::exists(petya));
}

// The browser page points its file buttons at the drive in use.
TEST_F(Classroom_, TellsWhoseDriveIsInUseAndWhenItIsFreeAgain) {
  fs::create_directories(dir.path() / "start");
  EXPECT_EQ(run("Enter Esc Down Enter Esc Esc"), 0);
  // The empty path after each drive tells that it is free; ending the picker adds no entry.
  EXPECT_EQ(drives_in_use, (std::vector<fs::path>{drive("Иванов Петя"), {}, drive("Anna"), {}}));
}

TEST_F(Classroom_, APupilInUseElsewhereOrAForeignFolderIsRefusedAndThePickerComesBack) {
  fs::create_directories(dir.path() / "start");
  const fs::path petya = drive("Иванов Петя").parent_path();
  fs::create_directories(petya);
  {
    // A second lock in this process counts as a foreign one, so it can stand for another computer;
    // it is released at the end of the block, before the later runs.
    const FolderLock other_pc(petya);  // the same pupil on another computer
    ASSERT_EQ(other_pc.state(), FolderLock::State::Held);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run("Enter Esc"), 0);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Парта уже запущена для ученика"),
              std::string::npos);
    EXPECT_EQ(titles, (std::vector<std::string>{"Выбор ученика", "Выбор ученика"}));
    EXPECT_FALSE(fs::exists(petya / "C"));
  }
  // A share that cannot be written: said, and the next pupil may try.
  parta::testing::write_file(dir.path() / "not-a-folder", "");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run("Enter Down Enter Esc", false, "not-a-folder"), 0);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("Папка ученика недоступна"),
            std::string::npos);
  // Both pupils are refused, so the picker comes up three times and no menu does.
  EXPECT_EQ(titles.size(), 3u);

  // The lock is free by now; only the name in pupil.txt stands in the way, and nothing is laid out
  // in a folder that is not the pupil's.
  parta::testing::write_file(petya / kPupilNameFile, "Someone Else\n");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run("Enter Esc"), 0);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("принадлежит другому ученику"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(petya / "C"));
}

// A folder of the earlier rule (the exact name alone) is moved whole into
// the class's folder on the pupil's next start, also for a name corrected
// since ("Ёлкин" in the folder, "Елкин" in the list now). A share gone makes
// nothing on the local disk.
TEST_F(Classroom_, KeepsTheWorkOfFoldersOfTheEarlierRule) {
  fs::create_directories(dir.path() / "start");
  const fs::path pupils = dir.path() / "share" / "pupils";
  const fs::path petya = pupils / pupil_folder_name("Иванов Петя");
  fs::create_directories(petya / "C" / "GEOMETRY");
  parta::testing::write_file(petya / kPupilNameFile, "Иванов Петя\n");
  parta::testing::write_file(petya / "C" / "GEOMETRY" / "OLD.PSN", "work");
  // The earlier rule keeps capitals apart, so this folder differs from the one for Anna, and only
  // the normalised name in pupil.txt links it to her.
  const fs::path anna = pupils / pupil_folder_name("ANNA");
  fs::create_directories(anna / "C" / "GEOMETRY");
  parta::testing::write_file(anna / kPupilNameFile, "ANNA\n");
  parta::testing::write_file(anna / "C" / "GEOMETRY" / "OLD.PSN", "hers");
  // A folder named otherwise (another class's, made by a teacher tool) is no
  // folder of the earlier rule, whatever its pupil.txt says.
  const fs::path other_class = pupils / "7b-anna-0123456789";
  fs::create_directories(other_class / "C");
  parta::testing::write_file(other_class / kPupilNameFile, "Anna\n");
  // Found before the move, as the teacher tools look.
  EXPECT_EQ(pupil_dir(dir.path() / "share", pupils_of({"Иванов Петя"})[0]), petya);

  EXPECT_EQ(run("Enter Esc Down Enter Esc Esc"), 0);
  EXPECT_EQ(parta::testing::read_file(drive("Иванов Петя") / "GEOMETRY" / "OLD.PSN"), "work");
  EXPECT_EQ(parta::testing::read_file(drive("Anna") / "GEOMETRY" / "OLD.PSN"), "hers");
  EXPECT_FALSE(fs::exists(petya));
  EXPECT_FALSE(fs::exists(anna));
  EXPECT_TRUE(fs::exists(other_class)) << "another class's folder is never taken";

  fs::remove_all(dir.path() / "gone");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run("Enter Esc", false, "gone/share"), 0);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Папка ученика недоступна"), std::string::npos) << said;
  // The missing parent must not appear, or work would be saved on the local disk where the share
  // should be.
  EXPECT_FALSE(fs::exists(dir.path() / "gone"));
}

TEST(PupilRename, MovesTheFolderToTheCorrectedName) {
  TempDir dir;
  const auto list = parse_class_list("Ёлкин Пётр\nАня\nБорис\n", "7a.txt");
  const fs::path pupils = dir.path() / "pupils";
  for (const Pupil& p : list) {
    fs::create_directories(pupils / p.folder / "C");
    write_pupil_file(pupils / p.folder, p);
  }
  parta::testing::write_file(pupils / list[1].folder / "C" / "W.PSN", "work");
  std::string out, err;
  const auto rename = [&](const std::string& from, const std::string& to) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int code = rename_pupil(list, dir.path(), from, to, stdout, stderr);
    out = ::testing::internal::GetCapturedStdout();
    err = ::testing::internal::GetCapturedStderr();
    return code;
  };
  const fs::path anna = pupils / class_pupil_folder_name("7a", "", "Анна");
  EXPECT_EQ(rename("Аня", "Анна"), 0) << err;
  EXPECT_EQ(parta::testing::read_file(anna / "C" / "W.PSN"), "work");
  EXPECT_EQ(parta::testing::read_file(anna / kPupilNameFile), "Анна\nclass: 7a\n");
  EXPECT_FALSE(fs::exists(pupils / list[1].folder));
  // The list still has the old name after the rename, so the tool warns that the new one is not in
  // it.
  EXPECT_NE(err.find("not in the class list yet"), std::string::npos);
  // Normalised alike: the same folder, only the name in pupil.txt.
  EXPECT_EQ(rename("Ёлкин Пётр", "Елкин Петр"), 0) << err;
  EXPECT_EQ(parta::testing::read_file(pupils / list[0].folder / kPupilNameFile),
            "Елкин Петр\nclass: 7a\n");

  EXPECT_EQ(rename("Вера", "Верa"), 2);
  EXPECT_NE(err.find("Вера has no folder"), std::string::npos) << err;
  // Refused because of the folder the first rename made; Boris keeps his, which the last case
  // needs.
  EXPECT_EQ(rename("Борис", "Анна"), 2);
  EXPECT_NE(err.find("Анна has a folder already"), std::string::npos) << err;
  {
    // A held lock means a session is open, so the folder must not be moved from under it.
    const FolderLock at_work(pupils / list[2].folder);
    EXPECT_EQ(rename("Борис", "Борис Б"), 2);
    EXPECT_NE(err.find("Борис is at work"), std::string::npos) << err;
  }
  EXPECT_TRUE(fs::exists(pupils / list[2].folder / kPupilNameFile));
}

TEST(FolderLock, NeverOpensALinkAndMakesNoParents) {
  TempDir dir;
  // Content to lose: a lock opened through the link would write its own line here.
  parta::testing::write_file(dir.path() / "target", "keep");
  fs::create_symlink(dir.path() / "target", dir.path() / kLockFileName);
  try {
    const FolderLock lock(dir.path());
    ADD_FAILURE() << "opened through the link";
  } catch (const fs::filesystem_error& e) {
    // ELOOP is what open reports for a link it was told not to follow.
    EXPECT_EQ(e.code().value(), ELOOP);
    EXPECT_EQ(e.path1(), dir.path() / kLockFileName);
  }
  EXPECT_EQ(parta::testing::read_file(dir.path() / "target"), "keep");
  EXPECT_THROW(FolderLock(dir.path() / "no" / "such"), fs::filesystem_error);
  EXPECT_FALSE(fs::exists(dir.path() / "no"));
}

TEST(FolderLock, OneHolderAtATimeEvenInOneProcess) {
  TempDir dir;
  {
    const FolderLock first(dir.path());
    ASSERT_EQ(first.state(), FolderLock::State::Held);
    // A lock that is taken throws nothing: the second object exists, reports InUse and can name
    // the holder.
    const FolderLock second(dir.path());
    EXPECT_EQ(second.state(), FolderLock::State::InUse);
    EXPECT_NE(second.holder().find(" pid "), std::string::npos) << second.holder();
  }
  // The first lock ended with its block, so the same folder can be taken again at once.
  const FolderLock again(dir.path());
  EXPECT_EQ(again.state(), FolderLock::State::Held);
}

}  // namespace
}  // namespace parta::starter
