/*
 * Parses the text description of an icon and draws the result in two ways, as pixels of a chosen
 * size and as SVG. parse_icon reads line by line, collects errors and goes on, and resolves colour
 * names at once, so shapes carry their own colour and a name must be defined above its first use.
 * draw_icon asks covers() about many sample points per pixel, while icon_svg writes the same
 * shapes as elements; in both, later shapes lie over earlier ones.
 */
#include "icon_source.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace parta::icongen {
namespace {

// The words are views into the line and stay valid only as long as its text does.
std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    words.push_back(line.substr(start, i - start));
  }
  return words;
}

// A comment starts at a '#' that begins the line's text or stands alone
// before a blank; "#RRGGBB" is a colour.
std::size_t comment_start(std::string_view line) {
  // In "colour red #FF0000 # note" the first '#' is followed by F and stays, the second by a blank
  // and starts the comment.
  const std::size_t first = line.find_first_not_of(" \t");
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '#') continue;
    if (i == first || i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\t' ||
        line[i + 1] == '\r')
      return i;
  }
  return line.size();
}

bool number_of(std::string_view word, double& value) {
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  // The whole word must be used up, so "12px" fails. from_chars accepts "inf" and "nan", which
  // isfinite then rejects.
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

bool colour_of(std::string_view word, std::uint32_t& rgb) {
  // The length is checked first, because from_chars would also take fewer digits.
  if (word.size() != 7 || word[0] != '#') return false;
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data() + 1, end, rgb, 16);
  return ec == std::errc() && ptr == end;
}

// Distance from p to the segment a-b.
double segment_distance(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  // t is the place on the line nearest to p, 0 at a and 1 at b. Equal ends would divide by zero,
  // so they count as the point a.
  double t = len2 == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
  // Beyond the ends the nearest point is the end itself.
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// min_width: the thinnest stroke, one pixel of the size drawn, so that a
// thin line still shows on the smallest icon.
bool covers(const Shape& s, Point p, double min_width) {
  switch (s.kind) {
    case Shape::Kind::Rect: {
      // The two corners may be given in either order.
      const double x1 = std::min(s.points[0].x, s.points[1].x);
      const double x2 = std::max(s.points[0].x, s.points[1].x);
      const double y1 = std::min(s.points[0].y, s.points[1].y);
      const double y2 = std::max(s.points[0].y, s.points[1].y);
      if (p.x < x1 || p.x > x2 || p.y < y1 || p.y > y2) return false;
      // The radius is held to half the shorter side, or the clamps below would get crossed bounds:
      // a 4 by 10 rectangle of size 5 gets radius 2.
      const double r = std::min({s.size, (x2 - x1) / 2, (y2 - y1) / 2});
      // (cx, cy) is the nearest point of the rectangle shrunk by r. For a square from 0 to 10 with
      // r = 2, the point (0.5, 0.5) is nearest to (2, 2), about 2.12 away, and so falls outside
      // the rounded corner. With r = 0 the distance is 0 everywhere inside.
      const double cx = std::clamp(p.x, x1 + r, x2 - r);
      const double cy = std::clamp(p.y, y1 + r, y2 - r);
      return std::hypot(p.x - cx, p.y - cy) <= r;
    }
    case Shape::Kind::Circle:
      return std::hypot(p.x - s.points[0].x, p.y - s.points[0].y) <= s.size;
    case Shape::Kind::Line: {
      const double half = std::max(s.size, min_width) / 2;
      // Distance to each segment makes the ends and joins round by itself.
      for (std::size_t i = 0; i + 1 < s.points.size(); ++i)
        if (segment_distance(p, s.points[i], s.points[i + 1]) <= half) return true;
      // A single point has no segment and is drawn as a dot.
      return s.points.size() == 1 && std::hypot(p.x - s.points[0].x, p.y - s.points[0].y) <= half;
    }
  }
  return false;
}

std::string number_text(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

std::string colour_text(std::uint32_t rgb) {
  // Room for '#', six digits and the closing zero; the mask below keeps it to six.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06x", static_cast<unsigned>(rgb & 0xFFFFFF));
  return buf;
}

}  // namespace

ParseResult parse_icon(std::string_view source) {
  ParseResult result;
  // std::less<> lets find() take a string_view without building a string.
  std::map<std::string, std::uint32_t, std::less<>> colours;
  int line_no = 0;
  while (!source.empty()) {
    ++line_no;
    const std::size_t nl = source.find('\n');
    std::string_view line = source.substr(0, nl);
    source = nl == std::string_view::npos ? std::string_view{} : source.substr(nl + 1);
    line = line.substr(0, comment_start(line));
    const std::vector<std::string_view> w = words_of(line);
    if (w.empty()) continue;
    const auto fail = [&](const std::string& what) {
      result.errors.push_back("line " + std::to_string(line_no) + ": " + what);
    };

    if (w[0] == "colour") {
      std::uint32_t rgb = 0;
      if (w.size() != 3 || !colour_of(w[2], rgb)) {
        fail("expected: colour NAME #RRGGBB");
        continue;
      }
      // A name defined again changes only the shapes below, as earlier ones hold a copy of the
      // value.
      colours[std::string(w[1])] = rgb;
      continue;
    }

    std::vector<double> numbers;
    bool numeric = true;
    // For a shape, word 1 is the colour name and the numbers begin at word 2.
    for (std::size_t i = w[0] == "grid" ? 1 : 2; i < w.size(); ++i) {
      double v = 0;
      numeric = numeric && number_of(w[i], v);
      numbers.push_back(v);
    }
    if (!numeric) {
      fail("not a number in: " + std::string(line));
      continue;
    }
    if (w[0] == "grid") {
      if (numbers.size() != 1 || numbers[0] <= 0)
        fail("expected: grid N (N > 0)");
      else
        result.icon.grid = numbers[0];
      continue;
    }

    Shape shape;
    std::size_t point_words = 0;
    if (w[0] == "rect" && (numbers.size() == 4 || numbers.size() == 5)) {
      shape.kind = Shape::Kind::Rect;
      shape.size = numbers.size() == 5 ? numbers[4] : 0;
      point_words = 4;
    } else if (w[0] == "circle" && numbers.size() == 3) {
      shape.kind = Shape::Kind::Circle;
      shape.size = numbers[2];
      point_words = 2;
    } else if (w[0] == "line" && numbers.size() >= 3 && numbers.size() % 2 == 1) {
      // The count is odd because the width comes before the coordinate pairs: "line ink 2 0 0 10
      // 10" is width 2 through two points, and three numbers make a dot.
      shape.kind = Shape::Kind::Line;
      shape.size = numbers[0];
      numbers.erase(numbers.begin());
      point_words = numbers.size();
    } else if (w[0] == "rect" || w[0] == "circle" || w[0] == "line") {
      fail("wrong count of numbers for " + std::string(w[0]));
      continue;
    } else {
      fail("unknown statement: " + std::string(w[0]));
      continue;
    }
    // w[1] exists here, as each accepted shape has at least three numbers after it.
    const auto colour = colours.find(w[1]);
    if (colour == colours.end()) {
      fail("no colour named " + std::string(w[1]));
      continue;
    }
    if (shape.size < 0) {
      fail("a size cannot be negative");
      continue;
    }
    shape.rgb = colour->second;
    for (std::size_t i = 0; i < point_words; i += 2)
      shape.points.push_back({numbers[i], numbers[i + 1]});
    result.icon.shapes.push_back(std::move(shape));
  }
  // An accepted grid is above 0, so 0 means none was given. This is reported only when nothing
  // else failed, since the grid line itself may be the faulty one.
  if (result.errors.empty() && result.icon.grid == 0) result.errors.push_back("no grid statement");
  return result;
}

std::vector<std::uint32_t> draw_icon(const Icon& icon, int side) {
  // Samples per pixel along each axis: enough for the smallest size's edges.
  constexpr int kSamples = 8;
  // Grid units per pixel: a grid of 32 drawn at side 16 gives 2. It is also the thinnest line that
  // covers() allows.
  const double step = icon.grid / side;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(side) * side, 0);
  for (int py = 0; py < side; ++py) {
    for (int px = 0; px < side; ++px) {
      unsigned r = 0, g = 0, b = 0, covered = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples sit in the middle of their cells, the first one 0.5 / 8 = 0.0625 of a pixel
          // from the edge.
          const Point p{(px + (sx + 0.5) / kSamples) * step, (py + (sy + 0.5) / kSamples) * step};
          const Shape* top = nullptr;
          // No early exit: the last shape that covers the point is the topmost.
          for (const Shape& s : icon.shapes)
            if (covers(s, p, step)) top = &s;
          if (top == nullptr) continue;
          r += (top->rgb >> 16) & 0xFF;
          g += (top->rgb >> 8) & 0xFF;
          b += top->rgb & 0xFF;
          ++covered;
        }
      }
      if (covered == 0) continue;
      // Colours are averaged over the covered samples only, so an edge pixel keeps the full colour
      // of its shape and just its alpha falls. Adding half the divisor rounds to the nearest
      // value.
      const auto average = [&](unsigned sum) { return (sum + covered / 2) / covered; };
      // Half covered, 32 of 64 samples, gives (8160 + 32) / 64 = 128; all 64 give 255.
      const unsigned alpha = (covered * 255 + kSamples * kSamples / 2) / (kSamples * kSamples);
      // Alpha is in the top byte, then red, green and blue, not multiplied by alpha. Pixels
      // without a covered sample stay 0.
      pixels[static_cast<std::size_t>(py) * side + px] =
          alpha << 24 | average(r) << 16 | average(g) << 8 | average(b);
    }
  }
  return pixels;
}

std::string icon_svg(const Icon& icon) {
  std::ostringstream svg;
  // The viewBox spans the grid, so the shapes below keep their source coordinates.
  const std::string g = number_text(icon.grid);
  svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<!-- Generated by tools/icongen from data/icon/parta.icon. -->\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << g << "\" height=\"" << g
      << "\" viewBox=\"0 0 " << g << ' ' << g << "\">\n";
  for (const Shape& s : icon.shapes) {
    const std::string colour = colour_text(s.rgb);
    switch (s.kind) {
      case Shape::Kind::Rect:
        // SVG does not allow a negative width or height, so the corners are put in order here too.
        svg << "  <rect x=\"" << number_text(std::min(s.points[0].x, s.points[1].x)) << "\" y=\""
            << number_text(std::min(s.points[0].y, s.points[1].y)) << "\" width=\""
            << number_text(std::abs(s.points[1].x - s.points[0].x)) << "\" height=\""
            << number_text(std::abs(s.points[1].y - s.points[0].y)) << "\" rx=\""
            << number_text(s.size) << "\" fill=\"" << colour << "\"/>\n";
        break;
      case Shape::Kind::Circle:
        svg << "  <circle cx=\"" << number_text(s.points[0].x) << "\" cy=\""
            << number_text(s.points[0].y) << "\" r=\"" << number_text(s.size) << "\" fill=\""
            << colour << "\"/>\n";
        break;
      case Shape::Kind::Line: {
        // One point is a dot: a stroke from it to itself.
        std::vector<Point> points = s.points;
        if (points.size() == 1) points.push_back(points[0]);
        svg << "  <polyline points=\"";
        for (std::size_t i = 0; i < points.size(); ++i)
          svg << (i == 0 ? "" : " ") << number_text(points[i].x) << ',' << number_text(points[i].y);
        // Round caps and joins match the distance test in covers(). The width is the shape's own,
        // without the one-pixel minimum, because no pixel size is known here.
        svg << "\" fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"" << number_text(s.size)
            << "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
        break;
      }
    }
  }
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace parta::icongen
