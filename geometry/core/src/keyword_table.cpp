// The statement keyword's step on the outermost group's object. A keyword
// that does not accept the group's signature leaves the object as it was
// built. Adding a keyword is one row here and its construction in
// step_constructions.h. Keywords 19 and 20 end their statement before a
// description is read.
#include <array>

#include "step_constructions.h"
#include "step_drawings.h"

namespace parta::geometry {
namespace {

using namespace signatures;

// The + joins sets, so the keyword takes a point as it stands or any of the signatures in
// kTwoLines.
constexpr SignatureSet kPointForms = SignatureSet{kPoint} + kTwoLines;
// What these forms share is an object with two points in its first four numbers, which is what
// SameNumbers keeps and MidpointOf averages.
constexpr SignatureSet kSegmentForms = SignatureSet{kSegment, kTwoPoints} + kCircleLine;
// Kept apart from the three-point forms because Triangle accepts only those, while Angle accepts
// both.
constexpr SignatureSet kAngleForms = {kAngle, kPointRay};
// Objects of these forms are read as three points. Area, Length, AngleSize and Membership do not
// use this set but list their own signatures, so a form added here does not reach them.
constexpr SignatureSet kThreePointForms = {kTriangle, kPointSegment, kPointCircle, kThreePoints};
// Shared by Angle, Bisector, Perpendicular and Parallel; a signature added to either part reaches
// all four, and their constructions or drawings then need points 0, 1 and 2 to be filled.
constexpr SignatureSet kAngleOrThreePointForms = kAngleForms + kThreePointForms;

// Only Segment, Ray and Line carry this. The flag is cleared whenever a group's construction
// starts, so a selection inside a nested group does not count unless the outermost group made one
// too.
constexpr bool kSelectedSegment = true;  // also after a part selection that gave a segment
// The signature alone decides. Midpoint, for instance, refuses a selected segment whose signature
// is not among kSegmentForms, although Segment takes it.
constexpr bool kNoSelection = false;

// Keywords 12, 17 and 18 accept no signature: their objects stay as built.
// clang-format off
constexpr std::array kKeywordSteps = {
    //         keyword                  accepts                                           after selection   kind                  construct             draw
    KeywordRow{Keyword::Point,          kPointForms,                                      kNoSelection,     ObjectKind::Point,    SameNumbers,          PlotFirstPoint},
    KeywordRow{Keyword::Segment,        kSegmentForms,                                    kSelectedSegment, ObjectKind::Segment,  SameNumbers,          DrawSegmentFigure},
    KeywordRow{Keyword::Ray,            kSegmentForms + SignatureSet{kRay},               kSelectedSegment, ObjectKind::Ray,      SameNumbers,          DrawRayFigure},
    KeywordRow{Keyword::Line,           kSegmentForms + SignatureSet{kRay, kLine},        kSelectedSegment, ObjectKind::Line,     SameNumbers,          DrawLineFigure},
    KeywordRow{Keyword::Circle,         {kCircle, kPointNumber},                          kNoSelection,     ObjectKind::Circle,   SameNumbers,          NothingDrawn},
    KeywordRow{Keyword::Angle,          kAngleOrThreePointForms,                          kNoSelection,     ObjectKind::Angle,    SameNumbers,          DrawAngleFigure},
    KeywordRow{Keyword::Triangle,       kThreePointForms,                                 kNoSelection,     ObjectKind::Triangle, SameNumbers,          DrawClosingSide},
    KeywordRow{Keyword::Midpoint,       kSegmentForms,                                    kNoSelection,     ObjectKind::Point,    MidpointOf,           PlotFirstPoint},
    KeywordRow{Keyword::Bisector,       kAngleOrThreePointForms,                          kNoSelection,     ObjectKind::Segment,  BisectorSegment,      DrawFootSegment},
    KeywordRow{Keyword::Perpendicular,  kAngleOrThreePointForms,                          kNoSelection,     ObjectKind::Segment,  PerpendicularSegment, DrawFootSegment},
    KeywordRow{Keyword::Parallel,       kAngleOrThreePointForms + SignatureSet{kPointLine}, kNoSelection,   ObjectKind::Line,     ParallelLine,         DrawParallelLine},
    KeywordRow{Keyword::Tangent,        {},                                               kNoSelection,     ObjectKind::None,     SameNumbers,          NothingDrawn},
    KeywordRow{Keyword::Area,           {kTriangle, kPointSegment, kThreePoints},         kNoSelection,     ObjectKind::Number,   AreaOf,               ShowArea},
    KeywordRow{Keyword::Length,         {kSegment, kTwoPoints},                           kNoSelection,     ObjectKind::Number,   LengthOf,             NothingDrawn},
    KeywordRow{Keyword::AngleSize,      {kAngle, kPointSegment, kPointRay, kThreePoints}, kNoSelection,     ObjectKind::Number,   AngleSizeOf,          ShowAngleSize},
    KeywordRow{Keyword::Membership,     {kPointSegment, kPointRay, kPointLine, kPointAngle, kPointTriangle},
                                                                                          kNoSelection,     ObjectKind::Number,   MembershipOf,         ShowMembership},
    KeywordRow{Keyword::Vector,         {},                                               kNoSelection,     ObjectKind::None,     SameNumbers,          NothingDrawn},
    KeywordRow{Keyword::Scalar,         {},                                               kNoSelection,     ObjectKind::None,     SameNumbers,          NothingDrawn},
};
// clang-format on

}  // namespace

// Returns nullptr both for a keyword without a row and for one that refuses the signature. The
// caller takes either as success with nothing to do, so a missing row shows up as an unchanged
// object and not as an error. A returned row lives in the constant table and stays valid.
const KeywordRow* FindKeywordStep(Keyword keyword, Signature signature, const StepState& state) {
  for (const KeywordRow& row : kKeywordSteps) {
    if (row.keyword != keyword) continue;
    // The flag widens the accepted set but never narrows it. Segment with the signature kRay is
    // refused after a plain group and accepted when the state says a segment was selected; Ray
    // accepts kRay either way.
    const bool accepted =
        row.accepts.Contains(signature) || (row.after_selected_segment && state.selected_segment);
    // The first row of a keyword settles the answer, so a second row for the same keyword would
    // never be reached; further signatures belong in the accepts set of the existing row.
    return accepted ? &row : nullptr;
  }
  return nullptr;
}

}  // namespace parta::geometry
