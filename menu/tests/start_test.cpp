/*
 * Checks what starting an entry leaves behind: exit code, start request, current drive and
 * directory, and the last screen. Most tests go through the menu with scripted keys; one calls
 * StartEntry directly, because the menu would draw over the message it is after. Exit code 1 means
 * an entry was started, 10 that the menu was ended with Esc.
 */
#include "start.h"

#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "menu_state.h"
#include "parta/crt.h"
#include "parta/dos.h"

namespace parta::menu::testing {
namespace {

using MenuStart = MenuTest;

// Builds the expected bytes: "B.EXE" gives 5, the five characters and 0. Characters are taken as
// they are, which suits plain ASCII names.
std::vector<std::uint8_t> request_for(const std::string& name) {
  std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(name.size())};
  for (char c : name) bytes.push_back(static_cast<std::uint8_t>(c));
  bytes.push_back(0);
  return bytes;
}

TEST_F(MenuStart, EnterLeavesTheFileNameAsStartRequest) {
  make_dir("KROLM");
  // An ordinary name, an empty one, whose request is just two zeros, and one that fills all 13
  // characters of the field.
  for (const std::string name : {"LESSN1.EXE", "", "COUNTRIES.EXE"}) {
    SCOPED_TRACE(name);
    CatalogueImage image;
    image.main(0, {"Урок", "C:\\KROLM", name});
    write_catalogue(image);
    const RunResult r = run("Enter");
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.request, request_for(name));
    EXPECT_EQ(r.dos_dir, "C:\\KROLM");
    // The title line is left on the cleared screen, with the typing cursor.
    EXPECT_EQ(text_at(r.frame, 1, 1, 5), "Урок ");
    EXPECT_EQ(at(r.frame, 1, 1).attr, 0x0F);
    EXPECT_EQ(r.frame.cursor_start, 6);
    EXPECT_EQ(read_bytes(index_file()), image.bytes());  // unmodified: not rewritten
  }
}

TEST_F(MenuStart, FirstCharacterOfThePathNamesTheDriveInEitherCase) {
  // The folder for D: lies beside that of C: and is handed to the session below, so only a real
  // change of drive can find LESSON.
  fs::create_directories(drive_c() / ".." / "D" / "LESSON");
  for (const std::string path : {"d:\\LESSON", "D:\\lesson"}) {
    SCOPED_TRACE(path);
    CatalogueImage image;
    image.main(0, {"Урок", path, "LESSN1.EXE"});
    write_catalogue(image);
    const RunResult r = run("Enter", [&](Settings& s) { s.drives['D'] = drive_c() / ".." / "D"; });
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.drive, 'D');
    // DOS reports the directory in capitals, however the catalogue spells it.
    EXPECT_EQ(r.dos_dir, "D:\\LESSON");
    EXPECT_EQ(r.request, request_for("LESSN1.EXE"));
  }
}

TEST_F(MenuStart, OnlyTheExactGroupMarkOpensAGroup) {
  make_dir("SUB");
  struct Case {
    const char* path;
    int exit_code;  // 1: the sub-entry started; 10: started as a program and failed
  };
  for (const Case c : {Case{"[menu]", 1}, Case{"[MENU]", 10}, Case{"[menu] ", 10}}) {
    SCOPED_TRACE(c.path);
    CatalogueImage image;
    image.main(0, {"Группа", c.path, ""}).sub(0, 0, {"Пункт", "C:\\SUB", "SUB.EXE"});
    write_catalogue(image);
    // With the exact mark the first Enter opens the group and the second starts its first
    // sub-entry, so Esc is never read. Otherwise both Enters fail on the path, and Esc ends the
    // menu with 10.
    const RunResult r = run("Enter Enter Esc");
    EXPECT_EQ(r.exit_code, c.exit_code);
    if (c.exit_code == 1) {
      EXPECT_EQ(r.request, request_for("SUB.EXE"));
    }
  }
}

TEST_F(MenuStart, MissingPathIsReportedAndTheDriveStays) {
  CatalogueImage image;
  image.main(0, {"Пусто", "D:\\NOWHERE", "X.EXE"});
  write_catalogue(image);
  const ProgramInfo probe{"probe", "probe", [] {
                            MenuState s;
                            s.catalogue.Load();
                            StartEntry(s, s.catalogue.MainEntry(0));
                            crt::Write(dos::GetDir());
                          }};
  Settings settings = Settings::headless(drive_c(), "");
  // D: exists but has no such directory, so it is the path that fails and not the drive.
  settings.drives['D'] = drive_c();
  Session session(std::move(settings), std::make_unique<HeadlessHost>());
  const RunResult r = session.run(probe);
  EXPECT_EQ(r.exit_code, 0);  // StartEntry came back
  EXPECT_EQ(text_at(r.frame, 1, 1, 6), "Пусто ");
  EXPECT_EQ(text_at(r.frame, 1, 2, 18), "Путь не найден    ");
  // Written by the probe after the message: C: is still the current drive.
  EXPECT_EQ(text_at(r.frame, 1, 3, 3), "C:\\");
  EXPECT_EQ(r.request, (std::vector<std::uint8_t>{0, 0}));
}

TEST_F(MenuStart, FailedStartRedrawsTheMenuAndSelectingGoesOn) {
  make_dir("B");
  CatalogueImage image;
  image
      .main(0, {"", "", ""})  // blank: tries the empty path
      .main(1, {"Группа", "[menu]", ""})
      .sub(1, 0, {"Хороший", "C:\\B", "B.EXE"})
      .sub(1, 1, {"Плохой", "C:\\NONE", "N.EXE"});
  write_catalogue(image);
  // Enter fails on the blank row. Down and Enter open the group, where Down and Enter fail on sub
  // row 1. Esc and Enter leave the group and open it again on that row, and Up and Enter start sub
  // row 0.
  const RunResult r =
      run("Enter snap:main Down Enter Down Enter snap:group Esc Enter snap:again Up Enter");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.request, request_for("B.EXE"));

  const Frame main = snapshot("main");
  EXPECT_EQ(text_at(main, 1, 1, 1), "░");
  EXPECT_EQ(at(main, 6, 3).attr, 0x01);  // still on the blank row

  const Frame group = snapshot("group");
  EXPECT_EQ(text_at(group, 1, 1, 1), "░");
  EXPECT_EQ(at(group, 45, 10).attr, 0x01);  // the failed row of the group list
  EXPECT_EQ(at(group, 45, 8).attr, 0x1F);
  // The main list's row is not highlighted while the group list is in use.
  EXPECT_EQ(at(group, 6, 5).attr, 0x1F);

  // Back in the group list after Esc: the sub row was kept.
  EXPECT_EQ(at(snapshot("again"), 45, 10).attr, 0x01);
}

}  // namespace
}  // namespace parta::menu::testing
