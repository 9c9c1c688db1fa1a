// INDEX.DAT, the lesson catalogue: exactly 5647 bytes, no header or magic.
//
//   offset          size  content
//   0               31    not interpreted; zero in a catalogue made anew,
//                         otherwise written back as read
//   31 + 702 * g    702   group g (g = 0..7, top to bottom of the main list):
//                         nine entry records, the main entry g first, then
//                         its sub-entries j = 0..7 at 78 * (j + 1)
//
// Entry record, 78 bytes; every field is NUL-terminated CP866 text with zero
// bytes after the terminator:
//
//   offset  size  field      longest text
//   0       32    title      31
//   32      32    path       31   "D:\KROLM"; the exact text "[menu]" in a
//                                 main entry marks a group
//   64      14    file name  13   "LESSN1.EXE"
//
// An all-zero record is an empty entry. Only the sub-entries of a group are
// ever started. This header has no dependencies so that the build-time
// catalogue generator can share it.
#pragma once

#include <cstddef>
#include <string_view>

namespace parta::menu::catalogue {

constexpr std::size_t kFileSize = 5647;
constexpr std::size_t kPreambleSize = 31;
constexpr int kGroups = 8;
constexpr int kSubEntries = 8;
constexpr std::size_t kRecordSize = 78;
constexpr std::size_t kGroupSize = (1 + kSubEntries) * kRecordSize;

struct Field {
  std::size_t offset;
  std::size_t size;
  std::size_t limit;  // longest text; the byte at limit is always the terminator
};

constexpr Field kTitle{0, 32, 31};
constexpr Field kPath{32, 32, 31};
constexpr Field kFileName{64, 14, 13};

constexpr std::string_view kGroupMark = "[menu]";

constexpr std::size_t MainOffset(int group) {
  return kPreambleSize + kGroupSize * static_cast<std::size_t>(group);
}
constexpr std::size_t SubOffset(int group, int sub) {
  return MainOffset(group) + kRecordSize * static_cast<std::size_t>(sub + 1);
}

static_assert(kPreambleSize + kGroupSize * kGroups == kFileSize);
static_assert(kFileName.offset + kFileName.size == kRecordSize);
static_assert(MainOffset(1) == 733 && SubOffset(0, 0) == 109);

}  // namespace parta::menu::catalogue
