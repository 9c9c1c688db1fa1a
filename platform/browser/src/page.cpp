/*
 * Carries the host's calls over to the page's JavaScript. Each wrapper in the namespace passes its
 * arguments to an embedded function, which calls partaPage or, for the key bar, partaKeybar.
 * Booleans cross as 0 or 1 and are compared with 0 on arrival; outgoing strings cross as pointers
 * and are decoded from UTF-8 there. Only the wait suspends the program; the other calls finish
 * before C++ goes on.
 */
#include "page.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, parta_page_draw, (const std::uint8_t* rgba, int width, int height, double version, int blink, int show), {
  partaPage.draw(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, version, blink != 0, show != 0);
});
EM_JS(void, parta_page_cover, (const char* notice, int flash), { partaPage.cover(UTF8ToString(notice), flash != 0); });
EM_JS(void, parta_page_blink_alone, (double version, double ms, double phase_ms, int x, int y, int w, int h), {
  partaPage.blinkAlone(version, ms, phase_ms, { x, y, w, h });
});
EM_JS(void, parta_page_set_title, (const char* text), { partaPage.setTitle(UTF8ToString(text)); });
EM_ASYNC_JS(void, parta_page_wait, (int ms), { await partaPage.wait(ms); });
// Flags are zero or more for a key, which leaves -1 free to mean an empty queue; both buffers then
// stay as they were. stringToUTF8 counts the closing zero in the size it is given, so a 32-byte
// buffer takes at most 31 bytes of text and a longer name is cut.
EM_JS(int, parta_page_take_key, (char* code, int code_size, char* key, int key_size), {
  const e = partaPage.takeKey();
  if (!e) return -1;
  stringToUTF8(e.code, code, code_size);
  stringToUTF8(e.key, key, key_size);
  return e.flags;
});
EM_JS(void, parta_page_set_waiting, (int waiting, double version, int may_blink), {
  partaPage.setWaiting(waiting != 0, version, may_blink != 0);
});
// The typeof test lets a page that does not define partaKeybar ignore the call, where naming it
// directly would throw.
EM_JS(void, parta_page_key_bar, (const char* lines), {
  if (typeof partaKeybar !== "undefined") partaKeybar.setKeys(UTF8ToString(lines));
});
EM_JS(void, parta_page_sound, (int hz), { partaPage.sound(hz); });
EM_JS(void, parta_page_screenshot, (), { partaPage.screenshot(); });
EM_JS(void, parta_page_fullscreen, (), { partaPage.fullscreen(); });
EM_JS(int, parta_page_close_requested, (), { return partaPage.closeRequested() ? 1 : 0; });
EM_JS(int, parta_page_take_close_request, (), { return partaPage.takeCloseRequest() ? 1 : 0; });
EM_JS(void, parta_page_print, (const char* text), { partaPage.print(UTF8ToString(text)); });
EM_JS(void, parta_page_suite_ended, (int ended), { partaPage.suiteEnded(ended != 0); });
// clang-format on

namespace parta::page {

// The page receives a view of the program's memory, not a copy: 640 * 400 * 4 = 1024000 bytes for
// a full picture. The caller refills the same buffer for its next picture, so the bytes hold this
// one only during the call.
void draw(const std::uint8_t* rgba, int width, int height, double version, bool blink, bool show) {
  parta_page_draw(rgba, width, height, version, blink ? 1 : 0, show ? 1 : 0);
}
void cover(const char* notice, bool flash) { parta_page_cover(notice, flash ? 1 : 0); }
void blink_alone(double version, double ms, double phase_ms, const Box& differ) {
  parta_page_blink_alone(version, ms, phase_ms, differ.x, differ.y, differ.w, differ.h);
}
void set_title(const char* utf8) { parta_page_set_title(utf8); }
void key_bar(const char* lines) { parta_page_key_bar(lines); }
void wait(int ms) { parta_page_wait(ms); }
int take_key(char* code, int code_size, char* key, int key_size) {
  return parta_page_take_key(code, code_size, key, key_size);
}
void set_waiting(bool waiting, double version, bool may_blink) {
  parta_page_set_waiting(waiting ? 1 : 0, version, may_blink ? 1 : 0);
}
void sound(int hz) { parta_page_sound(hz); }
void screenshot() { parta_page_screenshot(); }
void fullscreen() { parta_page_fullscreen(); }
bool close_requested() { return parta_page_close_requested() != 0; }
bool take_close_request() { return parta_page_take_close_request() != 0; }
void print(const char* utf8) { parta_page_print(utf8); }
void suite_ended(bool ended) { parta_page_suite_ended(ended ? 1 : 0); }

}  // namespace parta::page
