// The analysis cursor's marker: a cross of 19 pixels, 11 wide and 5 high,
// drawn over the curves with the pixels under it saved, so that moving it
// leaves the picture as it was.
#pragma once

#include <array>

namespace parta::plotter {

constexpr int kMarkerPixels = 19;

class MarkerBackup {
 public:
  // Saves the pixels under a marker centred at (a, b). All markers are saved
  // before any is drawn, so overlapping markers restore the clean picture.
  void Save(int a, int b);
  void Draw() const;
  // Writes the saved pixels back, if any were saved.
  void Restore();

 private:
  std::array<int, kMarkerPixels> saved_{};
  int a_ = 0, b_ = 0;
  bool saved_any_ = false;
};

}  // namespace parta::plotter
