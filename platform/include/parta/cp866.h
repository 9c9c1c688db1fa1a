// CP866 is the code page of every text inside the programs; UTF-8 is what
// source files, key scripts and host tools use. All conversion between the two
// happens through these functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace parta {

// The character a CP866 code shows on screen. Codes 0-31 and 127 map to their
// display glyphs (smileys, arrows, ...), so a text snapshot shows what the
// screen shows.
char32_t cp866_to_unicode(std::uint8_t code);

// The CP866 code of a Unicode character, if it has one. The display glyphs of
// codes 1-31 and 127 map back to those codes; U+0000 maps to 0.
std::optional<std::uint8_t> unicode_to_cp866(char32_t ch);

// Appends the UTF-8 bytes of a code point.
void append_utf8(std::string& out, char32_t ch);

// The code points of a UTF-8 text; nullopt when any byte is malformed (for
// tools that refuse such input rather than show U+FFFD).
std::optional<std::u32string> decode_utf8(std::string_view utf8);

// Bytes in CP866, kept apart from UTF-8 by their type: the platform's text
// calls (crt, graph, lpt, the DOS names) take CP866 only, and nothing turns a
// std::string into CP866 or back without saying so. ASCII text is the same
// bytes in both, so a plain literal that is all ASCII may stand for a CP866
// view; one with any other byte does not compile.
class Cp866View {
 public:
  constexpr Cp866View() = default;
  template <std::size_t N>
  consteval Cp866View(const char (&ascii)[N]) : bytes_(ascii, N - 1) {
    for (const char c : bytes_) {
      if (static_cast<unsigned char>(c) >= 0x80) throw "not ASCII: write \"...\"_cp";
    }
  }
  // Bytes that are CP866 already (read from a file or the screen, built byte by byte).
  static constexpr Cp866View FromBytes(std::string_view bytes) {
    Cp866View v;
    v.bytes_ = bytes;
    return v;
  }

  constexpr std::string_view bytes() const { return bytes_; }
  constexpr std::size_t size() const { return bytes_.size(); }
  constexpr bool empty() const { return bytes_.empty(); }
  constexpr char operator[](std::size_t i) const { return bytes_[i]; }
  constexpr Cp866View substr(std::size_t pos, std::size_t n = std::string_view::npos) const {
    return FromBytes(bytes_.substr(pos, n));
  }
  constexpr bool operator==(const Cp866View&) const = default;

 private:
  std::string_view bytes_;
};

class Cp866Text {
 public:
  Cp866Text() = default;
  explicit Cp866Text(Cp866View view) : bytes_(view.bytes()) {}
  Cp866Text(std::size_t count, char byte) : bytes_(count, byte) {}
  // Bytes that are CP866 already.
  static Cp866Text FromBytes(std::string bytes) {
    Cp866Text t;
    t.bytes_ = std::move(bytes);
    return t;
  }

  operator Cp866View() const { return Cp866View::FromBytes(bytes_); }
  Cp866View view() const { return *this; }

  const std::string& bytes() const { return bytes_; }
  std::string& bytes() { return bytes_; }  // for building a text byte by byte
  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  char operator[](std::size_t i) const { return bytes_[i]; }
  char& operator[](std::size_t i) { return bytes_[i]; }
  Cp866Text substr(std::size_t pos, std::size_t n = std::string::npos) const {
    return FromBytes(bytes_.substr(pos, n));
  }

  Cp866Text& operator+=(Cp866View more) {
    bytes_ += more.bytes();
    return *this;
  }
  Cp866Text& operator+=(char byte) {
    bytes_ += byte;
    return *this;
  }

  bool operator==(const Cp866Text&) const = default;
  // Byte order, for ordered containers (the browser's library has no <=> for strings).
  friend bool operator<(const Cp866Text& a, const Cp866Text& b) { return a.bytes_ < b.bytes_; }
  friend bool operator==(const Cp866Text& a, Cp866View b) { return a.view() == b; }

 private:
  std::string bytes_;
};

inline Cp866Text operator+(Cp866View a, Cp866View b) {
  Cp866Text t(a);
  t += b;
  return t;
}
inline Cp866Text operator+(Cp866Text a, Cp866View b) { return std::move(a += b); }
inline Cp866Text operator+(Cp866Text a, char byte) { return std::move(a += byte); }

// UTF-8 to CP866; characters without a code become '?'.
Cp866Text to_cp866(std::string_view utf8);

// CP866 to UTF-8, one character per byte, display glyphs for control codes
// except that 0 is shown as a blank.
std::string to_utf8(Cp866View cp866);

// Program texts are written in UTF-8 in the sources: "Выход"_cp is the CP866 text.
inline Cp866Text operator""_cp(const char* s, std::size_t n) { return to_cp866({s, n}); }

}  // namespace parta
