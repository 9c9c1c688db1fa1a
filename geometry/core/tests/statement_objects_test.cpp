// Statement texts, the object each one stores and what it draws.
#include <gtest/gtest.h>

#include <vector>

#include "interpreter_fixture.h"
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"

namespace parta::geometry {
namespace {

using Calls = std::vector<std::string>;

// One row of the tables below: the statement to run, then the kind, numbers and drawing calls
// expected of it. Rows are filled by position, so a field added or moved here shifts the values in
// every table.
struct ObjectCase {
  const char* name;
  // Each statement has to assign to P, since the test checks that name on the stored object.
  const char* statement;
  ObjectKind kind;
  // The list's length is the expected count too. Points give x, y; segments, rays and lines two
  // points; circles a centre and a radius; angles and triangles three points, the vertex of an
  // angle being the middle one; a Number holds a single value.
  std::vector<double> numbers;
  // Compared in order and with repeats, so a figure drawn twice is listed twice, and an empty list
  // demands that nothing at all was drawn.
  Calls drawn;
};
PARTA_PRINTS_FIELDS(ObjectCase)

class StatementObject : public testing::InterpreterFixture,
                        public ::testing::WithParamInterface<ObjectCase> {};

// Runs one row on an interpreter that already knows the common names, then checks the table entry
// first and the recorded drawing last. The ASSERT lines stop the test where a later line would
// read something that isn't there.
TEST_P(StatementObject, StoresAndDraws) {
  // Has to come before Run, because the statements refer to names such as A, S and T. The call
  // list isn't cleared afterwards, so rows that expect no drawing also rely on these definitions
  // leaving no calls behind.
  DefineCommon();
  const ObjectCase& c = GetParam();
  const StatementResult r = Run(c.statement);
  ASSERT_EQ(r.error, ErrorCode::None) << ErrorTextUtf8(r.error);
  // Index 0 stands for nothing stored, so the entry is read only after this check.
  ASSERT_NE(r.stored, 0);
  const GeoObject& o = interpreter.table().entry(r.stored);
  EXPECT_EQ(o.name, "P");
  EXPECT_EQ(o.kind, c.kind);
  // The loop below indexes o.numbers by the size of the expected list, so a different count has to
  // end the test here.
  ASSERT_EQ(o.count, static_cast<int>(c.numbers.size()));
  for (std::size_t i = 0; i < c.numbers.size(); ++i) {
    // Computed values such as the length 28.284271247461902, the root of 20*20 + 20*20, are
    // compared with a tolerance instead of bit for bit.
    EXPECT_NEAR(o.numbers[i], c.numbers[i], 1e-9) << "number " << i;
  }
  EXPECT_EQ(drawing.calls, c.drawn);
}

// The group in brackets draws first and the keyword second. In Segment, (A, B) draws a segment and
// its two ends, then отрезок draws the same three again, making six calls; SegmentOfCopy names a
// finished object, so only the keyword's three remain. PointOfTwoPointsIsSegment has only the
// group's three, as точка leaves a segment alone. For Triangle the group draws the two sides that
// meet at the middle point, and the keyword adds the side from the first point to the third, which
// is the only side drawn for six plain numbers.
INSTANTIATE_TEST_SUITE_P(
    Figures, StatementObject,
    ::testing::Values(
        ObjectCase{"Point",
                   "P = точка (10, 20)",
                   ObjectKind::Point,
                   {10, 20},
                   {"point 10,20", "point 10,20"}},
        ObjectCase{"PointInInnerGroup",
                   "P = точка ((10, 20))",
                   ObjectKind::Point,
                   {10, 20},
                   {"point 10,20", "point 10,20", "point 10,20"}},
        ObjectCase{"Segment",
                   "P = отрезок (A, B)",
                   ObjectKind::Segment,
                   {10, 20, 30, 40},
                   {"segment 10,20 30,40", "point 10,20", "point 30,40", "segment 10,20 30,40",
                    "point 10,20", "point 30,40"}},
        ObjectCase{"PointOfTwoPointsIsSegment",
                   "P = точка (A, B)",
                   ObjectKind::Segment,
                   {10, 20, 30, 40},
                   {"segment 10,20 30,40", "point 10,20", "point 30,40"}},
        ObjectCase{"SegmentOfCopy",
                   "P = отрезок (S)",
                   ObjectKind::Segment,
                   {10, 20, 30, 40},
                   {"segment 10,20 30,40", "point 10,20", "point 30,40"}},
        ObjectCase{"Ray",
                   "P = луч (S)",
                   ObjectKind::Ray,
                   {10, 20, 30, 40},
                   {"ray 10,20 30,40", "point 10,20", "point 30,40"}},
        ObjectCase{"LineOfLine",
                   "P = прямая (L)",
                   ObjectKind::Line,
                   {0, 0, 10, 10},
                   {"line 0,0 10,10", "point 0,0", "point 10,10"}},
        ObjectCase{"CircleAboutPoint",
                   "P = окружность (A, 40)",
                   ObjectKind::Circle,
                   {10, 20, 40},
                   {"circle 10,20 40"}},
        ObjectCase{"CircleOfNumbers",
                   "P = окружность (100, 100, 40)",
                   ObjectKind::Circle,
                   {100, 100, 40},
                   {}},
        ObjectCase{"CircleRadiusFromLength",
                   "P = окружность (A, N)",
                   ObjectKind::Circle,
                   {10, 20, 5},
                   {"circle 10,20 5"}},
        ObjectCase{"Angle",
                   "P = угол (A, B, C)",
                   ObjectKind::Angle,
                   {10, 20, 30, 40, 100, 20},
                   {"segment 10,20 30,40", "segment 100,20 30,40", "point 10,20", "point 30,40",
                    "point 100,20", "ray 30,40 10,20", "ray 30,40 100,20", "point 10,20",
                    "point 30,40", "point 100,20"}},
        ObjectCase{"Triangle",
                   "P = треугольник (A, B, C)",
                   ObjectKind::Triangle,
                   {10, 20, 30, 40, 100, 20},
                   {"segment 10,20 30,40", "segment 100,20 30,40", "point 10,20", "point 30,40",
                    "point 100,20", "segment 10,20 100,20", "point 10,20", "point 100,20"}},
        ObjectCase{"TriangleOfSixNumbers",
                   "P = треугольник (0, 0, 4, 0, 0, 3)",
                   ObjectKind::Triangle,
                   {0, 0, 4, 0, 0, 3},
                   {"segment 0,0 0,3", "point 0,0", "point 0,3"}},
        ObjectCase{"PointRefusesTriangle",
                   "P = точка (T)",
                   ObjectKind::Triangle,
                   {10, 20, 30, 40, 100, 20},
                   {}},
        ObjectCase{"PointAndLineForPerpendicular",
                   "P = перпендикуляр (A, L)",
                   ObjectKind::Triangle,
                   {10, 20, 0, 0, 10, 10},
                   {}}),
    parta::testing::CaseName{});

// A number before an object picks a part of it. For a triangle 1 to 3 are its points and 4 to 6
// its sides: 4 runs from the second point to the first (30,40 to 10,20), 5 from the second to the
// third, 6 from the first to the third. A fraction is rounded, so 1.5 picks part 2, the point
// 30,40. Where the part doesn't exist, as with the third point of a segment or any part of a
// circle, the whole object is copied. Taking a point draws nothing; a side is drawn by its
// keyword.
INSTANTIATE_TEST_SUITE_P(
    Parts, StatementObject,
    ::testing::Values(
        ObjectCase{"SecondPoint", "P = точка (2, T)", ObjectKind::Point, {30, 40}, {}},
        ObjectCase{"ThirdPoint", "P = точка (3, T)", ObjectKind::Point, {100, 20}, {}},
        ObjectCase{"FirstOfSegment", "P = точка (1, S)", ObjectKind::Point, {10, 20}, {}},
        ObjectCase{
            "ThirdOfSegmentIsCopy", "P = точка (3, S)", ObjectKind::Segment, {10, 20, 30, 40}, {}},
        ObjectCase{"SideFourDrawn",
                   "P = отрезок (4, T)",
                   ObjectKind::Segment,
                   {30, 40, 10, 20},
                   {"segment 30,40 10,20", "point 30,40", "point 10,20"}},
        ObjectCase{"SideFiveAsRay",
                   "P = луч (5, T)",
                   ObjectKind::Ray,
                   {30, 40, 100, 20},
                   {"ray 30,40 100,20", "point 30,40", "point 100,20"}},
        ObjectCase{"SideSixAsLine",
                   "P = прямая (6, T)",
                   ObjectKind::Line,
                   {10, 20, 100, 20},
                   {"line 10,20 100,20", "point 10,20", "point 100,20"}},
        ObjectCase{"HalfRoundsAwayFromZero", "P = точка (1.5, T)", ObjectKind::Point, {30, 40}, {}},
        ObjectCase{
            "PartOfCircleIsCopy", "P = окружность (1, O)", ObjectKind::Circle, {10, 20, 40}, {}}),
    parta::testing::CaseName{});

// Keywords that compute something. УГОЛ in capitals measures an angle, while угол in small letters
// builds one. Membership stores 1 or 0: 1,1 lies inside the triangle 0,0 4,0 0,4 because 1 + 1 is
// below 4, and 5,5 does not. A segment counts as its whole line, so 50,60 belongs to 10,20 30,40
// although it lies past the end; the vertex of an angle doesn't belong to it. The perpendicular
// from 10,20 to the line through 0,0 and 4,2 has its foot at 16,8, four times the vector 4,2.
INSTANTIATE_TEST_SUITE_P(
    Keywords, StatementObject,
    ::testing::Values(
        ObjectCase{"Midpoint", "P = середина (S)", ObjectKind::Point, {20, 30}, {"point 20,30"}},
        ObjectCase{"Length", "P = длина (S)", ObjectKind::Number, {28.284271247461902}, {}},
        ObjectCase{"Area",
                   "P = площадь ((0, 0), (4, 0), (0, 3))",
                   ObjectKind::Number,
                   {6},
                   {"point 0,0", "point 4,0", "point 0,3", "segment 0,0 4,0", "segment 0,3 4,0",
                    "point 0,0", "point 4,0", "point 0,3", "panel Площадь |       6.000"}},
        ObjectCase{"AngleSize",
                   "P = УГОЛ ((1, 0), (0, 0), (0, 1))",
                   ObjectKind::Number,
                   {90},
                   {"point 1,0", "point 0,0", "point 0,1", "segment 1,0 0,0", "segment 0,1 0,0",
                    "point 1,0", "point 0,0", "point 0,1", "panel Угол |      90.000"}},
        ObjectCase{"InTriangle",
                   "P = принадлежность ((1, 1), (0, 0, 4, 0, 0, 4))",
                   ObjectKind::Number,
                   {1},
                   {"point 1,1", "panel Принадлежит| "}},
        ObjectCase{"NotInTriangle",
                   "P = принадлежность ((5, 5), (0, 0, 4, 0, 0, 4))",
                   ObjectKind::Number,
                   {0},
                   {"point 5,5", "panel НЕ|принадлежит"}},
        ObjectCase{"OnLineOfSegment",
                   "P = принадлежность ((50, 60), S)",
                   ObjectKind::Number,
                   {1},
                   {"point 50,60", "panel Принадлежит| "}},
        ObjectCase{"OffLine",
                   "P = принадлежность ((50, 61), L)",
                   ObjectKind::Number,
                   {0},
                   {"point 50,61", "panel НЕ|принадлежит"}},
        ObjectCase{"InAngle",
                   "P = принадлежность ((3, 1), V)",
                   ObjectKind::Number,
                   {1},
                   {"point 3,1", "panel Принадлежит| "}},
        ObjectCase{"OutsideAngle",
                   "P = принадлежность ((3, 1), W)",
                   ObjectKind::Number,
                   {0},
                   {"point 3,1", "panel НЕ|принадлежит"}},
        ObjectCase{"AtVertexOfAngle",
                   "P = принадлежность ((0, 0), V)",
                   ObjectKind::Number,
                   {0},
                   {"point 0,0", "panel НЕ|принадлежит"}},
        ObjectCase{"Bisector",
                   "P = биссектриса ((4, 0), (0, 0), (0, 4))",
                   ObjectKind::Segment,
                   {0, 0, 2, 2},
                   {"point 4,0", "point 0,0", "point 0,4", "segment 4,0 0,0", "segment 0,4 0,0",
                    "point 4,0", "point 0,0", "point 0,4", "segment 0,0 2,2", "point 2,2",
                    "point 0,0", "panel X=2 Y=2|"}},
        ObjectCase{"Perpendicular",
                   "P = перпендикуляр (A, (0, 0, 4, 2))",
                   ObjectKind::Segment,
                   {10, 20, 16, 8},
                   {"segment 10,20 16,8", "point 16,8", "point 10,20", "panel X=16 Y=8|"}},
        ObjectCase{
            "Parallel",
            "P = параллельная (A, (0, 0), (10, 10))",
            ObjectKind::Line,
            {10, 20, 30, 40},
            {"point 0,0", "point 10,10", "segment 10,20 0,0", "segment 10,10 0,0", "point 10,20",
             "point 0,0", "point 10,10", "line 10,20 30,40", "point 10,20", "panel X=30 Y=40|"}},
        ObjectCase{"ParallelToLine",
                   "P = параллельная (A, L)",
                   ObjectKind::Line,
                   {10, 20, 30, 40},
                   {"line 10,20 30,40", "point 10,20", "panel X=30 Y=40|"}},
        ObjectCase{"TangentKeywordDoesNothing",
                   "P = касательная (S)",
                   ObjectKind::Segment,
                   {10, 20, 30, 40},
                   {}}),
    parta::testing::CaseName{});

INSTANTIATE_TEST_SUITE_P(
    Crossings, StatementObject,
    ::testing::Values(ObjectCase{"Lines",
                                 "P = точка ((0, 0, 2, 2), (0, 2, 2, 0))",
                                 ObjectKind::Point,
                                 {1, 1},
                                 {"point 1,1", "panel X=1 Y=1|", "point 1,1"}},
                      ObjectCase{"CircleAndLine",
                                 "P = отрезок ((100, 100, 5), (90, 103, 110, 103))",
                                 ObjectKind::Segment,
                                 {104, 103, 96, 103},
                                 {"point 104,103", "point 96,103", "panel X=104 Y=103|X=96 Y=103",
                                  "segment 104,103 96,103", "point 104,103", "point 96,103"}},
                      ObjectCase{"Circles",
                                 "P = точка ((100, 100, 5), (106, 100, 5))",
                                 ObjectKind::Segment,
                                 {103, 96, 103, 104},
                                 {"point 103,96", "point 103,104", "panel X=103 Y=96|X=103 Y=104"}},
                      ObjectCase{
                          "Tangents",
                          "P = угол ((110, 100), (100, 100, 6))",
                          ObjectKind::Angle,
                          {103.6, 104.8, 110, 100, 103.6, 95.2},
                          {"point 110,100", "circle 100,100 6", "segment 103.6,95.2 110,100",
                           "segment 110,100 103.6,104.8", "point 110,100", "point 103.6,104.8",
                           "point 103.6,95.2", "panel X=104 Y=105|X=104 Y=95",
                           "ray 110,100 103.6,104.8", "ray 110,100 103.6,95.2", "point 103.6,104.8",
                           "point 110,100", "point 103.6,95.2"}}),
    parta::testing::CaseName{});

// Which signatures each keyword accepts, for groups that draw nothing
// themselves: an accepted one gives the keyword's kind (and its drawing, if
// it has one); any other leaves the object as the group built it, undrawn.
using KeywordStep = testing::InterpreterFixture;

// Runs all statements on one interpreter, each storing under a name of its own, so that no case
// replaces an object another one uses.
TEST_F(KeywordStep, AcceptsItsSignaturesOnly) {
  DefineCommon();
  // A ray is needed to tell signatures apart: луч and прямая take it, while отрезок and середина
  // leave it a Ray. It is built from A and B, so it follows DefineCommon.
  Define({"R = луч (A, B)"});
  // Here drawing is only a yes or no; the exact calls are the business of the tables above.
  struct Case {
    const char* statement;
    ObjectKind kind;
    bool drawn;
  };
  // The kinds inside a group matter, not just the shape they add up to: УГОЛ takes a point with a
  // ray (P8) but not a point with a line (P9), which stays the Triangle the group made. Q1 is
  // accepted and still undrawn, since длина has no drawing, so its kind alone shows that it
  // worked.
  const Case cases[] = {
      {"P1 = луч (R)", ObjectKind::Ray, true},
      {"P2 = прямая (R)", ObjectKind::Line, true},
      {"P3 = отрезок (R)", ObjectKind::Ray, false},
      {"P4 = луч (L)", ObjectKind::Line, false},
      {"P5 = треугольник (S)", ObjectKind::Segment, false},
      {"P6 = угол (T)", ObjectKind::Angle, true},
      {"P7 = площадь (C, S)", ObjectKind::Number, true},
      {"P8 = УГОЛ (C, R)", ObjectKind::Number, true},
      {"P9 = УГОЛ (C, L)", ObjectKind::Triangle, false},
      {"Q1 = длина (S)", ObjectKind::Number, false},
      {"Q2 = середина (R)", ObjectKind::Ray, false},
      {"Q3 = параллельная (A, R)", ObjectKind::Line, true},
      {"Q4 = перпендикуляр (A, L)", ObjectKind::Triangle, false},
  };
  for (const Case& c : cases) {
    // The recorder is shared by all cases. Without this, the calls of R's definition or of an
    // earlier case would make an undrawn statement look drawn.
    drawing.calls.clear();
    const StatementResult r = Run(c.statement);
    // A failure here leaves the whole test, so the cases after it don't run; the statement text
    // tells which one it was.
    ASSERT_EQ(r.error, ErrorCode::None) << c.statement;
    EXPECT_EQ(interpreter.table().entry(r.stored).kind, c.kind) << c.statement;
    EXPECT_EQ(!drawing.calls.empty(), c.drawn) << c.statement;
  }
}

}  // namespace
}  // namespace parta::geometry
