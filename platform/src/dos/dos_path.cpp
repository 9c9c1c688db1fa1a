#include "dos/dos_path.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <system_error>

#include "parta/cp866.h"

namespace parta::dos_path {
namespace {

namespace fs = std::filesystem;

constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kInvalidDrive = 15;

// What each kind of name answers for a bad drive and a bad character.
struct NameErrors {
  int bad_drive;
  int bad_dir_char;
  int bad_file_char;
};
constexpr NameErrors kDirErrors{kInvalidDrive, kPathNotFound, kPathNotFound};
constexpr NameErrors kFileErrors{kPathNotFound, kPathNotFound, kFileNotFound};

std::uint8_t upper_code(std::uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 0x20);
  if (c >= 0xA0 && c <= 0xAF) return static_cast<std::uint8_t>(c - 0x20);  // а-п -> А-П
  if (c >= 0xE0 && c <= 0xEF) return static_cast<std::uint8_t>(c - 0x50);  // р-я -> Р-Я
  if (c >= 0xF0 && c <= 0xF7) return static_cast<std::uint8_t>(c & ~1u);   // ё є ї ў
  return c;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool allowed_in_name(char c) {
  const auto code = static_cast<std::uint8_t>(c);
  return code >= 0x20 && code != 0x7F && std::strchr("*?\"<>|:", c) == nullptr;
}

std::vector<std::string> split_dos(std::string_view dir) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : dir) {
    if (is_separator(c)) {
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

// A name taken apart: its drive and the parts below the drive's root, with
// "." and ".." applied. Parts from the current directory are spelt as on
// disk already; the others as the program wrote them.
struct Parsed {
  char drive = 'C';
  std::vector<std::string> parts;
  bool names_dir = false;  // ends in a separator, "." or "..": no file part
};

int parse(const DosState& dos, std::string_view name, const NameErrors& errors, Parsed& out) {
  out.drive = dos.drive;
  if (name.size() >= 2 && name[1] == ':') {
    const auto letter = static_cast<std::uint8_t>(name[0]);
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z')))
      return errors.bad_drive;
    out.drive = static_cast<char>(upper_code(letter));
    name.remove_prefix(2);
  }
  if (!dos.drives.contains(out.drive)) return errors.bad_drive;

  out.parts.clear();
  if (name.empty() || !is_separator(name.front())) {
    if (auto it = dos.cwd.find(out.drive); it != dos.cwd.end()) out.parts = split_dos(it->second);
  }
  out.names_dir = name.empty() || is_separator(name.back());

  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = start;
    while (end < name.size() && !is_separator(name[end])) ++end;
    const std::string_view token = name.substr(start, end - start);
    const bool file_part = end == name.size();
    start = end + 1;
    if (token.empty()) continue;
    for (char c : token) {
      if (!allowed_in_name(c)) return file_part ? errors.bad_file_char : errors.bad_dir_char;
    }
    if (token == "." || token == "..") {
      if (file_part) out.names_dir = true;
      if (token == "..") {
        if (out.parts.empty()) return kPathNotFound;
        out.parts.pop_back();
      }
      continue;
    }
    out.parts.emplace_back(token);
  }
  return 0;
}

struct Entry {
  std::string host;   // UTF-8, as on disk
  std::string cp866;  // the same name as programs see it
};

// The entry of dir that a CP866 name stands for: the exact spelling, else the
// first case-insensitive match in byte order.
std::optional<Entry> find_entry(const fs::path& dir, const std::string& want) {
  const std::string want_upper = upper_cp866(want);
  std::optional<Entry> best;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string host = it->path().filename().string();
    std::string cp = to_cp866(host).bytes();
    if (to_utf8(Cp866View::FromBytes(cp)) != host) continue;  // no CP866 spelling
    if (cp == want) return Entry{std::move(host), std::move(cp)};
    if (upper_cp866(cp) == want_upper && (!best || cp < best->cp866))
      best = Entry{std::move(host), std::move(cp)};
  }
  return best;
}

bool inside(const fs::path& real, const fs::path& root_real) {
  const fs::path rel = real.lexically_relative(root_real);
  return !rel.empty() && *rel.begin() != "..";
}

// A symbolic link must end inside the drive's root.
int check_link(const fs::path& host, const fs::path& root_real) {
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(host, ec))) return 0;
  const fs::path real = fs::canonical(host, ec);
  if (ec || !inside(real, root_real)) return kAccessDenied;
  return 0;
}

bool is_dir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// Walks the parts from the drive's root. With may_be_new, a missing last part
// is no error: it resolves to the upper-case name it would be created with.
int walk(const DosState& dos, const Parsed& parsed, bool may_be_new, Resolved& out) {
  const fs::path& root = dos.drives.at(parsed.drive);
  std::error_code ec;
  const fs::path root_real = fs::canonical(root, ec);
  if (ec || !is_dir(root_real)) return kPathNotFound;

  out.drive = parsed.drive;
  out.parts.clear();
  out.host = root;
  out.exists = true;
  out.is_dir = true;
  for (std::size_t i = 0; i < parsed.parts.size(); ++i) {
    const bool last = i + 1 == parsed.parts.size();
    const auto entry = find_entry(out.host, parsed.parts[i]);
    if (!entry) {
      if (!(last && may_be_new)) return kPathNotFound;
      const std::string name = upper_cp866(parsed.parts[i]);
      out.host /= to_utf8(Cp866View::FromBytes(name));
      out.parts.push_back(name);
      out.exists = false;
      out.is_dir = false;
      return 0;
    }
    out.host /= entry->host;
    out.parts.push_back(entry->cp866);
    if (const int err = check_link(out.host, root_real)) return err;
    out.is_dir = is_dir(out.host);
    if (!last && !out.is_dir) return kPathNotFound;
  }
  return 0;
}

}  // namespace

std::string upper_cp866(std::string_view cp866) {
  std::string out(cp866);
  for (char& c : out) c = static_cast<char>(upper_code(static_cast<std::uint8_t>(c)));
  return out;
}

std::string join_dos(const std::vector<std::string>& parts) {
  if (parts.empty()) return "\\";
  std::string out;
  for (const auto& part : parts) out += "\\" + part;
  return out;
}

int resolve_dir(const DosState& dos, std::string_view name, Resolved& out) {
  if (name.empty()) return kPathNotFound;
  Parsed parsed;
  if (const int err = parse(dos, name, kDirErrors, parsed)) return err;
  if (const int err = walk(dos, parsed, false, out)) return err;
  return out.is_dir ? 0 : kPathNotFound;
}

int resolve_file(const DosState& dos, std::string_view name, Resolved& out) {
  if (name.empty()) return kFileNotFound;
  Parsed parsed;
  if (const int err = parse(dos, name, kFileErrors, parsed)) return err;
  if (parsed.names_dir || parsed.parts.empty()) {
    if (const int err = walk(dos, parsed, false, out)) return err;
    return out.is_dir ? 0 : kPathNotFound;
  }
  return walk(dos, parsed, true, out);
}

}  // namespace parta::dos_path
