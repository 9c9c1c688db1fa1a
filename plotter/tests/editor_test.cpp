// The formula editor and the Graph item's row choice, seen through the slot
// texts the printer writes and the messages shown.
#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"
#include "plotter_session.h"

namespace parta::plotter::testing {
namespace {

// From the Cartesian menu: the Print item writes the formula lines, Esc then
// prints no table.
const std::string kPrintFormulas = "Down Down Down Enter Esc ";

// The formulas are printed in row order, so the first line belongs to Y1. Without a CR LF, find
// returns npos and the whole output is returned.
std::string PrintedY1(const Outcome& r) {
  const std::size_t end = r.printed.find("\r\n");
  return r.printed.substr(0, end);
}

struct Edit {
  const char* name;
  std::string keys;  // in the editor of row Y1, before the closing Enter
  std::string y1;    // the printed line of Y1, UTF-8
};

PARTA_PRINTS_FIELDS(Edit)

class FormulaEditor : public ::testing::TestWithParam<Edit> {};

// The editor is observed through the printer: Enter stores the text, and the Print item writes it
// whether or not it is a valid formula. That is why cases such as a lone Cyrillic letter can be
// checked here too. The expected line is converted because the printer receives CP866 bytes.
TEST_P(FormulaEditor, EditsTheSlotText) {
  const Edit& e = GetParam();
  const Outcome r = RunPlotter(kCartesian + "F1 " + e.keys + " Enter " + kPrintFormulas);
  EXPECT_EQ(PrintedY1(r), to_cp866(e.y1).bytes());
}

// One short of the 32 characters a slot text holds, so one more letter fills it.
const std::string k31 = std::string(31, 'a');

// Each case starts with an empty Y1 in insert mode. In Overwritten, two Lefts put the cursor on
// the plus sign and Ins makes the star replace it. In InsertDropsTheOverflow, the cursor goes from
// index 31 to 29, so c lands after 29 letters, two a's move right and the final b falls off.
INSTANTIATE_TEST_SUITE_P(
    Keys, FormulaEditor,
    ::testing::Values(Edit{"Typed", "\"2*x\"", "Y1 = 2*x"},
                      Edit{"InsertedInTheMiddle", "\"2x\" Left \"*\"", "Y1 = 2*x"},
                      Edit{"Overwritten", "\"2+x\" Left Left Ins \"*\"", "Y1 = 2*x"},
                      Edit{"InsertAgain", "\"2x\" Left Ins Ins \"*\"", "Y1 = 2*x"},
                      Edit{"Backspace", "\"2*xx\" Backspace", "Y1 = 2*x"},
                      Edit{"BackspaceAtTheStart", "\"x\" Left Backspace", "Y1 = x"},
                      Edit{"Del", "\"2**x\" Left Left Del", "Y1 = 2*x"},
                      Edit{"DelPastTheEnd", "\"x\" Del", "Y1 = x"},
                      Edit{"RightStopsAtTheEnd", "\"x\" Left Right Right \"+1\"", "Y1 = x+1"},
                      Edit{"LeftStopsAtTheStart", "\"x\" Left Left \"-\"", "Y1 = -x"},
                      Edit{"CyrillicAccepted", "\"ж\"", "Y1 = ж"},
                      Edit{"ControlCodesIgnored", "\"x\" code:7 code:127 Tab", "Y1 = x"},
                      // The cursor stops at index 31: the 32nd character is replaced.
                      Edit{"ThirtyThirdReplacesTheLast", "\"" + k31 + "bc\"", "Y1 = " + k31 + "c"},
                      Edit{"InsertDropsTheOverflow", "\"" + k31 + "b\" Left Left \"c\"",
                           "Y1 = " + k31.substr(2) + "caa"}),
    parta::testing::CaseName{});

TEST(FormulaEditor, StartsFromTheSlotTextAndShowsTheCursorHighlighted) {
  // Reopening puts the cursor at the start of x, so typing 2* moves it to index 2, at 40 + 8 * 2 =
  // 56.
  const Outcome r = RunPlotter(kCartesian + "F1 " + Typed("x") + "F1 \"2*\"");
  EXPECT_TRUE(r.Shows(40, 168, "2*"));
  EXPECT_TRUE(r.Shows(56, 168, "x", true));
  // Forty letters overrun the slot, yet the cursor stays on the last cell, index 31.
  const Outcome full = RunPlotter(kCartesian + "F1 \"" + std::string(40, 'a') + "\"");
  EXPECT_TRUE(full.Shows(40 + 8 * 31, 168, "a", true));
}

TEST(FormulaEditor, EscCancelsWithItsMessageForThreeSeconds) {
  const Outcome shown = RunPlotter(kCartesian + "F1 " + Typed("x") + "F1 \"1\" Esc snap:x");
  // The row keeps showing the edited text until the rows are drawn again.
  EXPECT_TRUE(shown.Shows(32, 168, "=1x"));
  EXPECT_EQ(shown.Delays(3000), 1);

  // The printed slot text shows that the cancelled edit never reached the slot, although the
  // screen still showed 1x.
  const Outcome r = RunPlotter(kCartesian + "F1 " + Typed("x") + "F1 \"1\" Esc " + kPrintFormulas);
  EXPECT_EQ(PrintedY1(r), "Y1 = x");
}

TEST(FormulaEditor, TheCancelMessageStandsOnTheMessageLine) {
  // The script ends while the message waits out its time.
  const Outcome r = RunPlotter(kCartesian + "F1 Esc");
  EXPECT_EQ(r.Delays(3000), 1);
}

TEST(GraphItem, AFormulaErrorLeavesTheSlotDisabledWithItsText) {
  // The last Enter opens the Graph item again, which redraws the rows from the slots: the blank
  // marker shows Y1 disabled, and its text is still there to be corrected.
  const Outcome r = RunPlotter(kCartesian + "Enter Enter " + Typed("2x") + "Enter");
  EXPECT_EQ(r.Delays(3000), 1);
  EXPECT_TRUE(r.Shows(8, 168, " Y1=2x"));
  EXPECT_TRUE(r.Shows(32, 168, "=2x"));
  EXPECT_EQ(LitInGraphArea(r), 0);
}

TEST(GraphItem, RowsShowMarkerLabelAndTextWithTheRowCursor) {
  // Rows stand 8 pixels apart from y = 168. The enabled marker at x = 8 and the row cursor at x =
  // 0 have separate columns, so one can change without the other.
  const Outcome r = RunPlotter(kCartesian + "F2 " + Typed("sin(x)") + "Enter Down");
  EXPECT_TRUE(r.Shows(8, 168, " Y1="));
  EXPECT_TRUE(r.Shows(8, 176, "■Y2=sin(x)"));
  EXPECT_TRUE(r.Shows(8, 184, " Y3="));
  EXPECT_TRUE(r.Shows(0, 168, " "));
  EXPECT_TRUE(r.Shows(0, 176, "█"));
}

TEST(GraphItem, EscAtTheRowChoiceFlashesWaitAndPlotsNothing) {
  const Outcome r = RunPlotter(kCartesian + "Enter Esc snap:after");
  EXPECT_EQ(LitInGraphArea(r), 0);
  EXPECT_TRUE(r.Shows(0, 168, " "));
  for (int x = 0; x < 466; ++x) ASSERT_EQ(r.at(x, 3), 0) << "the message line is cleared";
}

TEST(GraphItem, TheRowCursorKeepsItsPlaceAndShortcutsDoNotMoveIt) {
  // Two Downs leave the row cursor on Y3, at 168 + 2 * 8 = 184. F2 then edits Y2 directly, and
  // reopening the Graph item must still find the cursor on Y3.
  const Outcome r =
      RunPlotter(kCartesian + "Enter Down Down Enter " + Typed("x") + "F2 " + Typed("1") + "Enter");
  EXPECT_TRUE(r.Shows(0, 184, "█"));
  EXPECT_TRUE(r.Shows(8, 176, "■Y2=1"));
  EXPECT_TRUE(r.Shows(8, 184, "■Y3=x"));
}

TEST(GraphItem, PolarGoesStraightToTheEditor) {
  // With a single formula row there is nothing to choose, so the first Enter already opens the
  // editor and the typed 1 goes into R. The cursor then stands one cell further, at 48.
  const Outcome r = RunPlotter(kPolar + "Enter \"1\"");
  EXPECT_TRUE(r.Shows(8, 168, "  R=1"));
  EXPECT_TRUE(r.Shows(48, 168, " ", true));
}

TEST(GraphItem, ParametricAsksForRowsUntilEsc) {
  // Two Downs reach row 2, which is X, and one more reaches Y. Both get their enabled marker as
  // soon as they are accepted, while plotting waits for the Esc this script never sends.
  const Outcome r = RunPlotter(kParametric + "Enter Down Down Enter " + Typed("cos(t)") +
                               "Down Enter " + Typed("sin(t)"));
  EXPECT_TRUE(r.Shows(129, 0, "Для построения графика нажмите ESC"));
  EXPECT_TRUE(r.Shows(8, 184, "■ X=cos(t)"));
  EXPECT_TRUE(r.Shows(8, 192, "■ Y=sin(t)"));
  EXPECT_EQ(LitInGraphArea(r), 0) << "nothing plotted before Esc";
}

}  // namespace
}  // namespace parta::plotter::testing
