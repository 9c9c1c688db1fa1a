// Reads a settings file (format in parta/settings_files.h) as bounded text:
// only a regular file (or /dev/null, an empty one), at most kMaxFileBytes,
// opened without waiting, so a FIFO or a device named as the settings file
// is refused at once instead of hanging or filling memory. Each line is
// taken exactly as the format says or refused with the file and line;
// nothing is cut or passed over without a word.
//
// The reader is our own: a general INI reader takes "KEY: VALUE", cuts a
// value at a NUL byte, and counts its line limit in bytes.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "parta/settings_files.h"

namespace parta {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxFileBytes = 64 * 1024;
constexpr std::size_t kMaxLineChars = 198;

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

bool key_char(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

// The number of characters of UTF-8 text, or nothing when it is not UTF-8
// (overlong forms and surrogates included).
std::optional<std::size_t> utf8_length(std::string_view s) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); ++count) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t more = 0;
    unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
    if (b < 0x80) {
      more = 0;
    } else if (b >= 0xC2 && b < 0xE0) {
      more = 1;
    } else if (b >= 0xE0 && b < 0xF0) {
      more = 2;
      if (b == 0xE0) low = 0xA0;
      if (b == 0xED) high = 0x9F;
    } else if (b >= 0xF0 && b < 0xF5) {
      more = 3;
      if (b == 0xF0) low = 0x90;
      if (b == 0xF4) high = 0x8F;
    } else {
      return std::nullopt;
    }
    if (i + more >= s.size() && more > 0) return std::nullopt;
    for (std::size_t k = 1; k <= more; ++k) {
      const auto n = static_cast<unsigned char>(s[i + k]);
      if (n < (k == 1 ? low : 0x80) || n > (k == 1 ? high : 0xBF)) return std::nullopt;
    }
    i += more + 1;
  }
  return count;
}

std::string reason(int error) { return std::strerror(error); }

// The whole file as bytes; throws SettingsError naming the file.
std::string read_bounded(const fs::path& file) {
  const std::string name = file.string();
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) throw SettingsError(name + ": cannot read the settings file: " + reason(errno));
  struct stat st {};
  std::string text;
  std::string why;
  if (::fstat(fd, &st) != 0) {
    why = reason(errno);
  } else if (S_ISCHR(st.st_mode) && name == "/dev/null") {
    // No settings, as an empty file.
  } else if (!S_ISREG(st.st_mode)) {
    why = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
  } else {
    char buffer[8192];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        why = reason(errno);
        break;
      }
      if (got == 0) break;
      text.append(buffer, static_cast<std::size_t>(got));
      if (text.size() > kMaxFileBytes) {
        why = "larger than " + std::to_string(kMaxFileBytes / 1024) + " KB";
        break;
      }
    }
  }
  ::close(fd);
  if (!why.empty()) throw SettingsError(name + ": cannot read the settings file: " + why);
  return text;
}

}  // namespace

std::vector<SettingsLine> parse_settings_text(std::string_view text, const std::string& label) {
  std::vector<SettingsLine> lines;
  std::map<std::string, int> seen;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  int line_no = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++line_no;
    if (line.ends_with('\r')) line.remove_suffix(1);
    const auto refuse = [&](const std::string& why) {
      throw SettingsError(label + ":" + std::to_string(line_no) + ": " + why);
    };
    for (const char c : line) {
      if (c == '\0') refuse("a NUL byte; a settings file is text");
      if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F)
        refuse("a control character; a settings file is text");
    }
    const std::optional<std::size_t> length = utf8_length(line);
    if (!length) refuse("not UTF-8 text");
    if (*length > kMaxLineChars)
      refuse("the line is longer than " + std::to_string(kMaxLineChars) + " characters");
    const std::string_view body = trimmed(line);
    if (body.empty() || body.front() == '#' || body.front() == ';') continue;
    if (body.front() == '[') refuse("sections are not used: the keys stand at the top of the file");
    if (blank(line.front()))
      refuse("a line begins with blanks; write each key at the start of its line");
    std::size_t k = 0;
    while (k < line.size() && key_char(line[k])) ++k;
    std::size_t eq = k;
    while (eq < line.size() && blank(line[eq])) ++eq;
    if (k == 0 || eq >= line.size() || line[eq] != '=')
      refuse("expected KEY = VALUE (or a # comment)");
    const std::string key(line.substr(0, k));
    std::string_view value = line.substr(eq + 1);
    // " ;" after the value begins a comment (a "#" there is the value's).
    for (std::size_t i = 1; i < value.size(); ++i)
      if (value[i] == ';' && blank(value[i - 1])) {
        value = value.substr(0, i);
        break;
      }
    if (const auto old = seen.find(key); old != seen.end())
      refuse(key + " is given twice (first on line " + std::to_string(old->second) + ")");
    seen[key] = line_no;
    lines.push_back({line_no, key, std::string(trimmed(value))});
  }
  return lines;
}

std::vector<SettingsLine> read_settings_file(const fs::path& file) {
  return parse_settings_text(read_bounded(file), file.string());
}

}  // namespace parta
