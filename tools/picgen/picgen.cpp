// picgen SOURCE OUTDIR [PREVIEWDIR]: draws the pictures of the source and
// writes each as a screen-memory image OUTDIR/NAME (16384 bytes), and, with
// PREVIEWDIR, as NAME.png there too. Any error in the source is printed with
// its line and fails the build.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "draw.h"
#include "picture_source.h"

namespace {

bool write_file(const std::filesystem::path& name, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: picgen SOURCE OUTDIR [PREVIEWDIR]\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "picgen: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const parta::picgen::ParseResult parsed = parta::picgen::parse_pictures(source);
  for (const std::string& e : parsed.errors) std::fprintf(stderr, "%s: %s\n", argv[1], e.c_str());
  if (!parsed.errors.empty()) return 1;

  const std::filesystem::path out_dir = argv[2];
  std::error_code ec;
  std::filesystem::create_directories(out_dir, ec);
  for (const parta::picgen::PictureSource& picture : parsed.pictures) {
    const parta::picgen::DrawnPicture drawn = parta::picgen::draw_picture(picture, out_dir);
    if (drawn.bytes.size() != parta::kScreenMemorySize ||
        !write_file(out_dir / picture.file, drawn.bytes)) {
      std::fprintf(stderr, "picgen: cannot write %s\n", (out_dir / picture.file).c_str());
      return 1;
    }
    if (argc == 4 && !parta::write_png(std::filesystem::path(argv[3]) / (picture.file + ".png"),
                                       parta::render(drawn.frame, true))) {
      std::fprintf(stderr, "picgen: cannot write the preview of %s\n", picture.file.c_str());
      return 1;
    }
  }
  return 0;
}
