// The kiosk's rules in the real window, on a private X server without a
// window manager (as a kiosk session runs): the window covers the screen from
// the start, Alt+Enter and Alt+Tab leave it there with the keyboard, and a
// close still ends the run; and under a window manager (openbox, as a
// pupil's desktop session), whose Alt+Tab and minimise leave it on the
// screen. The same steps outside the kiosk do change the window, so the
// test sees what it checks.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

#include "host_window.h"
#include "parta/host.h"
#include "parta/session.h"
#include "parta/testing/case_name.h"
#include "parta/testing/host_files.h"
#include "parta/testing/print_fields.h"
#include "parta/testing/temp_dir.h"
#include "parta/window_host.h"
#include "window_manager.h"
#include "x_observer.h"
#include "xvfb_server.h"

namespace parta::window::testing {
namespace {

constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;
constexpr auto kTimeout = std::chrono::seconds(10);

// Polls until done() holds or the time is up; between polls, step().
bool eventually(const std::function<bool()>& done, const std::function<void()>& step) {
  const auto deadline = std::chrono::steady_clock::now() + kTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    step();
    if (done()) return true;
  }
  return false;
}

// A private X server and a client looking at it, for each case.
template <class Case>
class OnXvfb : public ::testing::TestWithParam<Case> {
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

  bool covers_screen(XWindowId window) const {
    return observer_->place(window) == observer_->screen();
  }

  parta::testing::TempDir dir_;
  std::unique_ptr<XvfbServer> server_;
  std::unique_ptr<XObserver> observer_;
};

// The window host in this process, keys as SDL hands them over.
struct KioskCase {
  const char* name;
  bool kiosk;
  bool fullscreen;
  bool alt_enter_leaves_full_screen;
  bool alt_tab_leaves_window;
};

PARTA_PRINTS_FIELDS(KioskCase)

class KioskWindow : public OnXvfb<KioskCase> {
 protected:
  // Lets the host take what is queued, then waits until the X server has
  // done what the window asked of it.
  void settle() {
    for (int i = 0; i < 2; ++i) {
      SDL_Delay(2);  // the host looks at events at most once a millisecond
      host_->poll_key();
    }
    window_.sync();
  }
  bool settles_into(const std::function<bool()>& done) {
    return eventually(done, [this] { settle(); });
  }
  void press(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.windowID = SDL_GetWindowID(window_.sdl);
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
    settle();
  }

  // Pixels not black in the window surface's last rows.
  int lit_pixels_in_bottom_rows(int rows) {
    SDL_Surface* surface = SDL_GetWindowSurface(window_.sdl);
    if (surface == nullptr || SDL_LockSurface(surface) != 0) return -1;
    int lit = 0;
    for (int y = surface->h - rows; y < surface->h; ++y)
      for (int x = 0; x < surface->w; ++x) {
        Uint32 pixel = 0;
        std::memcpy(&pixel,
                    static_cast<const Uint8*>(surface->pixels) + y * surface->pitch +
                        x * surface->format->BytesPerPixel,
                    surface->format->BytesPerPixel);
        Uint8 r = 0, g = 0, b = 0;
        SDL_GetRGB(pixel, surface->format, &r, &g, &b);
        lit += (r | g | b) != 0 ? 1 : 0;
      }
    SDL_UnlockSurface(surface);
    return lit;
  }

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
  EXPECT_TRUE(covers_screen(window_.xwindow)) << "full screen at start";

  // A click on the window gives it the focus, and with it the keyboard.
  SDL_SetWindowInputFocus(window_.sdl);
  ASSERT_TRUE(settles_into([&] { return observer_->keyboard_taken(); }));

  // Full screen hides the title: a kiosk shows it (the pupil's name) in a
  // strip below the picture.
  host_->begin_program("Аня — Меню уроков");
  settle();
  EXPECT_EQ(lit_pixels_in_bottom_rows(16) > 0, c.kiosk) << "the title below the picture";

  press(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
  EXPECT_EQ(covers_screen(window_.xwindow), !c.alt_enter_leaves_full_screen) << "Alt+Enter";

  observer_->took_iconify_request();
  press(SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LALT);
  EXPECT_EQ(observer_->took_iconify_request(), c.alt_tab_leaves_window) << "Alt+Tab minimises";
  EXPECT_EQ(observer_->keyboard_taken(), !c.alt_tab_leaves_window) << "Alt+Tab frees the keys";

  // The end of the session's event stream, then the window manager's close
  // (which SDL also turns into a quit when it closes the only window).
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_TRUE(settles_into([&] { return host_->take_close_request(); })) << "SDL_QUIT";
  observer_->ask_to_close(window_.xwindow);
  EXPECT_TRUE(settles_into([&] { return host_->take_close_request(); })) << "window manager close";
}

INSTANTIATE_TEST_SUITE_P(Window, KioskWindow,
                         ::testing::Values(KioskCase{"Kiosk", true, false, false, false},
                                           KioskCase{"KioskAndFullScreen", true, true, false,
                                                     false},
                                           KioskCase{"FullScreenOnly", false, true, true, true}),
                         parta::testing::CaseName());

// The launcher with its data and settings in dir, PARTA_KIOSK=kiosk.
pid_t start_launcher(const std::filesystem::path& dir, const char* kiosk) {
  const std::string data = (dir / "data").string();
  const std::string config = (dir / "config").string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("PARTA_SYSTEM_CONFIG", "none", 1);
    ::setenv("PARTA_KIOSK", kiosk, 1);
    ::setenv("PARTA_SOUND", "off", 1);
    ::unsetenv("PARTA_FULLSCREEN");
    ::unsetenv("PARTA_DATA");
    ::unsetenv("PARTA_CLASS");
    // What it says goes beside its data, for a failing case to show.
    const int err = ::open((dir / "launcher.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err >= 0) ::dup2(err, STDERR_FILENO);
    ::execl(PARTA_LAUNCHER, PARTA_LAUNCHER, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

// The launcher's exit code; -1 when it did not end in time.
int exit_code_of(pid_t& pid) {
  int status = 0;
  const bool ended =
      eventually([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, [] { ::usleep(5'000); });
  if (!ended) return -1;
  pid = 0;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The launcher as a teacher starts it: its menu in the window, closed by the
// window manager, ends with the code of a closed window, kiosk or not.
struct LauncherCase {
  const char* name;
  const char* kiosk;  // PARTA_KIOSK
  bool full_screen;
};

PARTA_PRINTS_FIELDS(LauncherCase)

class KioskLauncher : public OnXvfb<LauncherCase> {
 protected:
  void TearDown() override {
    if (pid_ > 0) ::kill(pid_, SIGKILL), ::waitpid(pid_, nullptr, 0);
  }
  int exit_code() { return exit_code_of(pid_); }

  pid_t pid_ = 0;
};

TEST_P(KioskLauncher, ClosingTheWindowEndsTheRun) {
  const LauncherCase& c = GetParam();
  pid_ = start_launcher(dir_.path(), c.kiosk);
  ASSERT_GE(pid_, 0);
  XWindowId window = 0;
  ASSERT_TRUE(eventually([&] { return (window = observer_->shown_window()) != 0; },
                         [] { ::usleep(5'000); }))
      << PARTA_LAUNCHER " shows no window";
  // The session's title follows the start in full screen: from then on the
  // window is where it stays.
  ASSERT_TRUE(eventually([&] { return observer_->title(window).starts_with("Parta "); },
                         [] { ::usleep(5'000); }));
  EXPECT_EQ(covers_screen(window), c.full_screen);
  observer_->ask_to_close(window);
  EXPECT_EQ(exit_code(), kExitWindowClosed);
}

INSTANTIATE_TEST_SUITE_P(Launcher, KioskLauncher,
                         ::testing::Values(LauncherCase{"Kiosk", "on", true},
                                           LauncherCase{"Plain", "off", false}),
                         parta::testing::CaseName());

// Under a window manager (openbox, as a pupil's desktop session): its
// Alt+Tab and its minimise leave a kiosk on the screen, while a plain
// window goes away as asked, so the test sees what it checks.
struct DesktopCase {
  const char* name;
  const char* kiosk;  // PARTA_KIOSK
  bool stays;
};

PARTA_PRINTS_FIELDS(DesktopCase)

class KioskOnADesktop : public OnXvfb<DesktopCase> {
 protected:
  void SetUp() override {
    if (!WindowManager::installed())
      GTEST_SKIP() << "openbox or xdotool is not installed (Debian packages openbox, xdotool)";
    OnXvfb<DesktopCase>::SetUp();
    if (IsSkipped()) return;
    wm_ = WindowManager::start(server_->display(), (dir_.path() / "wm").string());
    ASSERT_NE(wm_, nullptr);
    // It takes the root window early, and looks after windows later.
    ASSERT_TRUE(observer_->window_manager_ready(30)) << "openbox does not start";
  }
  void TearDown() override {
    if (pid_ > 0) ::kill(pid_, SIGKILL), ::waitpid(pid_, nullptr, 0);
  }
  // Whether the window is on the screen a while after a step (a kiosk
  // comes back; a plain window stays away).
  bool on_screen_after(XWindowId window, bool expected) {
    ::usleep(300'000);  // the window manager and the window have their turns
    return eventually([&] { return observer_->viewable(window) == expected; },
                      [] { ::usleep(5'000); }) == true;
  }

  std::unique_ptr<WindowManager> wm_;
  pid_t pid_ = 0;
};

TEST_P(KioskOnADesktop, AltTabAndMinimiseLeaveAKioskOnTheScreen) {
  const DesktopCase& c = GetParam();
  pid_ = start_launcher(dir_.path(), c.kiosk);
  ASSERT_GE(pid_, 0);
  XWindowId window = 0;
  ASSERT_TRUE(eventually(
      [&] {
        window = observer_->client_window("parta");
        return window != 0 && observer_->viewable(window) &&
               observer_->title(window).starts_with("Parta ");
      },
      [] { ::usleep(5'000); }))
      << PARTA_LAUNCHER " shows no window; it says: "
      << parta::testing::read_file(dir_.path() / "launcher.err");
  if (c.stays) {
    ASSERT_TRUE(eventually([&] { return covers_screen(window); }, [] { ::usleep(5'000); }));
  }

  EXPECT_EQ(xdotool("key alt+Tab"), 0);
  EXPECT_TRUE(on_screen_after(window, c.stays)) << "Alt+Tab";
  if (c.stays) {
    EXPECT_TRUE(covers_screen(window)) << "Alt+Tab";
  }

  EXPECT_EQ(xdotool("windowminimize " + std::to_string(window)), 0);
  EXPECT_TRUE(on_screen_after(window, c.stays)) << "minimise";
  if (c.stays) {
    EXPECT_TRUE(covers_screen(window)) << "minimise";
  }

  observer_->ask_to_close(window);
  EXPECT_EQ(exit_code_of(pid_), kExitWindowClosed)
      << parta::testing::read_file(dir_.path() / "launcher.err");
}

INSTANTIATE_TEST_SUITE_P(Desktop, KioskOnADesktop,
                         ::testing::Values(DesktopCase{"Kiosk", "on", true},
                                           DesktopCase{"Plain", "off", false}),
                         parta::testing::CaseName());

}  // namespace
}  // namespace parta::window::testing
