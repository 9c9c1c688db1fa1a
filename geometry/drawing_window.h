// The drawing window of a run on the 640 x 200 graphics screen: the frame,
// the objects in colour 1, the coordinate panel, the message bar and the
// cursor of "@".
#pragma once

#include <string_view>

#include "parta/geometry/errors.h"
#include "parta/geometry/screen_drawing.h"

namespace parta::geometry {

class DrawingWindow final : public ScreenDrawing {
 public:
  // Draws the frame of the window (graphics must be on).
  DrawingWindow();

  void ShowPanel(Cp866View line1, Cp866View line2) override;
  void ClearDrawing() override;
  WorldPoint PickPoint() override;

  // The message bar: a line about to run (its text as the reader sees it,
  // empty past the end of the program), and an error.
  void ShowStepLine(int line_index, Cp866View text);
  void ShowError(int line_index, ErrorCode code);

 protected:
  void PutScreenPixel(ScreenPoint p) override;
  void DrawScreenLine(ScreenLine line) override;
};

}  // namespace parta::geometry
