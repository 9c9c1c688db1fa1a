// The drawing window of a run on the 640 x 200 graphics screen: the frame,
// the objects in colour 1, the coordinate panel, the message bar and the
// cursor of "@".
#pragma once

#include <string_view>

#include "parta/geometry/screen_drawing.h"

namespace parta::geometry {

class DrawingWindow final : public ScreenDrawing {
 public:
  // Draws the frame of the window (graphics must be on).
  DrawingWindow();

  void ShowPanel(std::string_view line1, std::string_view line2) override;
  void ClearDrawing() override;
  WorldPoint PickPoint() override;

  // The message bar: a program line about to run, and an error.
  void ShowStepLine(int line_index, std::string_view text);
  void ShowError(int line_index, int error_number, std::string_view error_text);

 protected:
  void PutScreenPixel(ScreenPoint p) override;
  void DrawScreenLine(ScreenLine line) override;
};

}  // namespace parta::geometry
