// The mouse in the real window, on a private X server (xdotool moves and
// presses the pointer): clicks on the lesson menu's items start the lesson
// a second click confirms, as the arrows and Enter would, and in the
// painter a click starts the pen and a drag draws; with keybar = on, a
// click on a key of the bar below the picture is that key, and the bar's
// full keyboard types in the layout.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display.h"
#include "key_bar_strip.h"
#include "letterbox.h"
#include "on_screen_keyboard.h"
#include "parta/testing/temp_dir.h"
#include "x_observer.h"
#include "xvfb_server.h"

namespace parta::window::testing {
namespace {

constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;
constexpr auto kTimeout = std::chrono::seconds(10);

bool eventually(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    ::usleep(5'000);
  }
  return false;
}

bool xdotool_installed() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

class MouseWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    if (!xdotool_installed()) GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    std::string why;
    server_ = XvfbServer::start(kScreenW, kScreenH, &why);
    ASSERT_NE(server_, nullptr) << why;
    observer_ = std::make_unique<XObserver>(server_->display());
  }
  void TearDown() override {
    if (pid_ > 0) ::kill(pid_, SIGKILL), ::waitpid(pid_, nullptr, 0);
  }

  // keybar: PARTA_KEYBAR, the bar below the picture.
  void start_launcher(const char* keybar = "off") {
    keybar_ = std::string(keybar) == "on";
    const std::string data = (dir_.path() / "data").string();
    const std::string config = (dir_.path() / "config").string();
    const std::string display = server_->display();
    pid_ = ::fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      ::setenv("DISPLAY", display.c_str(), 1);
      ::setenv("SDL_VIDEODRIVER", "x11", 1);
      ::unsetenv("WAYLAND_DISPLAY");
      ::setenv("XDG_DATA_HOME", data.c_str(), 1);
      ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
      ::setenv("PARTA_SYSTEM_CONFIG", "none", 1);
      ::setenv("PARTA_KIOSK", "off", 1);
      ::setenv("PARTA_SOUND", "off", 1);
      ::unsetenv("PARTA_FULLSCREEN");
      ::setenv("PARTA_KEYBAR", keybar, 1);
      ::execl(PARTA_LAUNCHER, PARTA_LAUNCHER, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ASSERT_TRUE(eventually([&] { return (window_ = observer_->shown_window()) != 0; }))
        << PARTA_LAUNCHER " shows no window";
  }

  std::string title() const { return observer_->title(window_); }

  // A left click on a screen point.
  void click_at(int x, int y) {
    const std::string command = "DISPLAY=" + server_->display() + " xdotool mousemove " +
                                std::to_string(x) + " " + std::to_string(y) + " click 1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  // The screen point of a point of the 640 x 400 picture in the window.
  std::pair<int, int> on_screen(int x, int y) const {
    const XBox place = observer_->place(window_);
    const Box box = letterbox(place.w, place.h - bar_height());
    return {place.x + box.x + (2 * x + 1) * box.w / 1280,
            place.y + box.y + (2 * y + 1) * box.h / 800};
  }
  // The key bar's rows below the picture.
  int bar_height() const {
    return keybar_ ? bar_rows_ * bar_row_height(observer_->place(window_).h) : 0;
  }
  // A click on the middle of a button of the strip below the picture, as
  // the bar lays out a table or the keyboard its keys.
  void click_strip(const KeyBarStrip& strip, const std::string& name) {
    bar_rows_ = strip.rows;
    for (const BarButton& b : strip.buttons)
      if (b.name == name) {
        const XBox place = observer_->place(window_);
        const int row_h = bar_row_height(place.h);
        const int x = place.x + (2 * b.col + b.cols) * place.w / 160;
        click_at(x, place.y + place.h - bar_height() + b.row * row_h + row_h / 2);
        ::usleep(300'000);
        return;
      }
    FAIL() << "no button " << name;
  }
  void click_bar_key(const std::vector<KeyBarKey>& table, const std::string& name) {
    click_strip(lay_out_key_bar(table), name);
  }
  // The colours along the middle of text rows first ... last of the picture.
  std::vector<unsigned long> rows_seen(int first, int last) const {
    std::vector<unsigned long> seen;
    for (int row = first; row <= last; ++row)
      for (int x = 0; x < 640; x += 2) seen.push_back(pixel_at(x, row * 16 + 8));
    return seen;
  }

  // A click on text cell (col, row) of an 80-column screen in the window.
  void click_cell(int col, int row) {
    const auto [x, y] = on_screen(col * 8 + 4, row * 16 + 8);
    click_at(x, y);
    ::usleep(300'000);  // the next click a second one, not a double one
  }
  // A click on pixel (x, y) of the 320 x 200 graphics screen.
  void click_pixel(int x, int y) {
    const auto [sx, sy] = on_screen(2 * x, 2 * y);
    click_at(sx, sy);
    ::usleep(300'000);
  }
  // A press at one pixel of the 320 x 200 screen, moved to another, let go.
  void drag_pixels(int x1, int y1, int x2, int y2) {
    const auto [a, b] = on_screen(2 * x1, 2 * y1);
    const auto [c, d] = on_screen(2 * x2, 2 * y2);
    const std::string command = "DISPLAY=" + server_->display() + " xdotool mousemove " +
                                std::to_string(a) + " " + std::to_string(b) +
                                " mousedown 1 mousemove " + std::to_string(c) + " " +
                                std::to_string(d) + " mouseup 1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  // The colour at a point of the 640 x 400 picture, and of the 320 x 200 screen.
  unsigned long pixel_at(int x, int y) const {
    const auto [sx, sy] = on_screen(x, y);
    return observer_->screen_pixel(sx, sy);
  }
  unsigned long pixel(int x, int y) const {
    const auto [sx, sy] = on_screen(2 * x, 2 * y);
    return observer_->screen_pixel(sx, sy);
  }

  parta::testing::TempDir dir_;
  std::unique_ptr<XvfbServer> server_;
  std::unique_ptr<XObserver> observer_;
  XWindowId window_ = 0;
  pid_t pid_ = 0;
  bool keybar_ = false;
  int bar_rows_ = 1;
};

TEST_F(MouseWindow, ClicksStartTheMenusLessonAndADragDraws) {
  start_launcher();
  ASSERT_TRUE(eventually([&] { return title().starts_with("Parta "); }));
  const std::string menu = title();
  // The picture's first row is the menu's background; the group list has
  // an item every second row from row 2, "Графический редактор" on row 12.
  // Once the group list is drawn (its box's blue inside, on row 3).
  ASSERT_TRUE(eventually([&] { return pixel_at(20 * 8 + 4, 3 * 16 + 8) != 0; }));
  click_cell(10, 12);
  click_cell(10, 12);
  ASSERT_TRUE(eventually([&] { return title().find("Графический редактор") != std::string::npos; }))
      << "title: " << title() << ", was: " << menu;
  // The pen (item 0), chosen already, started by a click on its box; a drag
  // across the drawing area leaves its trace.
  const unsigned long paper = pixel(200, 40);
  click_pixel(10, 8);
  drag_pixels(160, 40, 240, 40);
  EXPECT_TRUE(eventually([&] { return pixel(200, 40) != paper; }))
      << "the drawing area stays " << std::hex << paper;
}

// The bar's keys are the menu's: down its lists to a group and into it, and
// Enter starts the lesson; the picture stays whole above the bar (a click
// on a list item still chooses it).
TEST_F(MouseWindow, AClickOnAKeyOfTheBarIsThatKey) {
  start_launcher("on");
  ASSERT_TRUE(eventually([&] { return pixel_at(20 * 8 + 4, 3 * 16 + 8) != 0; }));
  const std::vector<KeyBarKey> menu = {{"F1", "Подсказка"}, {"Enter", "Enter"}, {"Esc", "Esc"},
                                       {"Up", "↑"},         {"Down", "↓"},      {"Left", "←"},
                                       {"Right", "→"}};
  for (int i = 0; i < 3; ++i) click_bar_key(menu, "Down");  // "Игры и модели"
  click_bar_key(menu, "Enter");
  click_cell(50, 9);  // its second lesson, the matches, chosen by a click
  click_bar_key(menu, "Enter");
  EXPECT_TRUE(eventually([&] { return title().find("Спички") != std::string::npos; }))
      << "title: " << title();
}

// The bar's keyboard: Рус/Lat toggles the layout (the title says so) and the
// letters follow it; a letter typed into the geometry editor shows there.
TEST_F(MouseWindow, TheBarsKeyboardTypesInTheLayout) {
  start_launcher("on");
  ASSERT_TRUE(eventually([&] { return pixel_at(20 * 8 + 4, 3 * 16 + 8) != 0; }));
  const std::vector<KeyBarKey> menu = {{"F1", "Подсказка"}, {"Enter", "Enter"}, {"Esc", "Esc"},
                                       {"Up", "↑"},         {"Down", "↓"},      {"Left", "←"},
                                       {"Right", "→"}};
  click_bar_key(menu, std::string(kKeyboardButton));
  const KeyBarStrip lat = lay_out_keyboard(false, {});
  const auto position = [](KeyPosition p) { return "pos:" + std::to_string(static_cast<int>(p)); };
  click_strip(lat, position(KeyPosition::F11));
  EXPECT_TRUE(eventually([&] { return title().find("[Рус]") != std::string::npos; }))
      << "title: " << title();
  const KeyBarStrip rus = lay_out_keyboard(true, {});
  click_strip(rus, position(KeyPosition::F11));
  ASSERT_TRUE(eventually([&] { return title().find("[Lat]") != std::string::npos; }));
  // The geometry lesson, its main menu, its editor.
  click_strip(lat, position(KeyPosition::Enter));
  ASSERT_TRUE(eventually([&] { return title().find("Построения") != std::string::npos; }))
      << "title: " << title();
  click_strip(lat, position(KeyPosition::Enter));
  // Once the editor's screen is drawn and stays.
  std::vector<unsigned long> seen = rows_seen(0, 3);
  ASSERT_TRUE(eventually([&] {
    const std::vector<unsigned long> now = rows_seen(0, 3);
    return std::exchange(seen, now) == now;
  }));
  const std::vector<unsigned long> before = rows_seen(0, 3);
  click_strip(lat, position(KeyPosition::B));
  EXPECT_TRUE(eventually([&] { return rows_seen(0, 3) != before; })) << "nothing typed";
}

// The card file's menu bar: a click on another item moves the choice there
// (the item's letters change colour).
TEST_F(MouseWindow, AClickChoosesAnItemOfThePhoneListsMenuBar) {
  start_launcher();
  ASSERT_TRUE(eventually([&] { return pixel_at(20 * 8 + 4, 3 * 16 + 8) != 0; }));
  click_cell(10, 6);  // "Картотеки"
  click_cell(10, 6);
  click_cell(50, 7);  // the phone list, the first of the lesson list
  ASSERT_TRUE(eventually([&] {
    return title().find("Телефонный справочник") != std::string::npos;
  })) << "title: "
      << title();
  // The letters of "Список" (columns 44-49 of row 22), along the row's middle.
  auto item = [&] {
    std::string line;
    for (int x = 44 * 8; x < 50 * 8; ++x) line += std::to_string(pixel_at(x, 22 * 16 + 8)) + ",";
    return line;
  };
  ASSERT_TRUE(eventually([&] { return item().find_first_not_of("0,") != std::string::npos; }));
  const std::string before = item();
  click_cell(46, 22);
  EXPECT_TRUE(eventually([&] { return item() != before; }));
}

}  // namespace
}  // namespace parta::window::testing
