/*
 * Describes on the current machine's frame what a tap or drag there would mean; gesture_keys later
 * reads that description and turns the gesture into keys. Each setter starts from a fresh target,
 * so the last call wins and nothing of an earlier kind lingers. The variants that add a field must
 * therefore call the plain setter first.
 */
#include "parta/pointer.h"

#include <utility>

#include "machine/machine.h"

namespace parta::pointer {

void Cursor(int x, int y, int left, int top, int right, int bottom, int big_step) {
  PointerTarget& t = current_machine().frame.pointer;
  t = PointerTarget{};
  t.kind = PointerTarget::Kind::Cursor;
  t.x = x, t.y = y, t.left = left, t.top = top, t.right = right, t.bottom = bottom;
  t.big_step = big_step;
}

// With no big step the cursor moves by single pixels, and a tap ends with Enter. y_scale divides
// the tapped row: 100 at scale 2 is row 50.
void PickCursor(int x, int y, int left, int top, int right, int bottom, double y_scale) {
  Cursor(x, y, left, top, right, bottom, 0);
  PointerTarget& t = current_machine().frame.pointer;
  t.y_scale = y_scale;
  t.tap_accepts = true;
}

// pitch runs from start to start: with top 20, height 8 and pitch 10, a tap at y 37 is item 1 and
// one at 39 falls in the gap.
void Items(int count, int current, int left, int top, int width, int height, int pitch) {
  PointerTarget& t = current_machine().frame.pointer;
  t = PointerTarget{};
  t.kind = PointerTarget::Kind::Items;
  t.count = count, t.current = current, t.left = left, t.top = top;
  t.width = width, t.height = height, t.pitch = pitch;
}

void ItemRow(int count, int current, int left, int top, int width, int height, int pitch) {
  Items(count, current, left, top, width, height, pitch);
  current_machine().frame.pointer.row = true;
}

namespace {

PointerKey key_of(const PressedKey& k) {
  return k.extended ? PointerKey{0, k.code} : PointerKey{k.code, 0};
}

PointerTarget& new_regions() {
  PointerTarget& t = current_machine().frame.pointer;
  t = PointerTarget{};
  t.kind = PointerTarget::Kind::Regions;
  return t;
}

}  // namespace

// Where regions overlap, the first one listed gets the tap.
void Regions(std::initializer_list<Region> regions) {
  PointerTarget& t = new_regions();
  for (const Region& r : regions)
    t.regions.push_back({r.left, r.top, r.right, r.bottom, {key_of({r.extended, r.code})}});
}

void Runs(const std::vector<KeyRun>& runs) {
  PointerTarget& t = new_regions();
  for (const KeyRun& r : runs) {
    PointerRegion region{r.left, r.top, r.right, r.bottom, {}};
    for (const PressedKey& k : r.keys) region.keys.push_back(key_of(k));
    t.regions.push_back(std::move(region));
  }
}

// Equal ends give no keys; from 5 to 2 gives three back.
std::vector<PressedKey> Moves(int from, int to, std::uint8_t back, std::uint8_t forward) {
  const PressedKey step{true, to > from ? forward : back};
  return std::vector<PressedKey>(static_cast<std::size_t>(to > from ? to - from : from - to), step);
}

void Steps(int count, int current, bool cyclic, int big_step, const std::vector<Place>& places) {
  PointerTarget& t = current_machine().frame.pointer;
  t = PointerTarget{};
  t.kind = PointerTarget::Kind::Steps;
  t.count = count, t.current = current, t.cyclic = cyclic, t.big_step = big_step;
  t.places.reserve(places.size());
  for (const Place& p : places) t.places.push_back({p.step, p.x, p.y});
}

void Clear() { current_machine().frame.pointer = PointerTarget{}; }

}  // namespace parta::pointer
