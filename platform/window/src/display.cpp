#include "display.h"

#include <algorithm>
#include <clocale>
#include <stdexcept>
#include <string_view>

#include "letterbox.h"

namespace parta::window {
namespace {

constexpr int kPictureW = 640;
constexpr int kPictureH = 400;
constexpr int kDefaultW = 960;
constexpr int kDefaultH = 720;

[[noreturn]] void fail(const char* what) {
  throw std::runtime_error(std::string("parta: cannot open the window (") + what + ": " +
                           SDL_GetError() + "); PARTA_BACKEND=headless runs without one");
}

}  // namespace

Display::Display() {
  window_ = SDL_CreateWindow("Parta", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultW,
                             kDefaultH, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) fail("window");
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) {
    SDL_DestroyWindow(window_);
    fail("renderer");
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    max_texture_w_ = info.max_texture_width;
    max_texture_h_ = info.max_texture_height;
  }
  SDL_SetWindowMinimumSize(window_, kPictureW / 2, kPictureH / 2);
  make_picture_texture();
  last_.width = kPictureW;
  last_.height = kPictureH;
  last_.rgb.assign(static_cast<std::size_t>(kPictureW * kPictureH), 0);
  show(last_);
}

Display::~Display() {
  if (sharp_ != nullptr) SDL_DestroyTexture(sharp_);
  if (picture_ != nullptr) SDL_DestroyTexture(picture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

void Display::set_title(const std::string& utf8) {
  // X11 converts the title by the C library's locale, which the process
  // leaves at "C": use the user's locale for the call, and an ASCII dash where
  // even that cannot carry the title.
  const std::string saved = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "");
  SDL_ClearError();
  SDL_SetWindowTitle(window_, utf8.c_str());
  if (*SDL_GetError() != '\0') {
    const std::string_view dash = "—";
    std::string plain;
    for (std::size_t i = 0; i < utf8.size();) {
      const bool at_dash = std::string_view(utf8).substr(i, dash.size()) == dash;
      plain += at_dash ? '-' : utf8[i];
      i += at_dash ? dash.size() : 1;
    }
    SDL_SetWindowTitle(window_, plain.c_str());
  }
  std::setlocale(LC_CTYPE, saved.c_str());
}

void Display::toggle_fullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redraw();
}

void Display::make_picture_texture() {
  picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                               kPictureW, kPictureH);
  if (picture_ == nullptr) fail("texture");
}

void Display::reset_textures() {
  if (sharp_ != nullptr) SDL_DestroyTexture(sharp_);
  sharp_ = nullptr;
  sharp_scale_ = 0;
  if (picture_ != nullptr) SDL_DestroyTexture(picture_);
  picture_ = nullptr;
  make_picture_texture();
  show(last_);
}

void Display::show(const Picture& picture) {
  if (picture.width != kPictureW || picture.height != kPictureH ||
      picture.rgb.size() < static_cast<std::size_t>(kPictureW * kPictureH))
    return;
  if (&picture != &last_) last_ = picture;
  // RGB888 is 0x00RRGGBB in a 32-bit word, the layout of Picture::rgb.
  SDL_UpdateTexture(picture_, nullptr, last_.rgb.data(), kPictureW * 4);
  redraw();
}

SDL_Texture* Display::sharp_texture(int scale) {
  if (!SDL_RenderTargetSupported(renderer_)) return nullptr;
  if (max_texture_w_ > 0) scale = std::min(scale, max_texture_w_ / kPictureW);
  if (max_texture_h_ > 0) scale = std::min(scale, max_texture_h_ / kPictureH);
  if (scale <= 1) return nullptr;
  if (sharp_ != nullptr && scale == sharp_scale_) return sharp_;
  if (sharp_ != nullptr) SDL_DestroyTexture(sharp_);
  sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                             kPictureW * scale, kPictureH * scale);
  sharp_scale_ = sharp_ != nullptr ? scale : 0;
  if (sharp_ != nullptr) SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
  return sharp_;
}

void Display::redraw() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const Box box = letterbox(w, h);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (box.w > 0 && box.h > 0) {
    const SDL_Rect dst{box.x, box.y, box.w, box.h};
    SDL_Texture* sharp = sharp_texture(sharp_scale(box, kPictureW, kPictureH));
    if (sharp != nullptr && SDL_SetRenderTarget(renderer_, sharp) == 0) {
      SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
      SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_RenderCopy(renderer_, sharp, nullptr, &dst);
    } else {
      SDL_SetTextureScaleMode(picture_, SDL_ScaleModeLinear);
      SDL_RenderCopy(renderer_, picture_, nullptr, &dst);
    }
  }
  SDL_RenderPresent(renderer_);
}

}  // namespace parta::window
