/*
 * Replays the parsed commands of one picture as graphics calls inside a headless session, then
 * takes the finished frame and its screen memory as the result. The circuit symbols are built from
 * bars and lines around an anchor point; they first clear the wire beneath them, so a wire can be
 * drawn straight through and the symbol laid over it. Commands share the current colour and the
 * viewport set by the last piece, so their order matters. Their numbers are used unchecked here,
 * because parse_pictures has already verified counts and ranges.
 */
#include "draw.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "parta/graph.h"
#include "parta/session.h"

namespace parta::picgen {
namespace {

constexpr int kPartColor = 3;   // switches, buttons, cells and lamps
constexpr int kPressColor = 2;  // the finger's arrow on a pressed button
constexpr int kDark = 1;        // a lamp that is off

// Heights on the screen are 5/6 of the same length across (as Circle draws).
int tall(double across) { return static_cast<int>(std::lround(across * 5.0 / 6.0)); }

// Sets the fill style and leaves it set, so code that floods afterwards must choose its own style
// first.
void solid_bar(int x1, int y1, int x2, int y2, int color) {
  graph::SetFillStyle(graph::SolidFill, color);
  graph::Bar(x1, y1, x2, y2);
}

// The two contacts are 3 x 3 dots centred 16 pixels apart, at x and x + 16. They are drawn after
// the moving part so that they stay whole on top of it.
void contacts(int x, int y) {
  solid_bar(x - 1, y - 1, x + 1, y + 1, kPartColor);
  solid_bar(x + 15, y - 1, x + 17, y + 1, kPartColor);
}

void draw_switch(int x, int y, bool closed) {
  // Colour 0 wipes the wire between the contacts; otherwise an open switch would still look
  // connected.
  solid_bar(x + 1, y, x + 15, y, 0);
  graph::SetColor(kPartColor);
  if (closed) {
    graph::Line(x, y - 1, x + 16, y - 1);
    graph::Line(x, y, x + 16, y);
  } else {
    // The second line, one pixel to the right, makes the slanted blade two pixels thick.
    graph::Line(x, y, x + 13, y - 8);
    graph::Line(x + 1, y, x + 14, y - 8);
  }
  contacts(x, y);
}

// A button that opens the circuit: its bridge rests on the contacts from
// below and a press pushes it down and away.
void draw_button(int x, int y, bool pressed) {
  solid_bar(x + 1, y, x + 15, y, 0);
  // A press moves the whole bridge down by 5. Released, it lies at y + 2, just under the contacts
  // that end at y + 1; pressed, it lies at y + 7, clear of them.
  const int d = pressed ? 5 : 0;
  graph::SetColor(kPartColor);
  graph::Line(x - 1, y + 2 + d, x + 17, y + 2 + d);
  graph::Line(x + 8, y + 2 + d, x + 8, y - 8 + d);
  graph::Line(x + 4, y - 8 + d, x + 12, y - 8 + d);
  graph::Line(x + 4, y - 9 + d, x + 12, y - 9 + d);
  contacts(x, y);
  if (pressed) {
    graph::SetColor(kPressColor);
    // The arrow's tip at y - 6 stops just above the pressed cap, whose top line is at y - 9 + 5 =
    // y - 4.
    graph::Line(x + 8, y - 14, x + 8, y - 6);
    graph::Line(x + 5, y - 9, x + 8, y - 6);
    graph::Line(x + 11, y - 9, x + 8, y - 6);
  }
}

void draw_battery(int x, int y) {
  // Clears the gap between the long thin plate at x - 2 and the short thick one at x + 2. The last
  // two lines form the plus sign beside the long plate.
  solid_bar(x - 1, y, x + 1, y, 0);
  graph::SetColor(kPartColor);
  graph::Line(x - 2, y - 7, x - 2, y + 7);
  solid_bar(x + 2, y - 4, x + 3, y + 4, kPartColor);
  graph::Line(x - 8, y - 9, x - 4, y - 9);
  graph::Line(x - 6, y - 11, x - 6, y - 7);
}

void draw_lamp(int x, int y, int r, bool on) {
  const int ry = tall(r);
  solid_bar(x - r + 1, y - ry + 1, x + r - 1, y + ry - 1, 0);
  graph::SetColor(on ? kPartColor : kDark);
  graph::Circle(x, y, r);
  if (on) {
    graph::SetFillStyle(graph::SolidFill, kPartColor);
    // The flood stops at the outline because the circle was just drawn in the same colour. It must
    // come before the cross, which it would paint over.
    graph::FloodFill(x, y, kPartColor);
    for (int k = 0; k < 8; ++k) {
      const double a = k * std::numbers::pi / 4;
      const double c = std::cos(a), s = std::sin(a);
      graph::Line(x + static_cast<int>(std::lround((r + 2) * c)), y + tall((r + 2) * s),
                  x + static_cast<int>(std::lround((r + 5) * c)), y + tall((r + 5) * s));
    }
    graph::SetColor(kPressColor);
  }
  // 0.7 is close to the cosine of 45 degrees, so the cross ends near the outline. For r = 10, d is
  // 7 and dy is 6, as 7 * 5/6 = 5.83 rounds up.
  const int d = static_cast<int>(std::lround(r * 0.7)), dy = tall(r * 0.7);
  graph::Line(x - d, y - dy, x + d, y + dy);
  graph::Line(x - d, y + dy, x + d, y - dy);
}

void run_command(const Command& c, int& color) {
  const std::vector<int>& n = c.numbers;
  // The colour is set again for each command because the symbols leave their own colour behind.
  // The color variable keeps the source's choice until the next color command.
  graph::SetColor(color);
  if (c.name == "piece") {
    // The corners are inclusive, hence the - 1: a piece 40 20 80 60 covers 40 to 119 across and 20
    // to 79 down. Later coordinates count from the piece's corner and are clipped to it.
    graph::SetViewPort(n[0], n[1], n[0] + n[2] - 1, n[1] + n[3] - 1, true);
  } else if (c.name == "color") {
    color = n[0];
  } else if (c.name == "line") {
    for (std::size_t i = 2; i + 1 < n.size(); i += 2)
      graph::Line(n[i - 2], n[i - 1], n[i], n[i + 1]);
  } else if (c.name == "rect") {
    graph::Rectangle(n[0], n[1], n[2], n[3]);
  } else if (c.name == "bar") {
    solid_bar(n[0], n[1], n[2], n[3], color);
  } else if (c.name == "circle") {
    graph::Circle(n[0], n[1], n[2]);
  } else if (c.name == "fill") {
    graph::SetFillStyle(graph::SolidFill, color);
    // The third number is the border colour at which the flood stops; the paint is the current
    // colour.
    graph::FloodFill(n[0], n[1], n[2]);
  } else if (c.name == "pixel") {
    graph::PutPixel(n[0], n[1], color);
  } else if (c.name == "text") {
    graph::OutTextXY(n[0], n[1], Cp866View::FromBytes(c.text));
  } else if (c.name == "battery") {
    draw_battery(n[0], n[1]);
  } else if (c.name == "switch") {
    draw_switch(n[0], n[1], c.word == "closed");
  } else if (c.name == "button") {
    draw_button(n[0], n[1], c.word == "pressed");
  } else if (c.name == "lamp") {
    draw_lamp(n[0], n[1], n[2], c.word == "on");
  }
}

}  // namespace

DrawnPicture draw_picture(const PictureSource& picture, const std::filesystem::path& work_dir) {
  auto draw = [&picture] {
    graph::InitGraph(graph::CGA, graph::CGAC1);
    int color = 3;
    for (const Command& c : picture.commands) run_command(c, color);
  };
  const ProgramInfo info{"picgen", "Pictures", draw};
  Session session(Settings::headless(work_dir, ""), std::make_unique<Host>());
  RunResult result = session.run(info);
  DrawnPicture out;
  // The bytes must be taken before the frame is moved out of the result on the next line.
  out.bytes = screen_memory(result.frame);
  out.frame = std::move(result.frame);
  return out;
}

}  // namespace parta::picgen
