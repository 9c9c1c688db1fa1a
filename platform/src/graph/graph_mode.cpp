// Starting and leaving graphics, the result code and the drawing settings.
#include <string>

#include "graph/graph_canvas.h"
#include "parta/graph.h"

namespace parta::graph {

using graph_impl::find_mode;
using graph_impl::graphics_machine;
using graph_impl::mode_of;
using graph_impl::ModeInfo;

namespace {

void reset_settings(GraphicsState& g, const ModeInfo& mode) {
  g.color = mode.max_color();
  g.fill_pattern = SolidFill;
  g.fill_color = mode.max_color();
  g.vp_x1 = g.vp_y1 = 0;
  g.vp_x2 = mode.width - 1;
  g.vp_y2 = mode.height - 1;
  g.vp_clip = true;
  g.cp_x = g.cp_y = 0;
  g.text_h = LeftText;
  g.text_v = TopText;
  g.text_size = 1;
}

}  // namespace

void InitGraph(int driver, int mode) {
  Machine& m = current_machine();
  const ModeInfo* info = find_mode(mode);
  if (driver != CGA || info == nullptr) {
    m.gfx.result = driver != CGA ? grNotDetected : grInvalidMode;
    return;
  }
  Frame& f = m.frame;
  f.graphics = true;
  f.graph_mode = mode;
  f.width = info->width;
  f.height = info->height;
  f.pixels.assign(static_cast<std::size_t>(f.width * f.height), 0);
  reset_settings(m.gfx, *info);
  m.gfx.result = grOk;
  graph_impl::drawn(m, pace::Kind::ModeSwitch, f.width * f.height);
}

int GraphResult() {
  Machine& m = current_machine();
  int code = m.gfx.result;
  m.gfx.result = grOk;
  return code;
}

Cp866Text GraphErrorMsg(int code) {
  switch (code) {
    case grOk:
      return Cp866Text("No error");
    case grNotDetected:
      return Cp866Text("No CGA-compatible display");
    case grInvalidMode:
      return Cp866Text("The CGA driver has no such mode");
    case grError:
      return Cp866Text("Graphics call failed");
    default:
      return Cp866Text::FromBytes("Graphics error " + std::to_string(code));
  }
}

// Back to the text mode the program had before InitGraph (40 or 80 columns).
void CloseGraph() { enter_text_mode(current_machine(), current_machine().frame.text_cols); }
void RestoreCrtMode() { enter_text_mode(current_machine(), current_machine().frame.text_cols); }

int GetMaxX() { return mode_of(current_machine().frame).width - 1; }
int GetMaxY() { return mode_of(current_machine().frame).height - 1; }
int GetMaxColor() { return mode_of(current_machine().frame).max_color(); }

void SetColor(int color) { current_machine().gfx.color = color; }
int GetColor() { return current_machine().gfx.color; }

// Empty and solid fills only; any other pattern fills solid and sets grError.
void SetFillStyle(int pattern, int color) {
  GraphicsState& g = current_machine().gfx;
  if (pattern != graph_impl::kEmptyFill && pattern != SolidFill) {
    g.result = grError;
    pattern = SolidFill;
  }
  g.fill_pattern = pattern;
  g.fill_color = color;
}

// Lines are always solid and one pixel wide: a solid style (or a user
// pattern with every bit set) of normal width is taken, any other sets
// grError and lines stay as they are.
void SetLineStyle(int style, unsigned pattern, int thickness) {
  const bool solid = style == SolidLn || (style == graph_impl::kUserBitLn && pattern == 0xFFFF);
  if (!solid || thickness != NormWidth) current_machine().gfx.result = grError;
}

// The 8 x 8 font only, horizontal; size n draws each font pixel as n x n.
void SetTextStyle(int font, int direction, int size) {
  GraphicsState& g = current_machine().gfx;
  if (font != DefaultFont || direction != HorizDir) g.result = grError;
  g.text_size = size < 1 ? 1 : size;
}

void SetTextJustify(int horiz, int vert) {
  GraphicsState& g = current_machine().gfx;
  bool known_h =
      horiz == LeftText || horiz == graph_impl::kCenterText || horiz == graph_impl::kRightText;
  bool known_v =
      vert == graph_impl::kBottomText || vert == graph_impl::kCenterText || vert == TopText;
  if (!known_h || !known_v) {
    g.result = grError;
    return;
  }
  g.text_h = horiz;
  g.text_v = vert;
}

void SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  Machine* m = graphics_machine();
  if (!m) return;
  GraphicsState& g = m->gfx;
  if (x1 < 0 || y1 < 0 || x1 > x2 || y1 > y2 || x2 >= m->frame.width || y2 >= m->frame.height) {
    g.result = grError;
    return;
  }
  g.vp_x1 = x1;
  g.vp_y1 = y1;
  g.vp_x2 = x2;
  g.vp_y2 = y2;
  g.vp_clip = clip;
  g.cp_x = g.cp_y = 0;
}

}  // namespace parta::graph
