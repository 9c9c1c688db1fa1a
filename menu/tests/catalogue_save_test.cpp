#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "menu_fixture.h"
#include "parta/dos.h"
#include "parta/testing/closing_window.h"

namespace parta::menu::testing {
namespace {

using CatalogueSave = MenuTest;

constexpr std::uint8_t kBlinkingWhiteOnRed = 0x80 | 0x40 | 0x0F;  // text colour 143 on red

// A catalogue cut short: the menu reads what is there, the rest stays zero.
CatalogueImage short_catalogue(std::vector<std::uint8_t>& file_bytes) {
  CatalogueImage image;
  for (std::size_t i = 0; i < cat::kPreambleSize; ++i)
    image.bytes()[i] = static_cast<std::uint8_t>(i + 1);
  image.main(0, {"Урок", "C:\\KROLM", "LESSN1.EXE"});
  file_bytes.assign(image.bytes().begin(), image.bytes().begin() + 200);
  image.bytes().resize(cat::kFileSize);
  std::fill(image.bytes().begin() + 200, image.bytes().end(), 0);
  return image;
}

TEST_F(CatalogueSave, WrittenOnlyAfterTheEditorWasOpened) {
  make_dir("KROLM");
  struct Case {
    const char* keys;
    int exit_code;
    bool rewritten;
  };
  for (const Case c : {Case{"Esc", 10, false}, Case{"Enter", 1, false},
                       Case{"Ins Esc Esc", 10, true}, Case{"Ins Esc Enter", 1, true}}) {
    SCOPED_TRACE(c.keys);
    std::vector<std::uint8_t> file_bytes;
    CatalogueImage full = short_catalogue(file_bytes);
    write_bytes(index_file(), file_bytes);
    const RunResult r = run(c.keys);
    EXPECT_EQ(r.exit_code, c.exit_code);
    // Rewritten whole: the unread part as zeros, the first 31 bytes as read.
    EXPECT_EQ(read_bytes(index_file()), c.rewritten ? full.bytes() : file_bytes);
  }
}

TEST_F(CatalogueSave, EditedCatalogueIsCreatedWhenMissing) {
  run("Ins \"Новый\" Esc Esc");
  CatalogueImage expected;
  expected.main(0, {"Новый", "", ""});
  EXPECT_EQ(read_bytes(index_file()), expected.bytes());
}

// Closing the window keeps an edit, as Esc does: the catalogue is saved and
// the menu ends with the closed-window code.
TEST_F(CatalogueSave, ClosingTheWindowSavesAnEditedCatalogue) {
  for (const bool edited : {true, false}) {
    write_bytes(index_file(), CatalogueImage().bytes());
    Session session(settings(edited ? "Ins \"Новый\" Esc" : ""),
                    std::make_unique<parta::testing::ClosingWindow>());
    EXPECT_EQ(session.run(program()).exit_code, kExitWindowClosed);
    CatalogueImage expected;
    if (edited) expected.main(0, {"Новый", "", ""});
    EXPECT_EQ(read_bytes(index_file()), expected.bytes()) << edited;
  }
}

class FailingSave : public MenuTest {
 protected:
  ~FailingSave() override { dos::SetFaultHook({}); }
};

// The first save fails at the given step; the message says so with the
// alarm, the catalogue stays modified and the next save writes it.
TEST_F(FailingSave, ReportsTheErrorAndTriesAgainAtTheNextSave) {
  make_dir("KROLM");
  struct Case {
    dos::FileOp op;
    int result;
  };
  for (const Case c : {Case{dos::FileOp::Create, 5}, Case{dos::FileOp::Write, dos::kShortTransfer},
                       Case{dos::FileOp::Write, 5}, Case{dos::FileOp::Close, 6}}) {
    SCOPED_TRACE(static_cast<int>(c.op) * 100 + c.result);
    fs::remove(index_file());
    CatalogueImage image;
    image.main(0, {"Пусто", "C:\\NONE", ""}).main(1, {"Урок", "C:\\KROLM", "LESSN1.EXE"});
    write_catalogue(image);
    int failures_left = 1;
    bool saving = false;  // the load before does its own Open, Read and Close
    dos::SetFaultHook([&](dos::FileOp op) {
      saving = saving || op == dos::FileOp::Create;
      if (!saving || op != c.op || failures_left == 0) return 0;
      --failures_left;
      return c.result;
    });
    // Ins, then a start that fails on its path, then one that succeeds.
    const RunResult r = run("Ins Esc Enter snap:message Space Down Enter");
    dos::SetFaultHook({});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.request[0], 10);
    EXPECT_EQ(read_bytes(index_file()), image.bytes());

    const Frame f = snapshot("message");
    EXPECT_EQ(text_at(f, 4, 21, 1), "╔");
    EXPECT_EQ(at(f, 4, 21).attr, kBlinkingWhiteOnRed);
    EXPECT_EQ(text_at(f, 7, 22, 29), "Ошибка записи. Файл INDEX.DAT");
    EXPECT_EQ(at(f, 7, 22).attr, kBlinkingWhiteOnRed);
    EXPECT_EQ(text_at(f, 6, 3, 5), "Пусто");  // over the menu screen, before the start
    std::ifstream log(sound_log());
    std::string events, line;
    while (std::getline(log, line)) events += line + ";";
    EXPECT_EQ(events, "sound 200;delay 100;nosound;");
  }
}

}  // namespace
}  // namespace parta::menu::testing
