/*
 * Decides whether a file fits a lesson, and suggests a name when its own does not. hand_out asks
 * twice: first with an empty set, which tests the name alone, then with the bytes read. An empty
 * problem means accepted. Names are tested by building the nearest one the rule allows and
 * comparing; contents by a lesson's own test, which for card files is a trial export in a
 * temporary folder.
 */
#include "hand_out_check.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "card_csv.h"
#include "card_tools.h"
#include "pupil_files.h"
#include "safe_files.h"

namespace parta::starter {
namespace {

namespace fs = std::filesystem;

// Plain ASCII ranges, independent of the locale: the bytes of a Cyrillic letter in UTF-8 do not
// pass.
bool latin(char ch) { return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'); }
bool digit(char ch) { return ch >= '0' && ch <= '9'; }

std::string upper_ascii(std::string s) {
  for (char& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return s;
}

struct NameRule {
  std::size_t room;      // characters before the dot
  bool letter_first;     // geometry: a Latin letter first
  std::string ext;       // "" for any of up to 3
  const char* what;      // the rule, for the message
  const char* fallback;  // a name when nothing of the given one fits
};

// A name under the rule from what can be kept of name.
std::string fitted(const std::string& name, const NameRule& r) {
  // Without a dot this is npos, and the substr below takes the whole name as base.
  const std::size_t dot = name.rfind('.');
  std::string base;
  // With letter_first, characters are dropped until a letter comes: "12ab.psn" becomes "AB.PSN".
  for (const char ch : name.substr(0, dot))
    if (latin(ch) || digit(ch) || (r.ext.empty() && (ch == '_' || ch == '-')))
      if (!(r.letter_first && base.empty() && !latin(ch))) base += ch;
  // Cut after the filtering, so dropped characters take no room: "my-task1.psn" for geometry gives
  // "MYTASK.PSN".
  base = upper_ascii(base.substr(0, r.room));
  std::string ext = r.ext;
  // A rule with its own extension replaces whatever the file had; otherwise up to three usable
  // characters of the file's own are kept.
  if (ext.empty() && dot != std::string::npos) {
    for (const char ch : name.substr(dot + 1))
      if (latin(ch) || digit(ch)) ext += ch;
    ext = upper_ascii(ext.substr(0, 3));
  }
  if (base.empty()) return r.fallback;
  return ext.empty() ? base : base + "." + ext;
}

std::string text_of(const std::vector<std::uint8_t>& b) { return {b.begin(), b.end()}; }

std::string program_problem(const std::vector<std::uint8_t>& bytes) {
  const std::string text = text_of(bytes);
  const std::size_t end = text.find("\r\n");
  const std::string first = text.substr(0, end);
  // The tests go from cheap to strict, and the order matters: stoi sees one to three digits, so it
  // neither throws nor overflows. "0" and "255" pass, "07" and "256" do not.
  const bool number = !first.empty() && first.size() <= 3 &&
                      std::all_of(first.begin(), first.end(), digit) &&
                      (first == "0" || first[0] != '0') && std::stoi(first) <= 255;
  if (end == std::string::npos || !number)
    return "это не программа построений: первая строка должна быть числом её строк (0–255), "
           "строки кончаются CR LF";
  return {};
}

// A header of 4 bytes, then 187 rows of 69 bytes: 276 pixels at four to a byte. 12907 in all.
constexpr std::size_t kPictureBytes = 4 + 187 * 69;

std::string picture_problem(const std::vector<std::uint8_t>& b) {
  // The size is tested first, so the four header bytes can be read. They are two little-endian
  // words holding width and height less one: 275 is 0x13 0x01, 186 is 0xBA 0x00. A longer file
  // passes.
  if (b.size() < kPictureBytes || b[0] != (275 & 0xFF) || b[1] != (275 >> 8) || b[2] != 186 ||
      b[3] != 0)
    return "это не рисунок графического редактора: нужен заголовок 275 × 186 и не меньше " +
           std::to_string(kPictureBytes) + " байт";
  return {};
}

}  // namespace

// program must be one FindCard knows, since its result is used without a test; check_hand_out
// calls this for its two card lessons.
CardSetCheck card_set_csv(const std::string& program, const std::vector<std::string>& names,
                          const std::vector<std::vector<std::uint8_t>>& set) {
  CardSetCheck out;
  // mkdtemp writes the folder's real name over the X's, so work is the path to use from here on.
  std::string work = (fs::temp_directory_path() / "parta-card-XXXXXX").string();
  if (::mkdtemp(work.data()) == nullptr) {
    out.problem = "нет временной папки";
    return out;
  }
  const auto dir = SafeDir::open_trusted(work);
  bool ok = dir.has_value();
  // Written in capitals whatever the caller's spelling; the first failed write stops the loop.
  for (std::size_t i = 0; ok && i < set.size() && i < names.size(); ++i)
    ok = dir->write_new(upper_ascii(names[i]), set[i], 0600);
  cardfile::tools::CsvOutcome got;
  if (!ok) {
    out.problem = "не записывается во временную папку";
  } else if (!cardfile::tools::RunInDirectory(work, [&] {
               // got is filled through the reference, and the branches below read it only once
               // RunInDirectory has succeeded.
               got = cardfile::tools::ExportCsv(*cardfile::tools::FindCard(program));
             })) {
    out.problem = "картотека не открывается";
  } else if (!got.cannot_run.empty()) {
    out.problem = got.cannot_run;
  } else if (!got.damage.empty()) {
    // Any damage refuses the set, though just the first finding is named.
    out.problem = "картотека повреждена: " + got.damage.front();
  } else {
    out.csv = got.csv;
  }
  std::error_code ec;
  // Reached by success and failure alike once the folder exists; ec keeps a failed removal from
  // changing the verdict.
  fs::remove_all(work, ec);
  return out;
}

HandOutCheck check_hand_out(const std::string& lesson, const std::string& name,
                            const std::vector<std::vector<std::uint8_t>>& set) {
  HandOutCheck out;
  if (lesson == "phones" || lesson == "countries") {
    const std::vector<std::string> files = card_file_set(lesson);
    // card_program_of gives an optional: a name of no card file compares unequal too and is
    // refused here.
    if (card_program_of(name) != lesson) {
      out.problem = "эта картотека читает только " + files[0] + ", " + files[1] + " и " + files[2];
      out.better_name = files[0];
      return out;
    }
    // The name-only call brings an empty set and so skips the trial export.
    if (set.size() == 3) out.problem = card_set_csv(lesson, files, set).problem;
    return out;
  }
  // room leaves out the dot and extension. The last rule serves the remaining lessons: its empty
  // ext also lets "_" and "-" through in fitted.
  const NameRule rule =
      lesson == "geometry"
          ? NameRule{6, true, "PSN", "латинская буква, затем до пяти латинских букв или цифр, .PSN",
                     "ZADAN.PSN"}
      : lesson == "painter"
          ? NameRule{5, false, "GRE", "от одной до пяти латинских букв или цифр, .GRE", "RIS.GRE"}
          : NameRule{8, false, "", "до 8 латинских букв или цифр, точка и до 3", "FILE"};
  const std::string better = fitted(name, rule);
  // A name is good when fitting leaves it unchanged, so small letters alone are enough to refuse:
  // "zadan.psn" gets "ZADAN.PSN" as the better name.
  if (better != name) {
    out.problem = "имя " + name + " урок не откроет: нужно " + rule.what + ", большими буквами";
    out.better_name = better;
    return out;
  }
  if (set.empty()) return out;
  // Lessons other than these two have no test of content at this point and pass on the name.
  if (lesson == "geometry") out.problem = program_problem(set.front());
  if (lesson == "painter") out.problem = picture_problem(set.front());
  return out;
}

}  // namespace parta::starter
