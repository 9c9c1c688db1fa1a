// A Drawing that writes down what it is asked to draw, one line per call, so
// a test compares the drawing of a statement with a list of texts.
#pragma once

#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "parta/cp866.h"
#include "parta/geometry/drawing.h"

namespace parta::geometry::testing {

inline std::string Num(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

inline std::string Pt(WorldPoint p) { return Num(p.x) + "," + Num(p.y); }

class RecordingDrawing : public Drawing {
 public:
  std::vector<std::string> calls;
  std::deque<WorldPoint> picks;  // what "@" returns, in order; (200, 200) when none are left

  void PlotPoint(WorldPoint p) override { calls.push_back("point " + Pt(p)); }
  void DrawSegment(WorldPoint p1, WorldPoint p2) override {
    calls.push_back("segment " + Pt(p1) + " " + Pt(p2));
  }
  void DrawRay(WorldPoint o, WorldPoint t) override {
    calls.push_back("ray " + Pt(o) + " " + Pt(t));
  }
  void DrawLine(WorldPoint p1, WorldPoint p2) override {
    calls.push_back("line " + Pt(p1) + " " + Pt(p2));
  }
  void DrawCircle(WorldPoint c, double r) override {
    calls.push_back("circle " + Pt(c) + " " + Num(r));
  }
  // Panel texts come back to UTF-8 so tests read them as written.
  void ShowPanel(Cp866View line1, Cp866View line2) override {
    calls.push_back("panel " + to_utf8(line1) + "|" + to_utf8(line2));
  }
  void ClearDrawing() override { calls.push_back("clear"); }
  WorldPoint PickPoint() override {
    calls.push_back("pick");
    if (picks.empty()) return {200, 200};
    const WorldPoint p = picks.front();
    picks.pop_front();
    return p;
  }
};

}  // namespace parta::geometry::testing
