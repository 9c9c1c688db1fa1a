// What names an index file and fixes its layout: the file, the key length
// and whether keys may repeat. The engine opens, makes and checks an index
// by it; a card description holds one for each of its indexes.
#pragma once

#include <cstdint>
#include <string>

namespace parta::cardfile {

enum class Duplicates : bool {
  kRefused,  // each key names one record
  kAllowed,  // entries of one key are ordered by record number
};

struct IndexSpec {
  std::string name;  // DOS name
  std::uint8_t key_length = 0;
  Duplicates duplicates = Duplicates::kRefused;

  bool AllowsDuplicates() const { return duplicates == Duplicates::kAllowed; }
};

}  // namespace parta::cardfile
