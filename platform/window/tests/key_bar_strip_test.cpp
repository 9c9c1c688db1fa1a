// The window's key bar: the program's keys in its order with the keys every
// screen may want added once and the keyboard's button, rows of 80 cells,
// which key a point of the bar is; and the full keyboard's presses.
#include "key_bar_strip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "on_screen_keyboard.h"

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
                                                "Right", "keyboard"}));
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
  std::vector<StripButton> buttons;
  for (int i = 0; i < 10; ++i) buttons.push_back({"F" + std::to_string(i + 1), word});
  buttons[5].new_row = true;
  const KeyBarStrip s = lay_out_buttons(buttons, 4);
  EXPECT_EQ(s.rows, 4);
  EXPECT_EQ(s.picture.height, 64);
  ASSERT_EQ(s.buttons.size(), 7u) << "what a fifth row would hold is left out";
  EXPECT_EQ(s.buttons[2].row, 1);
  EXPECT_EQ(s.buttons[2].col, 0);
  EXPECT_EQ(s.buttons[5].row, 3) << "a row of its own";
  EXPECT_EQ(key_at(s, 40 * 8, 3 * 16 + 2), "F7");

  // On the bar the keyboard's button stays, in place of the last keys.
  std::vector<KeyBarKey> keys;
  for (int i = 0; i < 10; ++i) keys.push_back({"F" + std::to_string(i + 1), word});
  const KeyBarStrip bar = lay_out_key_bar(keys);
  EXPECT_EQ(bar.rows, 4);
  EXPECT_EQ(names(bar).back(), "keyboard");

  const KeyBarStrip long_label = lay_out_key_bar({{"F1", std::string(200, 'x')}});
  EXPECT_EQ(long_label.buttons[0].cols, 80) << "cut to the row";
  EXPECT_EQ(long_label.buttons[1].row, 1);
}

// The keyboard's buttons press keys at their places with the held
// modifiers, the Latin layout's character as text; the letters' labels
// follow the layout and Shift.
TEST(OnScreenKeyboard, AButtonPressesItsPlaceWithTheHeldKeys) {
  const KeyBarStrip board = lay_out_keyboard(false, {});
  EXPECT_EQ(board.rows, 6);
  const auto find = [&](const KeyBarStrip& s, const std::string& name) {
    for (const BarButton& b : s.buttons)
      if (b.name == name) return b;
    ADD_FAILURE() << name;
    return BarButton{};
  };
  const std::string q = "pos:" + std::to_string(static_cast<int>(KeyPosition::Q));
  const BarButton at = find(board, q);
  EXPECT_EQ(key_at(board, at.col * 8 + 8, at.row * 16 + 8), q);
  EXPECT_NE(lay_out_keyboard(true, {}).picture.rgb, board.picture.rgb) << "й in place of q";
  EXPECT_NE(lay_out_keyboard(false, {.shift = true}).picture.rgb, board.picture.rgb);

  const auto plain = board_press(q, {});
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->press.position, KeyPosition::Q);
  EXPECT_EQ(plain->text, "q");
  const auto shifted = board_press(q, {.shift = true, .ctrl = true});
  ASSERT_TRUE(shifted);
  EXPECT_TRUE(shifted->press.mods.shift && shifted->press.mods.ctrl && !shifted->press.mods.alt());
  EXPECT_EQ(shifted->text, "Q");
  const auto f3 = board_press("pos:" + std::to_string(static_cast<int>(KeyPosition::F3)), {});
  ASSERT_TRUE(f3);
  EXPECT_EQ(f3->text, "");
  for (const char* bad : {"pos:", "pos:x", "pos:250", "latch:shift", "Enter"})
    EXPECT_FALSE(board_press(bad, {})) << bad;
}

}  // namespace
}  // namespace parta::window
