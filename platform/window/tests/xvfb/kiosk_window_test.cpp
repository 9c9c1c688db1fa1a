// The kiosk's rules in the real window, on a private X server without a
// window manager (as a kiosk session runs): the window covers the screen from
// the start, Alt+Enter and Alt+Tab leave it there with the keyboard, and a
// close still reaches the program. The same steps outside the kiosk do
// change the window, so the test sees what it checks.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>

#include "parta/host.h"
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"
#include "parta/testing/temp_dir.h"
#include "parta/window_host.h"
#include "host_window.h"
#include "x_observer.h"
#include "xvfb_server.h"

namespace parta::window::testing {
namespace {

constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;
constexpr auto kTimeout = std::chrono::seconds(5);

struct KioskCase {
  const char* name;
  bool kiosk;
  bool fullscreen;
  bool alt_enter_leaves_full_screen;
  bool alt_tab_leaves_window;
};

PARTA_PRINTS_FIELDS(KioskCase)

void push_key(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  e.key.windowID = 1;
  SDL_PushEvent(&e);
}

class KioskWindow : public ::testing::TestWithParam<KioskCase> {
 protected:
  void SetUp() override {
    if (!XvfbServer::installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    std::string why;
    server_ = XvfbServer::start(kScreenW, kScreenH, &why);
    ASSERT_NE(server_, nullptr) << why;
    ::setenv("DISPLAY", server_->display().c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::unsetenv("WAYLAND_DISPLAY");
    observer_ = std::make_unique<XObserver>(server_->display());
  }

  // Lets the host take what is queued, then waits until the X server has
  // done what the window asked of it.
  void settle() {
    for (int i = 0; i < 2; ++i) {
      SDL_Delay(2);  // the host looks at events at most once a millisecond
      host_->poll_key();
    }
    window_.sync();
  }

  bool eventually(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
      settle();
      if (done()) return true;
    }
    return false;
  }

  bool covers_screen() const { return observer_->place(window_.xwindow) == observer_->screen(); }

  parta::testing::TempDir dir_;
  std::unique_ptr<XvfbServer> server_;
  std::unique_ptr<XObserver> observer_;
  std::unique_ptr<Host> host_;
  HostWindow window_;
};

TEST_P(KioskWindow, KeepsTheScreenAndTheKeyboardButCloses) {
  const KioskCase& c = GetParam();
  Settings settings;
  settings.data_dir = dir_.path();
  settings.kiosk = c.kiosk;
  settings.fullscreen = c.fullscreen;
  settings.sound = false;
  host_ = make_window_host(settings);
  window_ = HostWindow::find();
  ASSERT_NE(window_.sdl, nullptr);
  settle();
  EXPECT_TRUE(covers_screen()) << "full screen at start";

  // A click on the window gives it the focus, and with it the keyboard.
  SDL_SetWindowInputFocus(window_.sdl);
  ASSERT_TRUE(eventually([&] { return observer_->keyboard_taken(); }));

  push_key(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
  settle();
  EXPECT_EQ(covers_screen(), !c.alt_enter_leaves_full_screen) << "after Alt+Enter";

  observer_->took_iconify_request();
  push_key(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LALT);
  settle();
  EXPECT_EQ(observer_->took_iconify_request(), c.alt_tab_leaves_window) << "Alt+Tab minimises";
  EXPECT_EQ(observer_->keyboard_taken(), !c.alt_tab_leaves_window) << "Alt+Tab frees the keys";

  // The end of the session's event stream, then the window manager's close
  // (which SDL also turns into a quit when it closes the only window).
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_TRUE(eventually([&] { return host_->take_close_request(); })) << "SDL_QUIT";
  observer_->ask_to_close(window_.xwindow);
  EXPECT_TRUE(eventually([&] { return host_->take_close_request(); })) << "window manager close";
  host_.reset();
}

INSTANTIATE_TEST_SUITE_P(Window, KioskWindow,
                         ::testing::Values(KioskCase{"Kiosk", true, false, false, false},
                                           KioskCase{"KioskAndFullScreen", true, true, false,
                                                     false},
                                           KioskCase{"FullScreenOnly", false, true, true, true}),
                         parta::testing::CaseName());

}  // namespace
}  // namespace parta::window::testing
