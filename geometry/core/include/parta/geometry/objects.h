// Objects of a construction and the object table of one run.
//
// The table has 128 entries numbered 1 - 128. Named objects fill it from
// entry 1 upwards in the order their statements complete; while a statement is
// evaluated, its working entries are taken from entry 128 downwards, and entry
// 128 receives the statement's final object. The two areas never meet, so a
// run holds at most 126 named objects.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace parta::geometry {

// `ObjectKind`: the code every object carries. A value written with numbers
// takes the kind that follows from how many numbers it has (KindForCount).
enum class ObjectKind : std::uint8_t {
  None = 0,         // an entry that holds nothing yet
  Point = 1,        // x, y
  Segment = 2,      // x1, y1, x2, y2
  Ray = 3,          // x1, y1 (origin), x2, y2 (a point it passes)
  Line = 4,         // x1, y1, x2, y2 (two of its points)
  Circle = 5,       // cx, cy, r
  Angle = 6,        // x1, y1, x2, y2 (vertex), x3, y3
  Triangle = 7,     // x1, y1, x2, y2, x3, y3 (also "three points")
  Number = 8,       // v
  FiveNumbers = 10  // five numbers; no construction accepts it
};

// 1 -> number, 2 -> point, 3 -> circle, 4 -> segment, 5 -> five numbers,
// 6 -> three points; None for any other count.
ObjectKind KindForCount(int count);

struct WorldPoint {
  double x = 0;
  double y = 0;
  bool operator==(const WorldPoint&) const = default;
};

constexpr int kMaxNumbers = 6;

// One entry of the object table.
struct GeoObject {
  std::string name;  // 0 - 2 Latin characters; empty in working entries
  ObjectKind kind = ObjectKind::None;
  int count = 0;  // how many of the numbers are valid, 0 - 6
  std::array<double, kMaxNumbers> numbers{};

  // The i-th point (0, 1, 2) of the numbers: (numbers[2i], numbers[2i + 1]).
  WorldPoint point(int i) const;
};

class ObjectTable {
 public:
  static constexpr int kSize = 128;
  static constexpr int kResultIndex = 128;  // receives a statement's final object

  ObjectTable() { Clear(); }

  // Start of a run: no named objects (the next named index is 1).
  void Clear();

  // Entries 1 - 128.
  GeoObject& entry(int index) { return entries_[static_cast<std::size_t>(index - 1)]; }
  const GeoObject& entry(int index) const { return entries_[static_cast<std::size_t>(index - 1)]; }

  // The entry the next named object will take; named objects are 1 .. next_named() - 1.
  int next_named() const { return next_named_; }
  int named_count() const { return next_named_ - 1; }

  // The named entry with this name (1 .. next_named() - 1), or 0.
  int Find(std::string_view name) const;

  // Copies `object` (kind, count and its first count numbers) under `name` into
  // the entry at the next named index and returns that index; 0 when the named
  // area is full (the interpreter never lets it come to that).
  int AddNamed(std::string_view name, const GeoObject& object);

 private:
  std::array<GeoObject, kSize> entries_;
  int next_named_ = 1;
};

}  // namespace parta::geometry
