#include "ico_file.h"

#include <gtest/gtest.h>

namespace parta::icongen {
namespace {

unsigned u16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8);
}
std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return u16(b, at) | (static_cast<std::uint32_t>(u16(b, at + 2)) << 16);
}

TEST(IcoFile, EntriesPointAtTheImagesInOrder) {
  const std::vector<IcoImage> images = {{16, {1, 2, 3}}, {256, {4, 5}}};
  const std::vector<std::uint8_t> f = ico_file(images);
  ASSERT_EQ(f.size(), 6u + 2 * 16 + 5);
  EXPECT_EQ(u16(f, 0), 0u);
  EXPECT_EQ(u16(f, 2), 1u);  // an icon, not a cursor
  EXPECT_EQ(u16(f, 4), 2u);
  // The first entry: 16 x 16, 3 bytes right after the directory.
  EXPECT_EQ(f[6], 16);
  EXPECT_EQ(f[7], 16);
  EXPECT_EQ(u16(f, 10), 1u);
  EXPECT_EQ(u16(f, 12), 32u);
  EXPECT_EQ(u32(f, 14), 3u);
  EXPECT_EQ(u32(f, 18), 38u);
  // 256 is written as 0; its 2 bytes follow the first image.
  EXPECT_EQ(f[22], 0);
  EXPECT_EQ(f[23], 0);
  EXPECT_EQ(u32(f, 30), 2u);
  EXPECT_EQ(u32(f, 34), 41u);
  EXPECT_EQ(f[38], 1);
  EXPECT_EQ(f[41], 4);
}

TEST(IcoFile, RefusesSidesItCannotName) {
  for (const int side : {0, 257, -1}) EXPECT_TRUE(ico_file({{side, {1}}}).empty()) << side;
}

}  // namespace
}  // namespace parta::icongen
