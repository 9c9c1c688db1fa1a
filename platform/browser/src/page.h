// What the page (web/js/page.js, the global partaPage) does for the host. Every
// call that waits suspends the whole program through ASYNCIFY, so the page
// handles its events meanwhile and uses no processor time.
#pragma once

#include <cstdint>

#include "page_pixels.h"

namespace parta::page {

// The picture of the frame of that version in that blink phase: 640 x 400
// pixels as R, G, B, 255 bytes (to_rgba), kept by the page for the phase,
// and shown when show is set (the browser test reads what is shown).
void draw(const std::uint8_t* rgba, int width, int height, double version, bool blink, bool show);
// What covers the picture: a notice (UTF-8, empty: none) and the edge flash.
void cover(const char* notice, bool flash);
// The page alternates the pictures of both phases of the frame of that
// version by itself, the first change in ms and then every phase_ms, until
// the next draw that shows; only the part where they differ changes.
void blink_alone(double version, double ms, double phase_ms, const Box& differ);
void set_title(const char* utf8);
// The program's key bar: a line "NAME\tLABEL" (UTF-8) for each key, in order;
// empty when it declared none.
void key_bar(const char* lines);
// Sleeps until the page has an event or ms have passed (0: just let the
// browser run its queued work; below 0: until an event).
void wait(int ms);
// The next queued key-down: its flags (browser_keys.h), or -1 when none.
int take_key(char* code, int code_size, char* key, int key_size);
// Whether the host waits for a key now, and for the frame of which version
// and whether it may blink (for the browser test).
void set_waiting(bool waiting, double version = 0, bool may_blink = false);
void sound(int hz);
void screenshot();
void fullscreen();
// Whether the page asks the programs to end (another tab wants the suite);
// take_close_request() answers once per request.
bool close_requested();
bool take_close_request();
// Opens the print dialog on a page with the text.
void print(const char* utf8);
void suite_ended(bool ended);

}  // namespace parta::page
