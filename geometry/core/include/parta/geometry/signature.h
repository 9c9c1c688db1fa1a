// A group's signature: the argument count, then each argument's kind, one
// hexadecimal digit each, in a 16-bit number (two points 0x211, a point and a
// circle 0x215, three points 0x3111; kind 10 is the digit A). The tables of
// the interpreter name the signatures they accept instead of spelling them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>

#include "parta/geometry/objects.h"

namespace parta::geometry {

class Signature {
 public:
  constexpr Signature() = default;
  constexpr Signature(std::initializer_list<ObjectKind> kinds)
      : Signature(kinds.begin(), kinds.size()) {}
  constexpr Signature(const ObjectKind* kinds, std::size_t count) {
    unsigned code = static_cast<unsigned>(count);
    for (std::size_t i = 0; i < count; ++i) code = code * 16 + static_cast<unsigned>(kinds[i]);
    code_ = static_cast<std::uint16_t>(code);
  }

  // The number itself, as the language describes signatures.
  constexpr std::uint16_t code() const { return code_; }
  constexpr bool operator==(const Signature&) const = default;

 private:
  std::uint16_t code_ = 0;
};

// A few signatures accepted together; large enough for every set the tables
// name (a larger one does not compile, since the table is a constant).
class SignatureSet {
 public:
  static constexpr std::size_t kCapacity = 12;

  constexpr SignatureSet() = default;
  constexpr SignatureSet(std::initializer_list<Signature> signatures) {
    for (const Signature s : signatures) Add(s);
  }

  constexpr bool Contains(Signature s) const {
    for (std::size_t i = 0; i < size_; ++i) {
      if (items_[i] == s) return true;
    }
    return false;
  }
  constexpr std::size_t size() const { return size_; }

  constexpr SignatureSet operator+(const SignatureSet& other) const {
    SignatureSet both = *this;
    for (std::size_t i = 0; i < other.size_; ++i) both.Add(other.items_[i]);
    return both;
  }

  // Every signature of two arguments, the first of one of `firsts`, the
  // second of one of `seconds`.
  static constexpr SignatureSet Pairs(std::initializer_list<ObjectKind> firsts,
                                      std::initializer_list<ObjectKind> seconds) {
    SignatureSet set;
    for (const ObjectKind a : firsts) {
      for (const ObjectKind b : seconds) set.Add({a, b});
    }
    return set;
  }

 private:
  constexpr void Add(Signature s) {
    if (size_ == kCapacity) throw std::length_error("SignatureSet::kCapacity");
    items_[size_++] = s;
  }

  std::array<Signature, kCapacity> items_{};
  std::size_t size_ = 0;
};

// The signatures the language gives a meaning to, by their arguments.
namespace signatures {

constexpr Signature kPoint{ObjectKind::Point};        // 11
constexpr Signature kSegment{ObjectKind::Segment};    // 12
constexpr Signature kRay{ObjectKind::Ray};            // 13
constexpr Signature kLine{ObjectKind::Line};          // 14
constexpr Signature kCircle{ObjectKind::Circle};      // 15
constexpr Signature kAngle{ObjectKind::Angle};        // 16
constexpr Signature kTriangle{ObjectKind::Triangle};  // 17
constexpr Signature kNumber{ObjectKind::Number};      // 18

constexpr Signature kTwoPoints{ObjectKind::Point, ObjectKind::Point};                       // 211
constexpr Signature kPointSegment{ObjectKind::Point, ObjectKind::Segment};                  // 212
constexpr Signature kPointRay{ObjectKind::Point, ObjectKind::Ray};                          // 213
constexpr Signature kPointLine{ObjectKind::Point, ObjectKind::Line};                        // 214
constexpr Signature kPointCircle{ObjectKind::Point, ObjectKind::Circle};                    // 215
constexpr Signature kPointAngle{ObjectKind::Point, ObjectKind::Angle};                      // 216
constexpr Signature kPointTriangle{ObjectKind::Point, ObjectKind::Triangle};                // 217
constexpr Signature kPointNumber{ObjectKind::Point, ObjectKind::Number};                    // 218
constexpr Signature kTwoCircles{ObjectKind::Circle, ObjectKind::Circle};                    // 255
constexpr Signature kThreePoints{ObjectKind::Point, ObjectKind::Point, ObjectKind::Point};  // 3111

// Segments, rays and lines stand for their whole lines where they cross.
constexpr std::initializer_list<ObjectKind> kLineKinds = {ObjectKind::Segment, ObjectKind::Ray,
                                                          ObjectKind::Line};

// 222 - 224, 232 - 234, 242 - 244.
constexpr SignatureSet kTwoLines = SignatureSet::Pairs(kLineKinds, kLineKinds);
// 252 - 254.
constexpr SignatureSet kCircleLine = SignatureSet::Pairs({ObjectKind::Circle}, kLineKinds);
// 282 - 287: a number k and an object of kind 2 - 7.
constexpr SignatureSet kPartOf = SignatureSet::Pairs(
    {ObjectKind::Number}, {ObjectKind::Segment, ObjectKind::Ray, ObjectKind::Line,
                           ObjectKind::Circle, ObjectKind::Angle, ObjectKind::Triangle});

}  // namespace signatures
}  // namespace parta::geometry
