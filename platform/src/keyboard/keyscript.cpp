/*
 * Turns the text of a key script into a list of tokens in one pass from left to right. A loop
 * skips blanks and comments, then calls one of two readers: quoted text gives a key for each
 * character, and a bare word is tried as a key name first, then by its prefix. The readers share
 * the position, the line counter and the output list, and leave the position just past what they
 * took. The first bad token ends the parse with an exception, so no partial list comes back.
 */
#include "keyboard/keyscript.h"

#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "parta/cp866.h"

namespace parta {
namespace {

struct NamedKey {
  std::string_view name;
  Key key;
};

// Code 0 marks an extended key, whose scan code ReadKey hands out on the following call.
constexpr Key ext(int scan) { return Key{0, static_cast<std::uint8_t>(scan)}; }
constexpr Key ord(int code) { return Key{static_cast<std::uint8_t>(code), 0}; }

// Fixed names; F-keys, Ctrl+F, Alt+F and Ctrl+letters are built below.
constexpr std::array<NamedKey, 21> kNamedKeys{{
    {"Enter", ord(13)},      {"Esc", ord(27)},         {"Tab", ord(9)},
    {"Backspace", ord(8)},   {"Space", ord(32)},       {"Home", ext(71)},
    {"Up", ext(72)},         {"PgUp", ext(73)},        {"Left", ext(75)},
    {"Right", ext(77)},      {"End", ext(79)},         {"Down", ext(80)},
    {"PgDn", ext(81)},       {"Ins", ext(82)},         {"Del", ext(83)},
    {"Ctrl+Left", ext(115)}, {"Ctrl+Right", ext(116)}, {"Ctrl+End", ext(117)},
    {"Ctrl+PgDn", ext(118)}, {"Ctrl+Home", ext(119)},  {"Ctrl+PgUp", ext(132)},
}};

std::optional<long> number(std::string_view s) {
  long v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at the first character it cannot use, so the end must be checked too: "12x"
  // parses as 12 but is refused. An empty string or an overflow sets ec.
  if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// "F3" -> 3 for F1-F10.
std::optional<int> function_number(std::string_view s) {
  if (s.size() < 2 || s[0] != 'F') return std::nullopt;
  const auto n = number(s.substr(1));
  // The test on s[1] refuses leading zeros, so "F03" is no key though its number is in range.
  if (!n || *n < 1 || *n > 10 || s[1] == '0') return std::nullopt;
  return static_cast<int>(*n);
}

std::optional<Key> named_key(std::string_view s) {
  for (const NamedKey& k : kNamedKeys)
    if (k.name == s) return k.key;
  // F1 to F10 give scan codes 59 to 68; below, Ctrl+F2 to Ctrl+F10 give 95 to 103 and Alt+F1 to
  // Alt+F10 give 104 to 113.
  if (auto f = function_number(s)) return ext(58 + *f);
  if (s.starts_with("Ctrl+")) {
    const std::string_view rest = s.substr(5);
    // Ctrl+F1 fails this test and ends as an unknown name. A lone "F" is too short for a function
    // key, so Ctrl+F falls through to the letters and gives 6 (Ctrl+A is 1, Ctrl+Z 26).
    if (auto f = function_number(rest); f && *f >= 2) return ext(93 + *f);
    if (rest.size() == 1 && rest[0] >= 'A' && rest[0] <= 'Z') return ord(rest[0] - 'A' + 1);
  }
  if (s.starts_with("Alt+"))
    if (auto f = function_number(s.substr(4))) return ext(103 + *f);
  return std::nullopt;
}

// "3,4" -> {3, 4}: count numbers from 0 up, separated by commas.
std::optional<std::vector<int>> numbers(std::string_view s, std::size_t count) {
  std::vector<int> out;
  while (out.size() < count) {
    const std::size_t comma = s.find(',');
    const bool last = out.size() + 1 == count;
    // A comma must follow each number but the last: with count 2, both "3" and "3,4,5" fail here.
    if (last != (comma == std::string_view::npos)) return std::nullopt;
    const auto n = number(s.substr(0, comma));
    if (!n || *n < 0 || *n > 10000) return std::nullopt;
    out.push_back(static_cast<int>(*n));
    if (!last) s.remove_prefix(comma + 1);
  }
  return out;
}

bool valid_snap_name(std::string_view name) {
  if (name.empty() || name[0] == '.') return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

// Decodes one UTF-8 character at s[i], advancing i; nullopt when malformed.
std::optional<char32_t> next_utf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i++]);
  if (b0 < 0x80) return b0;
  const int extra = b0 >= 0xF8 ? -1 : b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
  if (extra < 0) return std::nullopt;
  // Keeps the payload bits of the lead byte: five, four or three for one, two or three further
  // bytes. D0 AF gives 0x10, then 0x10 << 6 | 0x2F = 0x42F, the letter Я.
  char32_t ch = b0 & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return std::nullopt;
    ch = (ch << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return ch;
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  std::vector<ScriptToken> run() {
    while (skip_space()) {
      if (text_[pos_] == '"')
        quoted();
      else
        word();
    }
    // Moves the tokens out of the member, so a Parser is good for one run.
    return std::move(out_);
  }

 private:
  [[noreturn]] void fail(std::string_view token, std::string_view why) const {
    throw std::invalid_argument("key script line " + std::to_string(line_) + ": " +
                                std::string(why) + ": " + std::string(token));
  }

  // Skips blanks and comments; false at the end of the text.
  bool skip_space() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
        ++pos_;
      } else if (c == '#') {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else {
        return true;
      }
    }
    return false;
  }

  void quoted() {
    const std::size_t start = pos_++;
    const int start_line = line_;
    while (true) {
      if (pos_ >= text_.size()) {
        // The loop has counted the newlines inside the text, so go back to the line of the opening
        // quote for the message.
        line_ = start_line;
        fail(text_.substr(start, 20), "unterminated text");
      }
      char c = text_[pos_];
      if (c == '"') {
        ++pos_;
        // Text and the next token must stand apart: "ab"Enter is an error, while a comment may
        // follow at once.
        if (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_])) &&
            text_[pos_] != '#')
          fail(text_.substr(start, pos_ + 1 - start), "no blank after the text");
        return;
      }
      if (c == '\\') {
        const char e = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
        if (e != '"' && e != '\\') fail(text_.substr(pos_, 2), "unknown escape");
        out_.emplace_back(ord(e));
        pos_ += 2;
        continue;
      }
      if (c == '\n') ++line_;
      const std::size_t char_start = pos_;
      const auto ch = next_utf8(text_, pos_);
      if (!ch) fail(text_.substr(char_start, pos_ - char_start), "malformed UTF-8");
      const auto code = unicode_to_cp866(*ch);
      // Code 0 would turn the key into an extended one, so it is refused like a character without
      // a code.
      if (!code || *code == 0)
        fail(text_.substr(char_start, pos_ - char_start), "character without a key code");
      out_.emplace_back(ord(*code));
    }
  }

  void word() {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[pos_])) &&
           text_[pos_] != '#')
      ++pos_;
    const std::string_view w = text_.substr(start, pos_ - start);
    if (auto k = named_key(w)) {
      out_.emplace_back(*k);
    } else if (w.starts_with("code:")) {
      const auto n = number(w.substr(5));
      if (!n || *n < 1 || *n > 255) fail(w, "key code must be 1-255");
      out_.emplace_back(ord(static_cast<int>(*n)));
    } else if (w.starts_with("scan:")) {
      const auto n = number(w.substr(5));
      if (!n || *n < 0 || *n > 255) fail(w, "scan code must be 0-255");
      out_.emplace_back(ext(static_cast<int>(*n)));
    } else if (w.starts_with("poll:")) {
      const auto n = number(w.substr(5));
      // Zero is allowed: KeyPressed drops such a token and looks at the one after it.
      if (!n || *n < 0) fail(w, "poll count must be a number >= 0");
      out_.emplace_back(Poll{*n});
    } else if (w.starts_with("tap:")) {
      const auto n = numbers(w.substr(4), 2);
      // numbers() has already refused negatives. These limits fit an 80-column screen; on a
      // 40-column one tap_keys gives no keys for a column past the edge.
      if (!n || (*n)[0] >= 80 || (*n)[1] >= 25)
        fail(w, "a tap needs a text cell COL,ROW (0-79, 0-24)");
      out_.emplace_back(Gesture{Gesture::Kind::Tap, Gesture::Units::Cells, (*n)[0], (*n)[1], 0, 0});
    } else if (w.starts_with("point:")) {
      const auto n = numbers(w.substr(6), 2);
      if (!n || (*n)[0] >= 640 || (*n)[1] >= 200)
        fail(w, "a point needs a pixel X,Y (0-639, 0-199)");
      out_.emplace_back(
          Gesture{Gesture::Kind::Tap, Gesture::Units::ModePixels, (*n)[0], (*n)[1], 0, 0});
    } else if (w.starts_with("drag:")) {
      const auto n = numbers(w.substr(5), 4);
      if (!n || (*n)[0] >= 640 || (*n)[1] >= 200 || (*n)[2] >= 640 || (*n)[3] >= 200)
        fail(w, "a drag needs two pixels X1,Y1,X2,Y2 (0-639, 0-199)");
      out_.emplace_back(Gesture{Gesture::Kind::Drag, Gesture::Units::ModePixels, (*n)[0], (*n)[1],
                                (*n)[2], (*n)[3]});
    } else if (w.starts_with("snap:")) {
      if (!valid_snap_name(w.substr(5))) fail(w, "bad snapshot name");
      out_.emplace_back(Snap{std::string(w.substr(5))});
    } else {
      fail(w, "unknown token");
    }
  }

  // A view of the caller's text, which must outlive the parser; the tokens own what they keep.
  std::string_view text_;
  std::size_t pos_ = 0;
  int line_ = 1;
  std::vector<ScriptToken> out_;
};

}  // namespace

std::vector<ScriptToken> parse_key_script(std::string_view text) { return Parser(text).run(); }

}  // namespace parta
