/*
 * Turns the catalogue text into a fixed-size image of CP866 records. Each line that is neither
 * blank nor a comment is split into fields and goes to one Builder, which picks the record from
 * the indentation and its running counters. Line order therefore matters: an indented entry
 * belongs to the group opened before it. Errors are collected instead of ending the pass, and a
 * single one leaves the final image empty.
 */
#include "catalogue_source.h"

#include <optional>

#include "catalogue_format.h"
#include "parta/cp866.h"

namespace parta::catgen {
namespace {

namespace cat = menu::catalogue;

struct Line {
  int number;
  bool indented;
  std::vector<std::string> fields;  // trimmed, UTF-8
};

// Stripping \r lets sources with CRLF line ends through. The result is a view into the argument's
// storage.
std::string_view trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// Gives one field more than there are bars, so "A | B |" yields three, the last empty.
std::vector<std::string> split_fields(std::string_view text) {
  std::vector<std::string> fields;
  for (;;) {
    const auto bar = text.find('|');
    fields.emplace_back(trim(text.substr(0, bar)));
    if (bar == std::string_view::npos) return fields;
    text.remove_prefix(bar + 1);
  }
}

class Builder {
 public:
  // Zeroed up front: unused records and the tail of short fields stay 0, as put_field writes only
  // the characters.
  Builder() { result_.image.assign(cat::kFileSize, 0); }

  void add(const Line& line) {
    line_ = line.number;
    if (line.fields.size() < 2 || line.fields.size() > 3) {
      error("expected TITLE | PATH | FILE or TITLE | [menu]");
      return;
    }
    const std::string& path = line.fields[1];
    const std::string file = line.fields.size() == 3 ? line.fields[2] : "";
    const bool group = path == cat::kGroupMark;
    if (line.indented) {
      add_sub_entry(line.fields[0], path, file);
    } else if (group) {
      if (!file.empty()) error("a group has no file name");
      add_main_entry(line.fields[0], path, file, true);
    } else {
      add_main_entry(line.fields[0], path, file, false);
    }
  }

  // Moves the result out, hence callable only on an expiring builder.
  BuildResult finish() && {
    if (!result_.errors.empty()) result_.image.clear();
    return std::move(result_);
  }

 private:
  void add_main_entry(const std::string& title, const std::string& path, const std::string& file,
                      bool group) {
    if (mains_ == cat::kGroups) {
      error("more than " + std::to_string(cat::kGroups) + " main entries");
      return;
    }
    // No return here: the entry still takes its slot, so its other fields are checked too.
    if (!group && file.empty()) error("a program needs a file name");
    put(cat::MainOffset(mains_), title, path, file);
    ++mains_;
    // A plain program closes the open group, so an indented line after it is refused.
    in_group_ = group;
    subs_ = 0;
  }

  void add_sub_entry(const std::string& title, const std::string& path, const std::string& file) {
    if (!in_group_) {
      error("an indented entry must follow a [menu] group");
      return;
    }
    if (subs_ == cat::kSubEntries) {
      error("more than " + std::to_string(cat::kSubEntries) + " entries in a group");
      return;
    }
    if (path == cat::kGroupMark) error("groups do not nest");
    if (file.empty()) error("a program needs a file name");
    // mains_ already counts the open group, so its index is one less: 0 for the first.
    put(cat::SubOffset(mains_ - 1, subs_), title, path, file);
    ++subs_;
  }

  void put(std::size_t record, const std::string& title, const std::string& path,
           const std::string& file) {
    if (title.empty()) error("empty title");
    put_field(record, cat::kTitle, title, "title");
    put_field(record, cat::kPath, path, "path");
    put_field(record, cat::kFileName, file, "file name");
  }

  void put_field(std::size_t record, const cat::Field& field, const std::string& utf8,
                 const char* what) {
    const auto text = decode_utf8(utf8);
    if (!text) {
      error(std::string(what) + " is not valid UTF-8");
      return;
    }
    // Counts decoded characters, not UTF-8 bytes: "Я" takes two bytes in the source but one in the
    // record.
    if (text->size() > field.limit) {
      error(std::string(what) + " \"" + utf8 + "\" has " + std::to_string(text->size()) +
            " characters, at most " + std::to_string(field.limit) + " fit");
      return;
    }
    std::size_t at = record + field.offset;
    for (char32_t c : *text) {
      const auto code = unicode_to_cp866(c);
      // Control codes are refused as well, such as a tab inside a title, which trim leaves alone.
      if (!code || *code < 32) {
        error(std::string(what) + " \"" + utf8 + "\" has a character without a CP866 letter");
        return;
      }
      result_.image[at++] = *code;
    }
  }

  void error(const std::string& what) {
    result_.errors.push_back("line " + std::to_string(line_) + ": " + what);
  }

  BuildResult result_;
  int line_ = 0;
  int mains_ = 0;
  int subs_ = 0;
  bool in_group_ = false;
};

}  // namespace

BuildResult build_catalogue(std::string_view source) {
  Builder builder;
  int number = 0;
  while (!source.empty()) {
    const auto end = source.find('\n');
    const std::string_view text = source.substr(0, end);
    source = end == std::string_view::npos ? std::string_view{} : source.substr(end + 1);
    // Counted before the skip below, so messages give the line's true place in the source.
    ++number;
    const std::string_view content = trim(text);
    if (content.empty() || content.front() == '#') continue;
    // Indentation is read from the untrimmed text; content is not empty here, so text.front()
    // exists.
    builder.add({number, text.front() == ' ' || text.front() == '\t', split_fields(content)});
  }
  return std::move(builder).finish();
}

}  // namespace parta::catgen
