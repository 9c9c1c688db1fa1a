// Enlarges the 640 x 400 picture into the letterbox with sharp edges: a box
// pixel takes the picture pixel it lies on, or the area-weighted mix of the
// two it straddles, so pixels stay even at any size without blurring.
#pragma once

#include <cstdint>
#include <vector>

#include "letterbox.h"
#include "parta/frame.h"

namespace parta::window {

// One box pixel along an axis: weight / 256 of picture pixel first, the rest
// of first + 1 (weight 256: first alone).
struct Tap {
  int first = 0;
  int weight = 256;
  bool operator==(const Tap&) const = default;
};

// The taps of an axis of source pixels shown in dest pixels. Shrinking takes
// the nearest pixel.
std::vector<Tap> axis_taps(int source, int dest);

class Scaler {
 public:
  // The picture size and the box size; out holds box_w x box_h pixels.
  void resize(int picture_w, int picture_h, int box_w, int box_h);
  int box_w() const { return static_cast<int>(cols_.size()); }
  int box_h() const { return static_cast<int>(rows_.size()); }

  // Scales the part of the picture inside region (picture pixels) into out
  // (0x00RRGGBB, box_w a row) and returns the part of the box it changed.
  Box paint(const Picture& picture, const Box& region, std::vector<std::uint32_t>& out);

 private:
  std::vector<Tap> cols_, rows_;
  int picture_w_ = 0, picture_h_ = 0;
  std::vector<std::uint32_t> across_;  // each picture row scaled across: picture_h x box_w
};

}  // namespace parta::window
