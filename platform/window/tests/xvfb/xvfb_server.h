// A private X server (Xvfb) for one test: it picks a free display itself and
// is stopped when the object goes.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

namespace parta::window::testing {

class XvfbServer {
 public:
  // Whether Xvfb is on the PATH at all.
  static bool installed();
  // Starts "Xvfb -screen 0 WxHx24" and waits (boundedly) until it takes
  // clients; nullptr and the reason in *why when it does not.
  static std::unique_ptr<XvfbServer> start(int width, int height, std::string* why);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // ":N", for DISPLAY.
  const std::string& display() const { return display_; }

 private:
  XvfbServer(pid_t pid, std::string display) : pid_(pid), display_(std::move(display)) {}
  pid_t pid_;
  std::string display_;
};

}  // namespace parta::window::testing
