// The editor's state for one run, and its entry function.
#pragma once

#include <cstdint>
#include <vector>

#include "cursor.h"
#include "icons.h"

namespace parta::painter {

enum ItemIndex {
  kPenItem,
  kLineItem,
  kRectangleItem,
  kBoxItem,
  kCircleItem,
  kFillItem,
  kReadItem,
  kWriteItem,
  kColourItem,
  kTextItem,
  kLeaveItem,
};

struct Editor {
  int item = kPenItem;
  int colour = 1;                     // 0..3, the drawing colour of every tool
  Point cursor{120, 80};              // drawing-area coordinates
  std::vector<std::uint8_t> picture;  // image block of the whole drawing area
  IconSet icons{};
  bool unsaved = false;  // a drawing tool ran since the picture was last read or written
};

void RunEditor();

}  // namespace parta::painter
