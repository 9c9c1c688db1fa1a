// The catalogue image held in memory while the menu runs, read from and
// written to "\INDEX.DAT" of the current drive (layout in catalogue_format.h).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "catalogue_format.h"

namespace parta::menu {

using Record = std::span<std::uint8_t, catalogue::kRecordSize>;

// The text of a field: up to its terminator, never longer than its limit.
[[nodiscard]] std::string_view FieldText(Record record, const catalogue::Field& field);
[[nodiscard]] std::span<std::uint8_t> FieldBytes(Record record, const catalogue::Field& field);
// A main entry whose path is exactly "[menu]".
[[nodiscard]] bool IsGroup(Record main_entry);

class Catalogue {
 public:
  Catalogue();  // all zero; throws std::bad_alloc when there is no memory

  [[nodiscard]] Record MainEntry(int group);
  [[nodiscard]] Record SubEntry(int group, int sub);

  // A missing, unreadable or short file is no error: what is not read stays
  // zero.
  void Load();
  // Creates the file anew with the whole image; false when it cannot be
  // created, written or closed.
  [[nodiscard]] bool Save() const;

 private:
  std::vector<std::uint8_t> image_;
};

}  // namespace parta::menu
