// What the interpreter puts on the screen, as soon as each object is built.
// The program implements it on the graphics screen (ScreenDrawing does the
// mapping and cutting); tests implement it as a recorder.
#pragma once

#include "parta/cp866.h"
#include "parta/geometry/objects.h"

namespace parta::geometry {

class Drawing {
 public:
  virtual ~Drawing() = default;

  // All positions are world coordinates; they may be huge or not finite, in
  // which case nothing of them may reach the screen's 16-bit coordinates.
  virtual void PlotPoint(WorldPoint p) = 0;
  virtual void DrawSegment(WorldPoint p1, WorldPoint p2) = 0;
  virtual void DrawRay(WorldPoint origin, WorldPoint through) = 0;
  virtual void DrawLine(WorldPoint p1, WorldPoint p2) = 0;  // the whole line
  virtual void DrawCircle(WorldPoint centre, double radius) = 0;

  // The coordinate panel with two lines of CP866 text, ready to be written;
  // the second line may be empty. Coordinates arrive already formatted
  // ("X=120 Y=45"), results as a label and a value ("Площадь ", "       6.000").
  virtual void ShowPanel(Cp866View line1, Cp866View line2) = 0;

  // "очистка": the drawing window emptied and its frame drawn again.
  virtual void ClearDrawing() = 0;

  // "@": the user picks a point with the cursor keys (see pick_cursor.h);
  // returns it in world coordinates. The panel then shows the picked point.
  virtual WorldPoint PickPoint() = 0;
};

}  // namespace parta::geometry
