// The SDL window and its renderer: shows 640 x 400 pictures letterboxed to
// 4:3 at any window size.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "parta/frame.h"

namespace parta::window {

class Display {
 public:
  // Opens the window; throws std::runtime_error when it cannot.
  Display();
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  void set_title(const std::string& utf8);
  void toggle_fullscreen();
  // Shows a new picture.
  void show(const Picture& picture);
  // Draws the last picture again (the window was resized or uncovered).
  void redraw();
  // The renderer lost its textures: make them anew.
  void reset_textures();

 private:
  void make_picture_texture();
  SDL_Texture* sharp_texture(int scale);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* picture_ = nullptr;  // the picture at its own size
  SDL_Texture* sharp_ = nullptr;    // the picture enlarged sharp, shrunk smooth
  int sharp_scale_ = 0;
  int max_texture_w_ = 0, max_texture_h_ = 0;  // 0: no limit
  Picture last_;
};

}  // namespace parta::window
