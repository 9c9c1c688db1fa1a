// Where the 4:3 picture goes in a window of any size.
#pragma once

namespace parta::window {

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Box&) const = default;
};

// The largest 4:3 box centred in a w x h area (bars left and right, or top
// and bottom); empty for an empty area.
Box letterbox(int w, int h);

// The whole-number enlargement of a picture_w x picture_h picture that just
// covers the box: the picture is enlarged that far with sharp pixels, then
// smoothly shrunk into the box, so pixels stay even at any window size.
int sharp_scale(const Box& box, int picture_w, int picture_h);

}  // namespace parta::window
