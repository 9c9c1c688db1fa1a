// The animation of one move, call by call: every drawing call of it changes a
// single pixel row or column, and the disk is whole again after every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hanoi.h"
#include "parta/session.h"
#include "parta/testing/temp_dir.h"

namespace parta::hanoi {
namespace {

constexpr int kGreen = 1;

// What one drawing call changed in the pegs' area (rows 50 .. 161), and how
// many green pixels the area held afterwards.
struct Change {
  int x1, y1, x2, y2;  // bounding box; x1 > x2 when nothing changed
  int green;
};

// Looks at the screen after every drawing call.
class WatchingHost : public Host {
 public:
  const Session* session = nullptr;
  std::vector<Change> changes;

  void pace(long cost) override {
    (void)cost;
    const Frame& f = session->frame();
    if (!f.graphics || f.version == seen_version_) return;  // a keyboard poll
    seen_version_ = f.version;
    if (last_.size() != f.pixels.size()) last_.assign(f.pixels.size(), 0);
    Change c{f.width, 0, -1, -1, 0};
    for (int y = 50; y <= 161; ++y)
      for (int x = 0; x < f.width; ++x) {
        const auto i = static_cast<std::size_t>(y * f.width + x);
        c.green += f.pixels[i] == kGreen;
        if (f.pixels[i] == last_[i]) continue;
        c.x1 = std::min(c.x1, x), c.x2 = std::max(c.x2, x);
        c.y1 = c.y1 <= c.y2 ? std::min(c.y1, y) : y, c.y2 = std::max(c.y2, y);
      }
    last_ = f.pixels;
    changes.push_back(c);
  }

 private:
  std::uint64_t seen_version_ = 0;
  std::vector<std::uint8_t> last_;
};

std::vector<Change> Watch(const std::string& keys) {
  parta::testing::TempDir dir;
  auto host = std::make_unique<WatchingHost>();
  WatchingHost& watching = *host;
  Session session(Settings::headless(dir.path(), keys), std::move(host));
  watching.session = &session;
  session.run(program());
  return watching.changes;
}

TEST(HanoiAnimation, EachStepMovesTheDiskOnePixelDrawingOneRowOrColumn) {
  // The smallest of nine disks from level 5 of the left peg to the bottom of
  // the middle one: 40 rows up, 110 columns right, 104 rows down.
  const std::string game = "Right Right Enter ";
  const std::vector<Change> before = Watch(game);
  const std::vector<Change> all = Watch(game + "\"1\" \"2\"");
  ASSERT_GT(all.size(), before.size());
  const int green = before.back().green;  // the disk is one of the green ones

  int steps = 0;
  for (std::size_t i = before.size(); i < all.size(); ++i) {
    const Change& c = all[i];
    if (c.x1 > c.x2) continue;  // the counter, above the pegs
    EXPECT_TRUE(c.y1 == c.y2 || c.x1 == c.x2) << "call " << i << " changed (" << c.x1 << ", "
                                              << c.y1 << ") to (" << c.x2 << ", " << c.y2 << ")";
    // Between the two calls of a step the disk lacks its old row (11
    // pixels) or column (8); after the step it is whole.
    EXPECT_TRUE(c.green == green || c.green == green - 11 || c.green == green - 8)
        << "call " << i << ": " << c.green << " green pixels";
    steps += c.green == green && all[i - 1].green < green;
  }
  EXPECT_EQ(steps, 40 + 110 + 104);
  EXPECT_EQ(all.back().green, green);
}

}  // namespace
}  // namespace parta::hanoi
