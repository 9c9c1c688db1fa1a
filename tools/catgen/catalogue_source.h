// The readable source of the bundled catalogue (data/catalogue.txt) and its
// translation into the INDEX.DAT image (layout in menu/catalogue_format.h).
//
// Source format, UTF-8, one entry a line:
//   TITLE | PATH | FILE      a program
//   TITLE | [menu]           a group; its entries follow on indented lines
//     TITLE | PATH | FILE    an entry of the group above (leading blanks or tabs)
// Blank lines and lines whose first non-blank character is '#' are skipped;
// blanks around the fields are dropped. Main entries fill the main list from
// the top, group entries their group list; the rest stays empty.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace parta::catgen {

struct BuildResult {
  std::vector<std::uint8_t> image;  // 5647 bytes when there are no errors
  std::vector<std::string> errors;  // "line N: what is wrong"
};

BuildResult build_catalogue(std::string_view source);

}  // namespace parta::catgen
