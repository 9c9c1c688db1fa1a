#include "catalogue.h"

#include <cstring>

#include "parta/dos.h"

namespace parta::menu {
namespace {

constexpr Cp866View kFileName = "\\INDEX.DAT";

}  // namespace

std::span<std::uint8_t> field_bytes(Record record, const catalogue::Field& field) {
  return record.subspan(field.offset, field.size);
}

std::string_view field_text(Record record, const catalogue::Field& field) {
  const char* text = reinterpret_cast<const char*>(record.data() + field.offset);
  return {text, ::strnlen(text, field.limit)};
}

bool is_group(Record main_entry) {
  return field_text(main_entry, catalogue::kPath) == catalogue::kGroupMark;
}

Catalogue::Catalogue() : image_(catalogue::kFileSize, 0) {}

Record Catalogue::main_entry(int group) {
  return Record(image_.data() + catalogue::main_offset(group), catalogue::kRecordSize);
}

Record Catalogue::sub_entry(int group, int sub) {
  return Record(image_.data() + catalogue::sub_offset(group, sub), catalogue::kRecordSize);
}

void Catalogue::load() {
  dos::File file;
  if (file.Open(kFileName, dos::Access::Read) != 0) return;
  std::size_t got = 0;
  file.Read(image_.data(), image_.size(), got);
  file.Close();
}

bool Catalogue::save() const {
  dos::File file;
  if (file.Create(kFileName) != 0) return false;
  const bool written = file.Write(image_.data(), image_.size()) == 0;
  const bool closed = file.Close() == 0;
  return written && closed;
}

}  // namespace parta::menu
