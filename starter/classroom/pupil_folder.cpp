/*
 * Derives a pupil's folder name from the UTF-8 name alone: the text is decoded one code point at a
 * time, spelled in Latin letters, tidied and cut, and a hash of the untouched bytes is added.
 * Changes to the spelling table, the length limit or the hash would send existing pupils to new
 * folders.
 */
#include "pupil_folder.h"

#include <cstdint>
#include <cstdio>

namespace parta::starter {
namespace {

// Russian letters in Latin, lower case: а..я, then ё.
constexpr const char* kLatin[] = {"a",  "b",  "v",  "g",    "d", "e", "zh", "z", "i",  "y", "k",
                                  "l",  "m",  "n",  "o",    "p", "r", "s",  "t", "u",  "f", "kh",
                                  "ts", "ch", "sh", "shch", "",  "y", "",   "e", "yu", "ya"};

std::string latin(char32_t c) {
  if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c));
  if (c >= '0' && c <= '9') return std::string(1, static_cast<char>(c));
  if (c >= 'A' && c <= 'Z') return std::string(1, static_cast<char>(c - 'A' + 'a'));
  // The hard and soft signs give an empty string and so vanish, while characters outside the known
  // ranges become a dash.
  if (c >= 0x430 && c <= 0x44F) return kLatin[c - 0x430];
  if (c >= 0x410 && c <= 0x42F) return kLatin[c - 0x410];
  if (c == 0x451 || c == 0x401) return "yo";
  return "-";
}

// FNV-1a, 64 bits: a stable hash of the name's bytes.
std::uint64_t fnv1a(std::string_view s) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const char ch : s) {
    // Without the cast, bytes from 0x80 up would be sign-extended where char is signed, and the
    // hash would differ between platforms.
    h ^= static_cast<std::uint8_t>(ch);
    h *= 0x100000001b3ull;
  }
  return h;
}

constexpr std::size_t kReadableRoom = 32;

}  // namespace

// Needs i < s.size(). On failure out is left alone and i still moves, so a caller's loop always
// ends.
bool next_code_point(std::string_view s, std::size_t& i, char32_t& out) {
  const auto b = static_cast<std::uint8_t>(s[i]);
  int more = 0;
  char32_t c = 0;
  if (b < 0x80) {
    c = b;
  } else if (b >= 0xC2 && b < 0xE0) {
    c = b & 0x1F, more = 1;
  } else if (b >= 0xE0 && b < 0xF0) {
    c = b & 0x0F, more = 2;
  } else if (b >= 0xF0 && b < 0xF5) {
    c = b & 0x07, more = 3;
  } else {
    ++i;
    return false;
  }
  // The last byte needed is at i + more, so a two-byte lead at the very end of the text is refused
  // here before anything past it is read.
  if (i + static_cast<std::size_t>(more) >= s.size()) {
    ++i;
    return false;
  }
  for (int k = 1; k <= more; ++k) {
    const auto n = static_cast<std::uint8_t>(s[i + static_cast<std::size_t>(k)]);
    if ((n & 0xC0) != 0x80) {
      ++i;
      return false;
    }
    // Each following byte adds six bits: 0xD0 0xBF gives 0x10, then 0x43F, the letter "п".
    c = (c << 6) | (n & 0x3F);
  }
  // Overlong forms, surrogates and what lies beyond Unicode are no text.
  if ((more == 2 && c < 0x800) || (more == 3 && (c < 0x10000 || c > 0x10FFFF)) ||
      (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return false;
  }
  i += static_cast<std::size_t>(more) + 1;
  out = c;
  return true;
}

std::string pupil_folder_name(std::string_view name) {
  std::string readable;
  for (std::size_t i = 0; i < name.size();) {
    char32_t c = 0;
    const std::string part = next_code_point(name, i, c) ? latin(c) : "-";
    for (const char ch : part) {
      // Drops leading dashes and joins runs of them, so "Иванов, Петя" gives "ivanov-petya".
      if (ch == '-' && (readable.empty() || readable.back() == '-')) continue;
      readable += ch;
    }
  }
  if (readable.size() > kReadableRoom) readable.resize(kReadableRoom);
  while (!readable.empty() && readable.back() == '-') readable.pop_back();
  // Forty bits of the hash make ten hex digits, padded with zeros, so the whole name has at most
  // 32 + 1 + 10 characters.
  char hash[16];
  std::snprintf(hash, sizeof hash, "%010llx",
                static_cast<unsigned long long>(fnv1a(name) & 0xFFFFFFFFFFull));
  return (readable.empty() ? std::string("pupil") : readable) + "-" + hash;
}

}  // namespace parta::starter
