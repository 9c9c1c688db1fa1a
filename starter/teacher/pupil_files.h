// A pupil's files, lesson by lesson: every file in the lesson folders of
// the pupil's drive C that is not a shipped file as shipped, and the
// printer jobs. Everything is read through SafeDir: a symbolic link in a
// pupil's folder is skipped and named, never followed.
//
// The record of hand-outs, DATA/pupils/FOLDER/handed-out.txt (beside C, so
// the lessons never see it), says which files the teacher handed out: UTF-8
// text, one file a line, four fields separated by a tab:
//
//   FOLDER   the lesson folder below C, as laid out ("PAINTER")
//   NAME     the file's name there ("STAR.GRE")
//   SIZE     its size in bytes when handed out, decimal
//   HASH     its FNV-1a 64-bit hash then, 16 lower-case hex digits
//
// A file whose bytes still have that size and hash is "handed out"; once the
// pupil changes it, it is the pupil's own work. Lines that do not parse are
// skipped; a later line for the same file replaces an earlier one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bundled_files.h"
#include "class_list.h"
#include "safe_files.h"

namespace parta::starter {

// The lesson folders of drive C, as the pupil's catalogue names them (the
// bundled one when the pupil's cannot be read): lesson name, the menu's
// title and folder below C.
struct LessonFolder {
  std::string lesson;            // "geometry"
  std::string title;             // "Геометрия" (UTF-8), as the menu shows it
  std::filesystem::path folder;  // "GEOMETRY"
};
std::vector<LessonFolder> lesson_folders(std::span<const std::uint8_t> catalogue);

// Whether name with these bytes is a file lesson ships, as shipped.
bool is_shipped_as_shipped(const std::string& name, std::span<const std::uint8_t> bytes,
                           const std::string& lesson, std::span<const BundledFile> shipped);

// What the printer folder is called in the tools' output.
constexpr const char* kPrinterTitle = "Печать";

constexpr const char* kHandedOutFile = "handed-out.txt";
struct HandedOut {
  std::string folder;
  std::string name;
  std::uint64_t size = 0;
  std::uint64_t hash = 0;
};
std::uint64_t content_hash(std::span<const std::uint8_t> bytes);
std::vector<HandedOut> parse_handed_out(std::string_view text);
std::string format_handed_out(const std::vector<HandedOut>& record);
// The pupil folder's record (empty when there is none or it is a link).
std::vector<HandedOut> read_handed_out(const SafeDir& pupil);
// Whether bytes are the file as handed out.
bool as_handed_out(const std::vector<HandedOut>& record, const std::string& folder,
                   const std::string& name, std::span<const std::uint8_t> bytes);

struct LessonFiles {
  std::string lesson;                     // "geometry", ..., or "printer"
  std::string title;                      // "Геометрия", ..., or kPrinterTitle
  std::filesystem::path dir;              // on the host, for messages
  std::vector<std::string> files;         // the pupil's own: made or changed by them, sorted
  std::vector<std::string> handed_out;    // handed out and not changed since, sorted
  std::shared_ptr<const SafeDir> folder;  // the open folder; null when missing
};

// The pupil's folder below pupils/, when it is this pupil's: a link or a
// folder whose pupil.txt names someone else (two names with one folder
// name) is never used for them.
struct PupilFolder {
  std::optional<SafeDir> dir;
  bool started = false;  // pupil.txt is there
  std::string problem;   // why dir is not used (UTF-8); empty when it is, or is missing
};
PupilFolder open_pupil_folder(const SafeDir& pupils, const Pupil& pupil);

// Every lesson folder of the pupil (C/...) and the printer folder, empty and
// missing ones included. Links met on the way are added to links.
std::vector<LessonFiles> pupil_own_files(const SafeDir& pupil,
                                         std::span<const std::uint8_t> catalogue,
                                         std::span<const BundledFile> shipped,
                                         std::vector<std::filesystem::path>* links = nullptr);

// Files of one lesson folder read at one moment, under shared locks.
std::optional<std::vector<std::vector<std::uint8_t>>> read_lesson_files(
    const LessonFiles& lesson, const std::vector<std::string>& names);

// The card-file program whose files these are (CUSPR.* phones, CUSGE.*
// countries), by the DOS name in any letter case.
std::optional<std::string> card_program_of(const std::string& file_name);
// The three files of a card-file program in a folder, in the card's order.
std::vector<std::string> card_file_set(const std::string& program);

// The name of a file in dir that equals name in letter case (DOS names do
// not tell case apart), if there is one.
std::optional<std::string> same_name_in(const SafeDir& dir, const std::string& name);

// How many pieces of work names are: a card file's set counts once.
int work_count(const std::vector<std::string>& names);

}  // namespace parta::starter
