// The main screen, the work screens and their menu.
#include "plotter_session.h"

namespace parta::plotter::testing {
namespace {

// The captions are padded to nine characters, so their highlight bars have one width. Their order
// is that of the menu rows, and the tests below use the index as the row number.
constexpr const char* kItems[] = {" График  ", " Анализ  ", " Очистка ", " Печать  ", " Границы "};

// An empty script leaves the run waiting on the opening screen, so the frame checked here is
// untouched by input.
TEST(MainScreen, ShowsTheSystemsWithCartesianChosenAndTheMenu) {
  const Outcome r = RunPlotter("");
  EXPECT_TRUE(r.Shows(0, 0, " СИСТЕМА КООРДИНАТ:"));
  // Each name's bar covers the start of the next, so the trailing blank is cut.
  EXPECT_TRUE(r.Shows(156, 0, " Декартова", true));
  EXPECT_TRUE(r.Shows(240, 0, " Полярная "));
  EXPECT_TRUE(r.Shows(320, 0, " Параметрическая "));
  EXPECT_TRUE(r.Shows(482, 0, " Декартова ", true));
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(r.Shows(482, 10 + 9 * i, kItems[i])) << i;
  // The graph frame.
  for (const auto& [x, y] : {std::pair{38, 10}, {444, 10}, {38, 165}, {444, 165}, {200, 10}})
    EXPECT_EQ(r.at(x, y), 1) << x << "," << y;
}

TEST(MainScreen, LeftAndRightChooseTheSystemCyclically) {
  EXPECT_TRUE(RunPlotter("Right").Shows(240, 0, " Полярная", true));
  EXPECT_TRUE(RunPlotter("Left").Shows(320, 0, " Параметрическая ", true));
  // With three systems, three steps come back to the start; the check of the third name shows that
  // its bar was taken down on the way.
  const Outcome back = RunPlotter("Right Right Right");
  EXPECT_TRUE(back.Shows(156, 0, " Декартова", true));
  EXPECT_TRUE(back.Shows(320, 0, " Параметрическая "));
}

TEST(MainScreen, EscEndsInTextModeWithExitCodeZero) {
  const Outcome r = RunPlotter("Esc");
  EXPECT_EQ(r.result.exit_code, 0);
  EXPECT_FALSE(r.result.frame.graphics);
  EXPECT_EQ(r.result.frame.text_cols, 80);
}

TEST(WorkScreen, CartesianShowsItsMenuBoundsAndShortcuts) {
  const Outcome r = RunPlotter(kCartesian);
  EXPECT_TRUE(r.Shows(482, 0, " Декартова ", true));
  EXPECT_TRUE(r.Shows(482, 10, kItems[0], true));
  EXPECT_TRUE(r.Shows(482, 19, kItems[1]));
  EXPECT_TRUE(r.Shows(482, 55, " постоянные "));
  const char* labels[] = {" Xmin ", " Xmax ", " Ymin ", " Ymax "};
  const char* values[] = {"-20", " 20", "-20", " 20"};
  for (int k = 0; k < 4; ++k) {
    EXPECT_TRUE(r.Shows(482, 64 + 9 * k, labels[k])) << k;
    EXPECT_TRUE(r.Shows(538, 64 + 9 * k, values[k])) << k;
  }
  EXPECT_TRUE(r.Shows(315, 168, "F1 -> строить y1"));
  EXPECT_TRUE(r.Shows(315, 176, "F2 -> строить y2"));
  EXPECT_TRUE(r.Shows(315, 184, "F3 -> строить y3"));
  EXPECT_EQ(r.at(310, 180), 1);  // the box around them
  EXPECT_EQ(r.at(444, 192), 1);
  // The top line gave way to the empty message line.
  for (int x = 0; x < 466; ++x) ASSERT_EQ(r.at(x, 3), 0) << x;
}

TEST(WorkScreen, PolarAndParametricShowTheirBounds) {
  const Outcome polar = RunPlotter(kPolar);
  EXPECT_TRUE(polar.Shows(482, 0, " Полярная ", true));
  EXPECT_TRUE(polar.Shows(482, 64, " Rmax "));
  EXPECT_TRUE(polar.Shows(538, 64, "  2"));
  EXPECT_TRUE(polar.Shows(390, 40, "R=2"));
  EXPECT_EQ(polar.at(315, 176), 0) << "no shortcuts outside the Cartesian system";

  const Outcome par = RunPlotter(kParametric);
  EXPECT_TRUE(par.Shows(482, 0, " Параметрическая ", true));
  const char* labels[] = {" tmin ", " tmax ", " Xmin ", " Xmax ", " Ymin ", " Ymax "};
  const char* values[] = {"  0", "  2", "-20", " 20", "-20", " 20"};
  for (int k = 0; k < 6; ++k) {
    EXPECT_TRUE(par.Shows(482, 64 + 9 * k, labels[k])) << k;
    EXPECT_TRUE(par.Shows(538, 64 + 9 * k, values[k])) << k;
  }
}

TEST(WorkScreen, UpAndDownWalkTheMenuCyclically) {
  const Outcome up = RunPlotter(kCartesian + "Up");
  EXPECT_TRUE(up.Shows(482, 46, kItems[4], true));
  EXPECT_TRUE(up.Shows(482, 10, kItems[0]));
  // Six steps over five items end on 6 % 5 = 1, the second row at y = 19.
  const Outcome round = RunPlotter(kCartesian + Rep("Down", 6));
  EXPECT_TRUE(round.Shows(482, 19, kItems[1], true));
}

TEST(WorkScreen, EscGoesBackToTheMainScreenWithTheMenuNormal) {
  // Down leaves the second item highlighted at Esc, so the loop below fails if that highlight
  // survives the return.
  const Outcome r = RunPlotter(kPolar + "Down Esc");
  EXPECT_TRUE(r.Shows(0, 0, " СИСТЕМА КООРДИНАТ:"));
  EXPECT_TRUE(r.Shows(240, 0, " Полярная", true));
  EXPECT_TRUE(r.Shows(482, 0, " Полярная ", true));
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(r.Shows(482, 10 + 9 * i, kItems[i])) << i;
}

// A plot stays when the same system is entered again; entering another one
// clears the graph area and disables every formula.
TEST(WorkScreen, AChangeOfSystemClearsTheGraphAndDisablesTheFormulas) {
  const std::string plot = kCartesian + "F1 " + Typed("x");
  // Entering a work screen wipes the formula rows, so the last Enter runs the Graph item to draw
  // them again; without it the mark at Y1 could not be seen.
  const Outcome same = RunPlotter(plot + "Esc Enter Enter");
  EXPECT_EQ(same.at(241, 87), 1);
  // With -20 to 20 across the area, x = 51 and y = 160 both stand for about -18.9, near the lower
  // left end of the line.
  EXPECT_EQ(same.at(51, 160), 1) << "the line y = x";
  EXPECT_EQ(same.at(8 + 3, 168 + 3), 1) << "Y1 is marked enabled";

  // The system changes twice: the polar screen disables the formulas and draws its grid, and the
  // way back clears that grid too, hence no lit pixel at all.
  const Outcome other = RunPlotter(plot + "Esc Right Enter Esc Left Enter Enter");
  EXPECT_EQ(LitInGraphArea(other), 0);
  for (int y = 168; y < 176; ++y) ASSERT_EQ(other.at(8 + 3, y), 0) << "Y1 is not marked";
  // Only the mark goes; the text stays in its slot.
  EXPECT_TRUE(other.Shows(32, 168, "=x"));
}

TEST(WorkScreen, ClearItemEmptiesTheGraphArea) {
  const Outcome r = RunPlotter(kCartesian + "F1 " + Typed("x") + "Down Down Enter");
  EXPECT_EQ(LitInGraphArea(r), 0);
  EXPECT_EQ(r.at(38, 100), 1) << "the frame stays";
}

}  // namespace
}  // namespace parta::plotter::testing
