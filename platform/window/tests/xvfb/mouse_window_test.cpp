// The mouse in the real window, on a private X server: clicks (the X test
// extension, as xdotool moves and presses the pointer) on the lesson menu's
// items start the lesson a second click confirms, as the arrows and Enter
// would; a click on the bars beside the picture does nothing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "letterbox.h"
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

  void start_launcher() {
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
      ::setenv("PARTA_KIOSK", "off", 1);
      ::setenv("PARTA_SOUND", "off", 1);
      ::unsetenv("PARTA_FULLSCREEN");
      ::execl(PARTA_LAUNCHER, PARTA_LAUNCHER, static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ASSERT_TRUE(eventually([&] { return (window_ = observer_->shown_window()) != 0; }))
        << PARTA_LAUNCHER " shows no window";
  }

  std::string title() const { return observer_->title(window_); }

  // A left click on a screen point.
  void click_at(int x, int y) {
    const std::string command = "DISPLAY=" + server_->display() + " xdotool mousemove --sync " +
                                std::to_string(x) + " " + std::to_string(y) + " click 1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  // A click on text cell (col, row) of an 80-column screen in the window.
  void click_cell(int col, int row) {
    const XBox place = observer_->place(window_);
    const Box box = letterbox(place.w, place.h);
    click_at(place.x + box.x + (col * 8 + 4) * box.w / 640,
             place.y + box.y + (row * 16 + 8) * box.h / 400);
  }

  parta::testing::TempDir dir_;
  std::unique_ptr<XvfbServer> server_;
  std::unique_ptr<XObserver> observer_;
  XWindowId window_ = 0;
  pid_t pid_ = 0;
};

TEST_F(MouseWindow, ClicksOnTheMenuStartALesson) {
  start_launcher();
  ASSERT_TRUE(eventually([&] { return title().starts_with("Parta "); }));
  const std::string menu = title();
  // The picture's first row is the menu's background; the group list has
  // an item every second row from row 2, "Графический редактор" on row 12.
  click_cell(10, 12);
  click_cell(10, 12);
  EXPECT_TRUE(eventually([&] { return title().find("Графический редактор") != std::string::npos; }))
      << "title: " << title() << ", was: " << menu;
}

}  // namespace
}  // namespace parta::window::testing
