#include <gtest/gtest.h>

#include "menu_fixture.h"

namespace parta::menu::testing {
namespace {

constexpr std::uint8_t kBlueOnBlack = 0x01;
constexpr std::uint8_t kWhiteOnBlue = 0x1F;
constexpr std::uint8_t kWhiteOnRed = 0x4F;
constexpr std::uint8_t kShadow = 0x00;

using MenuScreen = MenuTest;

TEST_F(MenuScreen, WithoutCatalogueShowsBlankListsAndWritesNoFile) {
  const RunResult r = run("snap:start Esc");
  EXPECT_EQ(r.exit_code, 10);
  EXPECT_FALSE(fs::exists(index_file()));
  // Nothing was asked to start; the request area shows a zero length and a zero end.
  EXPECT_EQ(r.request, (std::vector<std::uint8_t>{0, 0}));

  const Frame f = snapshot("start");
  // The four corners, and two cells between the list boxes that neither a frame nor a shadow
  // covers.
  for (auto [col, row] : {std::pair{1, 1}, {80, 1}, {1, 25}, {80, 25}, {39, 10}, {41, 20}}) {
    EXPECT_EQ(text_at(f, col, row, 1), "░") << col << "," << row;
    EXPECT_EQ(at(f, col, row).attr, kBlueOnBlack);
  }
  // Blank rows in both lists: nothing but blanks between the frames.
  for (int row = 3; row <= 17; ++row) EXPECT_EQ(text_at(f, 5, row, 33), std::string(33, ' '));
  // All lines are checked, also those between the titles; the 33 columns are the whole inside of
  // the box.
  for (int row = 8; row <= 22; ++row) EXPECT_EQ(text_at(f, 44, row, 33), std::string(33, ' '));

  // Esc clears to white on black with the typing cursor.
  EXPECT_EQ(text_at(r.frame, 1, 1, 80), std::string(80, ' '));
  EXPECT_EQ(at(r.frame, 40, 12).attr, 0x0F);
  EXPECT_EQ(r.frame.cursor_start, 6);
  EXPECT_EQ(r.frame.cursor_end, 7);
}

TEST_F(MenuScreen, BoxesHaveFramesShadowsAndTheHint) {
  run("snap:start Esc");
  const Frame f = snapshot("start");
  struct BoxCase {
    int left, top, right, bottom;
    std::uint8_t attr;
  };
  for (const BoxCase b : {BoxCase{4, 2, 38, 18, kWhiteOnBlue}, BoxCase{43, 7, 77, 23, kWhiteOnBlue},
                          BoxCase{4, 21, 38, 23, kWhiteOnRed}}) {
    // Names the box in a failure by its corner: 402 is the main list.
    SCOPED_TRACE(b.left * 100 + b.top);
    const int inside = b.right - b.left - 1;
    std::string bar;
    // Appended one by one because the character takes several bytes in UTF-8 and cannot be a fill
    // char.
    for (int i = 0; i < inside; ++i) bar += "═";
    EXPECT_EQ(text_at(f, b.left, b.top, inside + 2), "╔" + bar + "╗");
    EXPECT_EQ(text_at(f, b.left, b.bottom, inside + 2), "╚" + bar + "╝");
    EXPECT_EQ(text_at(f, b.left, b.top + 1, 1), "║");
    EXPECT_EQ(text_at(f, b.right, b.bottom - 1, 1), "║");
    EXPECT_EQ(at(f, b.left, b.top).attr, b.attr);
    // The inside corner has the frame's colour, so the box is filled, not just outlined.
    EXPECT_EQ(at(f, b.right - 1, b.bottom - 1).attr, b.attr);
    // Shadow: the column left of the frame below its top, the row below it
    // from that column, ending one short of the right edge.
    EXPECT_EQ(text_at(f, b.left - 1, b.top, 1), "░");
    for (int row = b.top + 1; row <= b.bottom + 1; ++row)
      EXPECT_EQ(at(f, b.left - 1, row).attr, kShadow) << row;
    for (int col = b.left - 1; col <= b.right - 2; ++col) {
      EXPECT_EQ(at(f, col, b.bottom + 1).attr, kShadow) << col;
      EXPECT_EQ(at(f, col, b.bottom + 1).ch, ' ');
    }
    EXPECT_EQ(text_at(f, b.right - 1, b.bottom + 1, 1), "░");
  }
  EXPECT_EQ(text_at(f, 12, 22, 14), "Подсказка - F1");
  EXPECT_EQ(at(f, 12, 22).attr, kWhiteOnRed);
}

TEST_F(MenuScreen, HighlightMovesWithoutWrapAndGroupListFollows) {
  CatalogueImage image;
  image.main(0, {"Первый", "C:\\A", "A.EXE"})
      .main(1, {"Второй", "[menu]", ""})
      .main(7, {"Последний", "C:\\Z", "Z.EXE"})
      .sub(0, 0, {"Спрятанный", "C:\\H", "H.EXE"})
      .sub(1, 0, {"Внутри", "C:\\B", "B.EXE"})
      .sub(1, 7, {"Внизу", "C:\\B", "B.EXE"});
  write_catalogue(image);
  // The first Up tests the upper end. From row 1 six Downs reach row 7, and the ones after that
  // must leave the highlight there.
  run("snap:top Up snap:still Down snap:second Down Down Down Down Down Down Down Down snap:bottom "
      "Esc");

  const Frame top = snapshot("top");
  EXPECT_EQ(text_at(top, 6, 3, 6), "Первый");
  EXPECT_EQ(text_at(top, 6, 5, 6), "Второй");
  EXPECT_EQ(text_at(top, 6, 17, 9), "Последний");
  // The highlight is as wide as a title, 31 columns from 6 to 36, not as wide as the box; column
  // 37 keeps the list colour.
  for (int col = 6; col <= 36; ++col) EXPECT_EQ(at(top, col, 3).attr, kBlueOnBlack) << col;
  EXPECT_EQ(at(top, 37, 3).attr, kWhiteOnBlue);
  EXPECT_EQ(at(top, 6, 5).attr, kWhiteOnBlue);
  // The group list shows the sub-entries of the current main entry, group or not.
  EXPECT_EQ(text_at(top, 45, 8, 10), "Спрятанный");

  const Frame still = snapshot("still");
  EXPECT_EQ(at(still, 6, 3).attr, kBlueOnBlack);

  const Frame second = snapshot("second");
  EXPECT_EQ(at(second, 6, 3).attr, kWhiteOnBlue);
  EXPECT_EQ(at(second, 6, 5).attr, kBlueOnBlack);
  // The four blanks matter: the title shown before was ten characters long, and its tail must be
  // gone.
  EXPECT_EQ(text_at(second, 45, 8, 10), "Внутри    ");
  EXPECT_EQ(text_at(second, 45, 22, 5), "Внизу");
  // While the main list is in use, the group list has no highlighted row.
  EXPECT_EQ(at(second, 45, 8).attr, kWhiteOnBlue);

  const Frame bottom = snapshot("bottom");
  EXPECT_EQ(at(bottom, 6, 17).attr, kBlueOnBlack);
  // Main row 7 has no sub-entries, so the titles of the row before must have been wiped.
  EXPECT_EQ(text_at(bottom, 45, 8, 10), std::string(10, ' '));
}

TEST_F(MenuScreen, HelpShowsTheKeysAndPutsTheGroupListBack) {
  CatalogueImage image;
  image.sub(0, 0, {"Подпункт", "C:\\A", "A.EXE"});
  write_catalogue(image);
  // An extended key closes the help whole: Down must not move the highlight.
  const RunResult r = run("snap:before F1 snap:help Down snap:after Esc");
  EXPECT_EQ(r.exit_code, 10);

  const Frame help = snapshot("help");
  EXPECT_EQ(text_at(help, 46, 9, 18), "КЛАВИШИ УПРАВЛЕНИЯ");
  EXPECT_EQ(text_at(help, 46, 11, 26), "Выбор           -  СТРЕЛКИ");
  EXPECT_EQ(text_at(help, 46, 14, 22), "Редактирование  -  Ins");
  EXPECT_EQ(text_at(help, 46, 19, 6), "[menu]");
  EXPECT_EQ(text_at(help, 46, 20, 30), "                  Урок БЕЙСИКА");
  EXPECT_EQ(text_at(help, 46, 22, 28), "                  LESSN1.EXE");
  EXPECT_EQ(text_at(help, 44, 8, 33), std::string(33, ' '));  // cleared over the titles
  EXPECT_EQ(at(help, 44, 8).attr, kWhiteOnBlue);
  EXPECT_EQ(text_at(help, 43, 7, 1), "╔");  // the frame stays

  const Frame before = snapshot("before");
  const Frame after = snapshot("after");
  // The whole screen is compared, so this covers the restored titles and also the highlight, which
  // would have moved had Down been passed on to the list.
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      ASSERT_EQ(at(after, col, row).ch, at(before, col, row).ch) << col << "," << row;
      ASSERT_EQ(at(after, col, row).attr, at(before, col, row).attr) << col << "," << row;
    }
}

}  // namespace
}  // namespace parta::menu::testing
