#include "catalogue.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "parta/dos.h"

namespace parta::menu {
namespace {

constexpr Cp866View kFileName = "\\INDEX.DAT";

}  // namespace

std::span<std::uint8_t> FieldBytes(Record record, const catalogue::Field& field) {
  return record.subspan(field.offset, field.size);
}

std::string_view FieldText(Record record, const catalogue::Field& field) {
  const char* text = reinterpret_cast<const char*>(record.data() + field.offset);
  // The search stops at the limit, so a field without a terminator cannot run on into the next
  // one.
  return {text, ::strnlen(text, field.limit)};
}

bool IsGroup(Record main_entry) {
  return FieldText(main_entry, catalogue::kPath) == catalogue::kGroupMark;
}

Catalogue::Catalogue() : image_(catalogue::kFileSize, 0) {}

// The view points into the image and is usable only while the catalogue exists; the group number
// is not checked.
Record Catalogue::MainEntry(int group) {
  return Record(image_.data() + catalogue::MainOffset(group), catalogue::kRecordSize);
}

Record Catalogue::SubEntry(int group, int sub) {
  return Record(image_.data() + catalogue::SubOffset(group, sub), catalogue::kRecordSize);
}

void Catalogue::Load() {
  dos::File file;
  if (file.Open(kFileName, dos::Access::Read) != 0) return;
  // A file that cannot be read leaves the catalogue as a missing one does; a
  // short one fills only its own part.
  std::vector<std::uint8_t> read(image_.size(), 0);
  std::size_t got = 0;
  if (file.Read(read.data(), read.size(), got) == 0)
    std::copy_n(read.begin(), std::min(got, read.size()), image_.begin());
  static_cast<void>(file.Close());  // only read: a failed close loses nothing
}

bool Catalogue::Save() const {
  dos::File file;
  if (file.Create(kFileName) != 0) return false;
  const bool written = file.Write(image_.data(), image_.size()) == 0;
  // The file is closed even after a failed write, and a failed close also makes the save fail.
  const bool closed = file.Close() == 0;
  return written && closed;
}

}  // namespace parta::menu
