/*
 * Turns the picture source into lists of checked commands, one list per picture. Each line is
 * split into tokens, looked up in a table of signatures, and tested for its count of numbers, its
 * ending and its values, in that order, since the later tests index what the earlier ones have
 * counted. Two things carry over between lines: the picture being filled and whether it has a
 * piece yet. A faulty line is reported and skipped so that one run shows the faults of many lines,
 * which means the pictures are complete only when there are no errors.
 */
#include "picture_source.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "parta/cp866.h"

namespace parta::picgen {
namespace {

constexpr int kWidth = 320, kHeight = 200;

// What must follow a command's numbers: nothing, a quoted text, or one of two state words.
enum class Tail { None, Text, Switch, Button, Lamp };

// One row of the grammar. A new command needs a row here and a branch in run_command; draws marks
// those that are refused until the picture has a piece.
struct Signature {
  std::string_view name;
  int numbers;  // -1: two or more points
  Tail tail;
  bool draws;
};

constexpr Signature kSignatures[] = {
    {"piece", 4, Tail::None, false},   {"color", 1, Tail::None, false},
    {"line", -1, Tail::None, true},    {"rect", 4, Tail::None, true},
    {"bar", 4, Tail::None, true},      {"circle", 3, Tail::None, true},
    {"fill", 3, Tail::None, true},     {"pixel", 2, Tail::None, true},
    {"text", 2, Tail::Text, true},     {"battery", 2, Tail::None, true},
    {"switch", 2, Tail::Switch, true}, {"button", 2, Tail::Button, true},
    {"lamp", 3, Tail::Lamp, true},
};

// The result points into the constant table, so it stays valid; null means an unknown name.
const Signature* find_signature(std::string_view name) {
  for (const Signature& s : kSignatures)
    if (s.name == name) return &s;
  return nullptr;
}

// The quoted flag outlives the quotes themselves, so that "12" in quotes is not taken for a
// number.
struct Token {
  std::string value;
  bool quoted = false;
};

// Splits a line into words and quoted texts; nullopt on an unclosed quote.
std::optional<std::vector<Token>> split(std::string_view line) {
  std::vector<Token> out;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      // Outside quotes a '#' starts a comment even right after a word: 5#x gives the token 5.
      // Inside quotes it is an ordinary character.
      break;
    } else if (c == '"') {
      Token t{"", true};
      for (++i;; ++i) {
        if (i >= line.size()) return std::nullopt;
        if (line[i] == '"') break;
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        t.value += line[i];
      }
      ++i;
      out.push_back(std::move(t));
    } else {
      Token t;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
             line[i] != '#' && line[i] != '"')
        t.value += line[i++];
      out.push_back(std::move(t));
    }
  }
  return out;
}

// The whole token must be a number that fits an int, so 12x, +5 and an overflowing value are
// refused, while -5 is accepted.
std::optional<int> to_int(const Token& t) {
  if (t.quoted) return std::nullopt;
  int v = 0;
  const char* end = t.value.data() + t.value.size();
  auto [p, ec] = std::from_chars(t.value.data(), end, v);
  if (ec != std::errc{} || p != end) return std::nullopt;
  return v;
}

// A DOS file name: up to 8 characters, a dot, up to 3; upper-case letters and digits.
bool dos_name(std::string_view name) {
  // For P1.PIC the dot is at 1 and three characters follow it. A second dot needs no test of its
  // own, since the loop below refuses it as a character.
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot > 8 || name.size() - dot - 1 > 3 ||
      name.size() == dot + 1)
    return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (i == dot) continue;
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

// The accepted words must agree with the ones run_command compares against, because there any
// other word would silently draw the second state.
bool word_fits(Tail tail, std::string_view w) {
  switch (tail) {
    case Tail::Switch:
      return w == "open" || w == "closed";
    case Tail::Button:
      return w == "pressed" || w == "released";
    case Tail::Lamp:
      return w == "on" || w == "off";
    default:
      return false;
  }
}

std::string_view words_of(Tail tail) {
  switch (tail) {
    case Tail::Switch:
      return "open or closed";
    case Tail::Button:
      return "pressed or released";
    default:
      return "on or off";
  }
}

// What is wrong with the command's values, or empty.
std::string check_values(const Command& c) {
  const std::vector<int>& n = c.numbers;
  if (c.name == "piece") {
    // The far edge is compared with the size itself because it is exclusive: x 300 with width 20
    // ends at 320 and fits, width 24 ends at 324 and does not.
    if (n[0] < 0 || n[1] < 0 || n[2] <= 0 || n[3] <= 0 || n[0] + n[2] > kWidth ||
        n[1] + n[3] > kHeight)
      return "the piece does not fit the 320 x 200 picture";
    // This screen mode packs four pixels into a byte, so 8 and 12 are byte borders and 10 is not.
    if (n[0] % 4 != 0 || n[2] % 4 != 0)
      return "a piece starts and ends on whole bytes (x and width multiples of 4)";
  }
  if ((c.name == "color" && (n[0] < 0 || n[0] > 3)) || (c.name == "fill" && (n[2] < 0 || n[2] > 3)))
    return "colours are 0 ... 3";
  if ((c.name == "circle" || c.name == "lamp") && n[2] <= 0) return "the radius must be positive";
  return {};
}

}  // namespace

ParseResult parse_pictures(std::string_view source) {
  ParseResult r;
  bool in_piece = false;
  int line_no = 0;
  std::size_t start = 0;
  // The comparison is <= so that an empty source still counts as one line. At the end of the
  // source, start becomes size + 1 and the loop ends.
  while (start <= source.size()) {
    std::size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    const std::string_view line = source.substr(start, end - start);
    start = end + 1;
    ++line_no;
    auto fail = [&](const std::string& what) {
      r.errors.push_back("line " + std::to_string(line_no) + ": " + what);
    };

    const std::optional<std::vector<Token>> tokens = split(line);
    if (!tokens) {
      fail("a text has no closing quote");
      continue;
    }
    if (tokens->empty()) continue;
    const std::string& name = tokens->front().value;
    if (name == "picture") {
      if (tokens->size() != 2 || !dos_name((*tokens)[1].value)) {
        fail("picture takes a DOS file name, such as P1.PIC");
        continue;
      }
      r.pictures.push_back({(*tokens)[1].value, {}});
      // A piece does not carry over to the next picture, which must set its own before drawing.
      in_piece = false;
      continue;
    }
    const Signature* sig = tokens->front().quoted ? nullptr : find_signature(name);
    if (!sig) {
      fail("unknown command \"" + name + "\"");
      continue;
    }
    if (r.pictures.empty()) {
      fail(name + " comes before the first picture");
      continue;
    }
    if (sig->draws && !in_piece) {
      fail(name + " draws outside any piece");
      continue;
    }

    Command c;
    c.line = line_no;
    c.name = name;
    std::size_t i = 1;
    bool ok = true;
    // Takes numbers until the first token that is not one, leaving i at the command's ending. A
    // mistyped number therefore shows up as a wrong count: rect 0 0 x 5 has only two.
    while (i < tokens->size()) {
      const std::optional<int> v = to_int((*tokens)[i]);
      if (!v) break;
      c.numbers.push_back(*v);
      ++i;
    }
    const std::size_t count = c.numbers.size();
    // With -1 the count must be even and at least 4: 4 or 6 numbers pass, 2 or 5 do not.
    if (sig->numbers >= 0 ? count != static_cast<std::size_t>(sig->numbers)
                          : count < 4 || count % 2 != 0) {
      fail(name + (sig->numbers >= 0 ? " takes " + std::to_string(sig->numbers) + " numbers"
                                     : " takes two or more points"));
      continue;
    }
    if (sig->tail == Tail::Text) {
      ok = i + 1 == tokens->size() && (*tokens)[i].quoted;
      if (!ok) {
        fail("text takes X, Y and a text in quotes");
      } else {
        // to_cp866 writes '?' for a character it has no code for.
        const std::string& utf8 = (*tokens)[i].value;
        c.text = to_cp866(utf8).bytes();
        // A real question mark appears in both strings, so the counts match. A character without a
        // code adds one only to the converted text: a text with one '?' and one such character
        // gives 2 against 1.
        ok = std::count(c.text.begin(), c.text.end(), '?') ==
             std::count(utf8.begin(), utf8.end(), '?');
        if (!ok) fail("the text has a character that CP866 lacks");
      }
    } else if (sig->tail != Tail::None) {
      ok = i + 1 == tokens->size() && !(*tokens)[i].quoted &&
           word_fits(sig->tail, (*tokens)[i].value);
      if (!ok)
        fail(name + " ends with " + std::string(words_of(sig->tail)));
      else
        c.word = (*tokens)[i].value;
    } else if (i != tokens->size()) {
      ok = false;
      fail("too many words for " + name);
    }
    if (!ok) continue;
    // The count was verified above, so check_values can index the numbers directly.
    if (const std::string wrong = check_values(c); !wrong.empty()) {
      fail(wrong);
      continue;
    }
    // Set only once the piece has passed its checks. If a picture's first piece is refused, the
    // drawing commands after it are reported too.
    if (c.name == "piece") in_piece = true;
    r.pictures.back().commands.push_back(std::move(c));
  }
  // Added only when nothing else was reported, so a misspelt picture line is not followed by a
  // second message about the same fault.
  if (r.errors.empty() && r.pictures.empty())
    r.errors.push_back("line 1: no picture in the source");
  return r;
}

}  // namespace parta::picgen
