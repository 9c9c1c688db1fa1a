#include "parta/pointer.h"

#include "machine/machine.h"

namespace parta::pointer {

void Cursor(int x, int y, int left, int top, int right, int bottom, int big_step) {
  PointerTarget& t = current_machine().frame.pointer;
  t = PointerTarget{};
  t.kind = PointerTarget::Kind::Cursor;
  t.x = x, t.y = y, t.left = left, t.top = top, t.right = right, t.bottom = bottom;
  t.big_step = big_step;
}

void PickCursor(int x, int y, int left, int top, int right, int bottom, double y_scale) {
  Cursor(x, y, left, top, right, bottom, 0);
  PointerTarget& t = current_machine().frame.pointer;
  t.y_scale = y_scale;
  t.tap_accepts = true;
}

void Items(int count, int current, int left, int top, int width, int height, int pitch) {
  PointerTarget& t = current_machine().frame.pointer;
  t = PointerTarget{};
  t.kind = PointerTarget::Kind::Items;
  t.count = count, t.current = current, t.left = left, t.top = top;
  t.width = width, t.height = height, t.pitch = pitch;
}

void Regions(std::initializer_list<Region> regions) {
  PointerTarget& t = current_machine().frame.pointer;
  t = PointerTarget{};
  t.kind = PointerTarget::Kind::Regions;
  for (const Region& r : regions)
    t.regions.push_back({r.left, r.top, r.right, r.bottom,
                         static_cast<std::uint8_t>(r.extended ? 0 : r.code),
                         static_cast<std::uint8_t>(r.extended ? r.code : 0)});
}

void Clear() { current_machine().frame.pointer = PointerTarget{}; }

}  // namespace parta::pointer
