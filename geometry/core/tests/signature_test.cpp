// Signatures as the language numbers them, and the sets the tables accept.
#include "parta/geometry/signature.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace parta::geometry {
namespace {

using namespace signatures;

// Pins down the number that stands for a group's parameters, and the sets of such numbers that
// constructions look up. The number of parameters is the leading hex digit and the kinds follow in
// order, so point and circle give 2, 1, 5 and the code 0x215. Three kinds fill the 16 bits. Order
// is part of the code, and therefore a set has to list each accepted order.
TEST(Signature, CountThenKindsInHexDigits) {
  struct Case {
    const char* name;
    Signature signature;
    std::uint16_t code;
  };
  // A kind numbered ten still takes a single digit, A, which gives 3, A, 1, A.
  const std::array<ObjectKind, 3> five_numbers = {ObjectKind::FiveNumbers, ObjectKind::Point,
                                                  ObjectKind::FiveNumbers};
  const Case cases[] = {
      {"empty_group", Signature{}, 0x0},
      {"point", kPoint, 0x11},
      {"point_circle", kPointCircle, 0x215},
      {"three_points", kThreePoints, 0x3111},
      {"kind_ten_is_a", Signature(five_numbers.data(), five_numbers.size()), 0x3A1A},
  };
  for (const Case& c : cases) EXPECT_EQ(c.signature.code(), c.code) << c.name;
}

TEST(SignatureSet, PairsAndUnions) {
  // Nine is 3 * 3: three kinds allowed in either place, all as ordered pairs.
  EXPECT_EQ(kTwoLines.size(), 9u);
  EXPECT_TRUE(kTwoLines.Contains({ObjectKind::Line, ObjectKind::Ray}));
  EXPECT_FALSE(kTwoLines.Contains({ObjectKind::Circle, ObjectKind::Line}));
  // The number selects a part of the object after it, so the second kind must be something that
  // has parts; a number or a point is refused.
  EXPECT_TRUE(kPartOf.Contains({ObjectKind::Number, ObjectKind::Triangle}));
  EXPECT_FALSE(kPartOf.Contains({ObjectKind::Number, ObjectKind::Number}));
  EXPECT_FALSE(kPartOf.Contains({ObjectKind::Number, ObjectKind::Point}));
  // Adding sets gives a new one that accepts what either accepts, and kCircleLine itself stays as
  // it was.
  const SignatureSet both = kCircleLine + SignatureSet{kTwoCircles};
  EXPECT_EQ(both.size(), 4u);
  EXPECT_TRUE(both.Contains(kTwoCircles));
  // The circle has to come first; the reversed pair is a different signature.
  EXPECT_FALSE(kCircleLine.Contains({ObjectKind::Line, ObjectKind::Circle}));
}

}  // namespace
}  // namespace parta::geometry
