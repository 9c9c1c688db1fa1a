/*
 * Turns the bytes of a saved program into its lines and back: a count on the first line, then that
 * many lines. Feed collects characters and hands each finished line to EndLine, which takes the
 * first as the count and stores the others until the wanted number is reached. Finish closes a
 * line left open and returns the wanted number of lines, with empty ones where the input ran
 * short.
 */
#include "parta/geometry/program_file.h"

#include <algorithm>

#include "parta/geometry/program_limits.h"

namespace parta::geometry {
namespace {

constexpr char kEndOfFile = 0x1A;
// Feed drops what goes past this width on the count line, so ReadCount returns at most 999:
// "12345" is read as 123.
constexpr std::size_t kCountWidth = 3;

// The count of line 1: its digits (blanks around them allowed) as a number,
// 0 when it is anything else.
std::size_t ReadCount(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) return 0;
  std::size_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + static_cast<std::size_t>(c - '0');
  }
  return n;
}

}  // namespace

// With the program already full the room is 0; subtracting the unsigned numbers regardless would
// wrap around to a huge room.
ProgramFileReader::ProgramFileReader(std::size_t existing)
    : room_(existing >= kMaxLines ? 0 : kMaxLines - existing) {}

void ProgramFileReader::EndLine() {
  if (!counted_) {
    counted_ = true;
    wanted_ = std::min(ReadCount(current_), room_);
  } else {
    lines_.push_back(std::move(current_));
  }
  current_.clear();
  // A count of 0 ends the reading right after the first line.
  done_ = lines_.size() >= wanted_ && counted_;
}

void ProgramFileReader::Feed(std::string_view bytes) {
  for (char c : bytes) {
    if (done_) return;
    // A CR LF pair is one line end, even when its two bytes arrive in separate calls of Feed.
    if (after_cr_) {
      after_cr_ = false;
      if (c == '\n') continue;
    }
    if (c == kEndOfFile) {
      Finish();
      return;
    }
    if (c == '\r' || c == '\n') {
      after_cr_ = c == '\r';
      EndLine();
    } else if (current_.size() < (counted_ ? std::size_t{kMaxLineLength} : kCountWidth)) {
      current_ += c;
    }
  }
}

std::vector<std::string> ProgramFileReader::Finish() {
  if (!done_) {
    // A last line without its line end still counts.
    if (!counted_ || !current_.empty()) EndLine();
    done_ = true;
  }
  lines_.resize(wanted_);
  return lines_;
}

std::vector<std::string> ParseProgramFile(std::string_view bytes, std::size_t existing) {
  ProgramFileReader reader(existing);
  reader.Feed(bytes);
  return reader.Finish();
}

std::string FormatProgramFile(const std::vector<std::string>& lines) {
  std::string out = std::to_string(lines.size()) + "\r\n";
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

}  // namespace parta::geometry
