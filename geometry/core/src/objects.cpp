// The object kinds and the object table.
#include "parta/geometry/objects.h"

namespace parta::geometry {

// A count of 0 or above six has no kind.
ObjectKind KindForCount(int count) {
  switch (count) {
    case 1:
      return ObjectKind::Number;
    case 2:
      return ObjectKind::Point;
    case 3:
      return ObjectKind::Circle;
    case 4:
      return ObjectKind::Segment;
    case 5:
      return ObjectKind::FiveNumbers;
    case 6:
      return ObjectKind::Triangle;
    default:
      return ObjectKind::None;
  }
}

// Point i takes numbers 2i and 2i+1, so i = 2 reads numbers 4 and 5, the last pair of six.
WorldPoint GeoObject::point(int i) const {
  const auto k = static_cast<std::size_t>(2 * i);
  return {numbers[k], numbers[k + 1]};
}

void ObjectTable::Clear() {
  entries_.fill(GeoObject{});
  // Index 0 is kept free because Find and AddNamed use it for failure.
  next_named_ = 1;
}

int ObjectTable::Find(std::string_view name) const {
  // Working entries are not searched, and of two equal names the older is found.
  for (int i = 1; i < next_named_; ++i) {
    if (entry(i).name == name) return i;
  }
  return 0;
}

int ObjectTable::AddNamed(std::string_view name, const GeoObject& object) {
  // The named area must stop short of the statement's result entry.
  if (next_named_ >= kResultIndex) return 0;
  GeoObject& named = entry(next_named_);
  named = GeoObject{};
  named.name = std::string(name);
  named.kind = object.kind;
  named.count = object.count;
  for (int i = 0; i < object.count && i < kMaxNumbers; ++i) {
    named.numbers[static_cast<std::size_t>(i)] = object.numbers[static_cast<std::size_t>(i)];
  }
  return next_named_++;
}

}  // namespace parta::geometry
