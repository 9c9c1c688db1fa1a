// The window's key bar: the program's keys in its order with the keys every
// screen may want added once, rows of 80 cells, and which key a point of the
// bar is.
#include "key_bar_strip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace parta::window {
namespace {

std::vector<std::string> names(const KeyBarStrip& s) {
  std::vector<std::string> out;
  for (const BarButton& b : s.buttons) out.push_back(b.name);
  return out;
}

TEST(KeyBarStrip, TheProgramsKeysFirstThenTheKeysItLeftOut) {
  const KeyBarStrip s = lay_out_key_bar({{"F2", "Запомнить"}, {"Up", "↑"}, {"Enter", "Enter"}});
  EXPECT_EQ(names(s), (std::vector<std::string>{"F2", "Up", "Enter", "Esc", "Space", "Down", "Left",
                                                "Right"}));
  ASSERT_EQ(s.rows, 1);
  EXPECT_EQ(s.picture.width, 640);
  EXPECT_EQ(s.picture.height, 16);
  // " Запомнить " from column 0, a cell of the bar, " ↑ " from column 12.
  EXPECT_EQ(s.buttons[0].cols, 11);
  EXPECT_EQ(s.buttons[1].col, 12);
  EXPECT_EQ(key_at(s, 5 * 8, 8), "F2");
  EXPECT_EQ(key_at(s, 13 * 8, 15), "Up");
  EXPECT_EQ(key_at(s, 11 * 8 + 4, 8), std::nullopt) << "between two buttons";
  EXPECT_EQ(key_at(s, 5 * 8, 16), std::nullopt) << "below the row";
  EXPECT_NE(s.picture.rgb[0], s.picture.rgb[11 * 8]) << "a button stands out of the bar";
}

TEST(KeyBarStrip, AButtonThatDoesNotFitStartsARowAndTheRowsEndAtFour) {
  const std::string word(30, 'w');  // 32 cells a button: two a row
  std::vector<KeyBarKey> keys;
  for (int i = 0; i < 10; ++i) keys.push_back({"F" + std::to_string(i + 1), word});
  const KeyBarStrip s = lay_out_key_bar(keys);
  EXPECT_EQ(s.rows, 4);
  EXPECT_EQ(s.picture.height, 64);
  ASSERT_EQ(s.buttons.size(), 8u) << "what a fifth row would hold is left out";
  EXPECT_EQ(s.buttons[2].row, 1);
  EXPECT_EQ(s.buttons[2].col, 0);
  EXPECT_EQ(key_at(s, 40 * 8, 3 * 16 + 2), "F8");

  const KeyBarStrip long_label = lay_out_key_bar({{"F1", std::string(200, 'x')}});
  EXPECT_EQ(long_label.buttons[0].cols, 80) << "cut to the row";
  EXPECT_EQ(long_label.buttons[1].row, 1);
}

}  // namespace
}  // namespace parta::window
