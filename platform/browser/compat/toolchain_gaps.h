// Included before every C++ file of the browser build: what the C and C++
// libraries of Debian's Emscripten lack and the tree uses.
//
// std::from_chars for double (its libc++ has the integer ones only), in the
// general format, through strtod (the module's locale is always "C"): no
// leading space or '+', no hexadecimal, and a value out of range is reported
// and not stored, as the standard one does.
#pragma once

#include <charconv>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 200000

#include <cerrno>
#include <cstdlib>
#include <string>

namespace std {

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  if (p == last ||
      !(*p == '.' || (*p >= '0' && *p <= '9') || *p == 'i' || *p == 'I' || *p == 'n' || *p == 'N'))
    return {first, errc::invalid_argument};
  // "0x1" reads as 0 followed by "x1", as in the general format.
  if (p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) last = p + 1;
  const string text(first, last);
  char* end = nullptr;
  errno = 0;
  const double v = strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, errc::result_out_of_range};
  value = v;
  return {stop, errc{}};
}

}  // namespace std

#endif

// posix_spawn_file_actions_addclosefrom_np (glibc 2.34): a page starts no
// processes (every spawn fails), so there is nothing to close in a child.
#if defined(__EMSCRIPTEN__)
#include <spawn.h>

inline int posix_spawn_file_actions_addclosefrom_np(posix_spawn_file_actions_t*, int) { return 0; }
#endif
