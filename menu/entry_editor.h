// The form that edits an entry record in place: title, path, file name.
#pragma once

#include <cstdint>
#include <span>

#include "catalogue.h"

namespace parta::menu {

// How the edit of one field ended.
enum class FieldEnd { Esc, Up, Enter, Down };

// Edits a NUL-terminated text in its field (insert mode, no scrolling) at
// (x, y) of the current window, in the current colours. Sets modified.
FieldEnd EditField(std::span<std::uint8_t> field, int limit, int x, int y, bool& modified);

// The whole form over the screen; the cells under it come back afterwards.
// Opening it marks the catalogue modified, even when nothing is typed.
void EditEntry(Record record, bool& modified);

}  // namespace parta::menu
