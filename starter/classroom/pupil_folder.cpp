/*
 * Gives each pupil a folder name and keeps the pupil.txt that says whose folder it is. Names are
 * decoded by next_code_point, then go to normalised_name for comparing or to readable_form for a
 * Latin label, to which a hash is added that tells similar names apart. write_pupil_file stores
 * what folder_is_the_pupils later reads back and compares. Folder names live on disk, so a change
 * to the letter table, the hash or the normalisation would part pupils from their existing
 * folders.
 */
#include "pupil_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <system_error>

#include "class_list.h"
#include "parta/cp866.h"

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
  // а is 0x430, so щ, 0x449, takes entry 25, "shch"; the hard and soft signs have empty entries
  // and vanish.
  if (c >= 0x430 && c <= 0x44F) return kLatin[c - 0x430];
  if (c >= 0x410 && c <= 0x42F) return kLatin[c - 0x410];
  if (c == 0x451 || c == 0x401) return "yo";
  return "-";
}

// FNV-1a, 64 bits: a stable hash of the name's bytes.
std::uint64_t fnv1a(std::string_view s) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const char ch : s) {
    // Without the cast a signed char above 0x7F would spread its sign into the upper bits, and the
    // hash would depend on the platform.
    h ^= static_cast<std::uint8_t>(ch);
    h *= 0x100000001b3ull;
  }
  return h;
}

constexpr std::size_t kReadableRoom = 32;

std::string readable_form(std::string_view text) {
  std::string readable;
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = 0;
    const std::string part = next_code_point(text, i, c) ? latin(c) : "-";
    for (const char ch : part) {
      if (ch == '-' && (readable.empty() || readable.back() == '-')) continue;
      readable += ch;
    }
  }
  if (readable.size() > kReadableRoom) readable.resize(kReadableRoom);
  while (!readable.empty() && readable.back() == '-') readable.pop_back();
  return readable.empty() ? std::string("pupil") : readable;
}

std::string hash_text(std::string_view text) {
  char hash[16];
  std::snprintf(hash, sizeof hash, "%010llx",
                static_cast<unsigned long long>(fnv1a(text) & 0xFFFFFFFFFFull));
  return hash;
}

char32_t folded(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c - 'A' + 'a';
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;  // А..Я
  // Must come before the next range, which contains 0x401 and would turn Ё into ё, not е.
  if (c == 0x401 || c == 0x451) return 0x435;     // Ё ё as е
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;  // Ѐ..Џ
  return c;
}

std::filesystem::filesystem_error errno_error(const std::string& what,
                                              const std::filesystem::path& file) {
  return std::filesystem::filesystem_error(what, file,
                                           std::error_code(errno, std::generic_category()));
}

// The lines of dir/pupil.txt, read without following a link (empty when
// there is none); throws for one that is there and cannot be read.
std::optional<std::string> read_pupil_file(const std::filesystem::path& dir) {
  const std::filesystem::path file = dir / kPupilNameFile;
  // O_NOFOLLOW makes a link named pupil.txt an error, and O_NONBLOCK keeps a FIFO of that name
  // from holding up the open; whatever is no regular file then yields empty text.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0 && errno == ENOENT) return std::nullopt;
  if (fd < 0) throw errno_error("cannot read", file);
  struct stat st {};
  std::string text;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    char buffer[1024];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) text.assign(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return text;
}

// Searches from the first line end on, so a name that itself begins with "id: " is not taken for a
// field. Empty when the key is missing.
std::string field(const std::string& text, std::string_view key) {
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
    const std::string_view rest = std::string_view(text).substr(at + 1);
    if (rest.starts_with(key)) {
      const std::string_view value = rest.substr(key.size());
      return std::string(value.substr(0, value.find('\n')));
    }
  }
  return {};
}

}  // namespace

bool next_code_point(std::string_view s, std::size_t& i, char32_t& out) {
  // Needs i < s.size(). On failure out is untouched and i moves by one, so the callers' loops go
  // on at the next byte. Example: ё is D1 91; 0xD1 & 0x1F is 0x11, and (0x11 << 6) | 0x11 is
  // 0x451.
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
  return readable_form(name) + "-" + hash_text(name);
}

std::string normalised_name(std::string_view name) {
  std::string out;
  bool gap = false;
  for (std::size_t i = 0; i < name.size();) {
    char32_t c = 0;
    if (!next_code_point(name, i, c)) c = 0xFFFD;
    if (c == ' ' || c == '\t' || c == 0xA0) {
      // A gap is noted only after some text and written only before the next character, so blanks
      // at both ends drop out: "  Ёлкин   Пётр " gives "елкин петр".
      gap = !out.empty();
      continue;
    }
    if (gap) out += ' ';
    gap = false;
    append_utf8(out, folded(c));
  }
  return out;
}

std::string class_pupil_folder_name(std::string_view class_key, std::string_view id,
                                    std::string_view name) {
  const std::string klass = normalised_name(class_key);
  if (!id.empty()) {
    const std::string key = normalised_name(id);
    // The line break keeps class and key apart: class "7-a" with id "b" and class "7" with id
    // "a-b" share the readable "7-a-b" but hash different text. The tags id: and name: do the same
    // for an id that equals a name.
    return readable_form(klass + "-" + key) + "-" + hash_text(klass + "\nid:" + key);
  }
  const std::string key = normalised_name(name);
  return readable_form(klass + "-" + key) + "-" + hash_text(klass + "\nname:" + key);
}

bool pupil_text_names(std::string_view text, const Pupil& pupil) {
  const std::string lines(text);
  const std::string id = field(lines, "id: ");
  // With ids on both sides the id alone decides, so a corrected name still fits and a namesake
  // with another id does not.
  if (!id.empty() && !pupil.id.empty()) return normalised_name(id) == normalised_name(pupil.id);
  std::string name = lines.substr(0, lines.find('\n'));
  // normalised_name does not treat '\r' as a blank, so a CRLF ending would make equal names
  // differ.
  if (!name.empty() && name.back() == '\r') name.pop_back();
  return normalised_name(name) == normalised_name(pupil.name);
}

bool pupil_text_is_of_earlier_rule(std::string_view text, std::string_view folder) {
  const std::string lines(text);
  if (!field(lines, "class: ").empty()) return false;
  std::string name = lines.substr(0, lines.find('\n'));
  if (!name.empty() && name.back() == '\r') name.pop_back();
  return folder == pupil_folder_name(name);
}

bool folder_is_the_pupils(const std::filesystem::path& dir, const Pupil& pupil) {
  const std::optional<std::string> text = read_pupil_file(dir);
  // A missing file leaves the folder free for the pupil; an empty one counts as a file that names
  // someone else.
  return !text || pupil_text_names(*text, pupil);
}

std::string pupil_file_text(const Pupil& pupil) {
  std::string text = pupil.name + "\n";
  if (!pupil.class_key.empty()) text += "class: " + pupil.class_key + "\n";
  if (!pupil.id.empty()) text += "id: " + pupil.id + "\n";
  return text;
}

void write_pupil_file(const std::filesystem::path& dir, const Pupil& pupil) {
  const std::string text = pupil_file_text(pupil);
  const std::filesystem::path file = dir / kPupilNameFile;
  // Written beside the target and then renamed, so a reader finds the old text or the new, not
  // half of one.
  const std::filesystem::path temp = dir / (std::string(kPupilNameFile) + ".new");
  ::unlink(temp.c_str());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) throw errno_error("cannot write", temp);
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // close and unlink may change errno, so it is kept for the error thrown below.
  const int write_error = errno;
  ::close(fd);
  if (!written) {
    ::unlink(temp.c_str());
    errno = write_error;
    throw errno_error("cannot write", temp);
  }
  // A rename replaces a link named pupil.txt itself, never its target.
  if (::rename(temp.c_str(), file.c_str()) != 0) throw errno_error("cannot write", file);
}

}  // namespace parta::starter
