// The keys the program takes on its screen now, for an on-screen key bar
// (the page on a touch screen, the window with keybar = on): each key by
// the name a key script gives it ("F2", "Alt+F3", "Ctrl+PgDn", "Enter",
// "Esc", "Up", "Space") or a character of its own ("1") with what it does there in the program's
// own words, UTF-8 as the sources are (the bar shows them as they are, the window in the platform's
// font). Each call replaces the table before; a run starts with none, and the bar then shows Enter,
// Esc, Space and the arrows.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

namespace parta::key_bar {

struct Key {
  std::string_view name;   // a key script's key name
  std::string_view label;  // UTF-8
};

// The arrows, labelled as the bar shows them.
inline constexpr Key kUp{"Up", "↑"}, kDown{"Down", "↓"}, kLeft{"Left", "←"}, kRight{"Right", "→"};

void Show(std::initializer_list<Key> keys);
void Show(const std::vector<Key>& keys);

}  // namespace parta::key_bar
