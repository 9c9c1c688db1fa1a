// libFuzzer target: any bytes as P1.PIC and P2.PIC. Loading them and putting
// every piece of the lesson on the screen must neither crash nor draw outside
// the piece's rectangle, and each piece must show the file's own pixels (0
// beyond the end of a short file). One more piece of any size and place is
// cut to check that cutting stays inside the picture.
//
// Input: bytes 0-1 give the length of P1.PIC (modulo what follows), bytes
// 2-9 that extra piece (x, y, width, height as signed 16-bit numbers), the
// rest is P1.PIC followed by P2.PIC.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "elements.h"
#include "parta/graph.h"
#include "parta/host.h"
#include "parta/session.h"
#include "pictures.h"

namespace {

namespace fs = std::filesystem;
using namespace parta::logic;

struct Input {
  std::span<const std::uint8_t> p1, p2;
  Piece extra{Source::P1, 0, 0, 1, 1};
};

const Input* g_input = nullptr;

void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "logic_fuzz: %s\n", what);
  std::abort();
}

// Pixel (x, y) of the file's bytes, read by the layout's own formula.
int FilePixel(std::span<const std::uint8_t> bytes, int x, int y) {
  if (x < 0 || x >= 320 || y < 0 || y >= 200) return 0;
  const std::size_t at = static_cast<std::size_t>(y % 2) * 8192 +
                         static_cast<std::size_t>(y / 2) * 80 + static_cast<std::size_t>(x / 4);
  return at < bytes.size() && at < kPictureSize ? bytes[at] >> (6 - 2 * (x % 4)) & 3 : 0;
}

std::span<const std::uint8_t> BytesOf(Source s) {
  return s == Source::P1 ? g_input->p1 : g_input->p2;
}

void ClearScreen() {
  parta::graph::SetFillStyle(parta::graph::SolidFill, 0);
  parta::graph::Bar(0, 0, 319, 199);
}

// The screen holds the piece at (x, y) and nothing else: the whole screen,
// read in one GetImage (rows of 80 bytes), against what it should be.
void CheckPut(const Piece& p, int x, int y) {
  const std::size_t size = parta::graph::ImageSize(0, 0, 319, 199);
  Require(size == 4 + 80 * 200, "an unexpected screen block");
  std::vector<std::uint8_t> screen(size), want(size);
  parta::graph::GetImage(0, 0, 319, 199, screen);
  want[0] = 319 & 0xFF;
  want[1] = 319 >> 8;
  want[2] = 199;
  for (int j = 0; j < p.height; ++j)
    for (int i = 0; i < p.width; ++i) {
      const int sx = x + i, sy = y + j;
      if (sx < 0 || sx >= 320 || sy < 0 || sy >= 200) continue;
      std::uint8_t& b = want[4 + static_cast<std::size_t>(sy * 80 + sx / 4)];
      b = static_cast<std::uint8_t>(b | FilePixel(BytesOf(p.source), p.x + i, p.y + j)
                                            << (6 - 2 * (sx % 4)));
    }
  Require(screen == want, "a piece shows other pixels");
}

void Run() {
  parta::graph::InitGraph(parta::graph::CGA, parta::graph::CGAC1);
  Pictures pictures;
  Require(pictures.p1.Load("P1.PIC") && pictures.p2.Load("P2.PIC"), "a picture did not load");
  for (Source s : {Source::P1, Source::P2})
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x)
        Require(pictures.of(s).Pixel(x, y) == FilePixel(BytesOf(s), x, y), "a pixel reads wrong");

  std::vector<Placement> placements = {
      TableFrame(), {kBlankBand, kBandX, kBandTop}, {kBlankBand, kBandX, kBandBottom}};
  for (int e = 0; e < kElementCount; ++e) {
    placements.push_back(Symbol(e));
    for (int row = 0; row <= LastRow(e); ++row) placements.push_back(Illustration(e, row));
  }
  for (const Placement& p : placements) {
    ClearScreen();
    PutPiece(pictures, p.piece, p.x, p.y);
    CheckPut(p.piece, p.x, p.y);
  }

  const Piece& extra = g_input->extra;
  const std::vector<std::uint8_t> block = CutPiece(pictures.p1, extra);
  const int w = (block[0] | block[1] << 8) + 1, h = (block[2] | block[3] << 8) + 1;
  Require(w >= 1 && w <= 320 && h >= 1 && h <= 200, "a block larger than the picture");
  Require(block.size() == 4 + static_cast<std::size_t>((w + 3) / 4 * h), "a block of a wrong size");
  ClearScreen();
  parta::graph::PutImage(0, 0, block, parta::graph::CopyPut);
  CheckPut({Source::P1, extra.x, extra.y, w, h}, 0, 0);
}

const fs::path& WorkDir() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("logic-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

void WriteFile(const fs::path& file, std::span<const std::uint8_t> bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

int Signed16(const std::uint8_t* p) { return static_cast<std::int16_t>(p[0] | p[1] << 8); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 10) return 0;
  const std::span<const std::uint8_t> files(data + 10, size - 10);
  const std::size_t p1_size = static_cast<std::size_t>(data[0] | data[1] << 8) % (files.size() + 1);
  Input input;
  input.p1 = files.first(p1_size);
  input.p2 = files.subspan(p1_size);
  input.extra = {Source::P1, Signed16(data + 2), Signed16(data + 4), Signed16(data + 6),
                 Signed16(data + 8)};
  const fs::path& dir = WorkDir();
  WriteFile(dir / "P1.PIC", input.p1);
  WriteFile(dir / "P2.PIC", input.p2);
  g_input = &input;
  parta::Session session(parta::Settings::headless(dir, ""), std::make_unique<parta::Host>());
  session.run({"logicfuzz", "logic fuzz", Run});
  g_input = nullptr;
  return 0;
}
