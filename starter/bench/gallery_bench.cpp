// The gallery at class scale: a class of PUPILS (default 1000) with eight
// files each (three construction programs, three pictures, the phone list
// with a card of their own, a printed page), drawn once into an empty
// gallery and once more with nothing changed. Prints BENCH lines. Run it
// under taskset to set the cores.
//
// gallery-bench [PUPILS]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "bundled_catalogue.h"
#include "bundled_files.h"
#include "card_csv.h"
#include "card_tools.h"
#include "classroom.h"
#include "first_start.h"
#include "parta/cp866.h"
#include "pupil_folder.h"
#include "tools.h"

namespace fs = std::filesystem;
using namespace parta;
using namespace parta::starter;

namespace {

// The temporary stream closes at the end of the statement, so the file is complete on return.
// Binary mode keeps the bytes as given. The directory must already exist.
void write(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// The pupil number is split over point A and n also goes into point B: pupil 301 with n = 1 gets A
// (19, 21) and B (201, 150).
std::string program(int pupil, int n) {
  // Every pupil's drawings differ: nothing is shared between them.
  const std::string lines[] = {"A = точка (" + std::to_string(10 + n * 7 + pupil / 150) + ", " +
                                   std::to_string(20 + pupil % 150) + ")",
                               "B = точка (" + std::to_string(200 + n) + ", 150)",
                               "K = окружность (A, B)", "S = отрезок (A, B)", "стоп"};
  // The leading count must match the number of entries in lines.
  std::string bytes = "5\r\n";
  for (const std::string& l : lines) bytes += (to_cp866(l) + "\r\n").bytes();
  return bytes;
}

// Four leading bytes hold 275 and 186, low byte first, and 187 * 69 bytes of pattern follow. The
// pattern depends on n alone, in stretches of up to 97 equal bytes.
std::string picture(int pupil, int n) {
  std::string bytes(4 + 187 * 69, '\0');
  bytes[0] = static_cast<char>(275 & 0xFF), bytes[1] = static_cast<char>(275 >> 8);
  bytes[2] = static_cast<char>(186);
  for (std::size_t i = 4; i < bytes.size(); ++i)
    bytes[i] = static_cast<char>((i / 97 + static_cast<std::size_t>(n)) * 37);
  // The pupil number overwrites two pattern bytes, low byte first, so pictures with the same n
  // differ between pupils: pupil 300 puts 44 and 1 there.
  bytes[4 + 187 * 30] = static_cast<char>(pupil),
                  bytes[5 + 187 * 30] = static_cast<char>(pupil >> 8);
  return bytes;
}

// Uses the steady clock, which a change of the system time does not disturb.
double seconds_of(const std::function<void()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int pupils = argc > 1 ? std::atoi(argv[1]) : 1000;
  // The process id keeps runs at the same time in separate directories.
  const fs::path root =
      fs::temp_directory_path() / ("parta-gallery-bench-" + std::to_string(::getpid()));
  ClassContext c;
  std::string list;
  for (int i = 0; i < pupils; ++i) list += "Ученик " + std::to_string(i + 1) + "\n";
  c.pupils = parse_class_list(list, "class.txt");
  c.data_dir = root / "share";
  c.catalogue = bundled_catalogue();
  c.shipped = bundled_lesson_files();
  for (int i = 0; i < pupils; ++i) {
    const Pupil& p = c.pupils[static_cast<std::size_t>(i)];
    const fs::path dir = pupil_dir(c.data_dir, p);
    // Comes before the writes below, since write creates no directories.
    lay_out_drive_c(dir, c.catalogue, c.shipped);
    write(dir / kPupilNameFile, p.name + "\n");
    for (int n = 0; n < 3; ++n) {
      write(dir / "C" / "GEOMETRY" / ("P" + std::to_string(n) + ".PSN"), program(i, n));
      write(dir / "C" / "PAINTER" / ("D" + std::to_string(n) + ".GRE"), picture(i, n));
    }
    fs::create_directories(dir / "printer");
    write(dir / "printer" / "job-1.txt", "Список " + std::to_string(i) + "\n");
    cardfile::tools::RunInDirectory(dir / "C" / "PHONES", [&] {
      cardfile::tools::ImportCsv(
          *cardfile::tools::FindCard("phones"),
          "Код,Фамилия,Имя\r\n" + std::to_string(5000 + i) + ",Своя,Карта\r\n");
    });
  }
  c.out = stdout;
  c.err = stderr;
  const fs::path dest = root / "gallery";
  int code = 0;
  // The order matters: the second call must find the gallery the first one made. Laying out the
  // class is outside both timings.
  const double first = seconds_of([&] { code = make_gallery(c, dest); });
  // Taking the maximum keeps the second result from lowering the first one's code.
  const double again = seconds_of([&] { code = std::max(code, make_gallery(c, dest)); });
  // The count of eight is fixed text and must follow the loop above: three programs, three
  // pictures, one phone list, one page. The goal is only printed; the exit code depends on
  // make_gallery alone.
  std::printf(
      "BENCH gallery_seconds pupils=%d files_each=8 first=%.2f unchanged=%.2f "
      "(goal: 1000 pupils on 4 cores < 5, unchanged < 1)\n",
      pupils, first, again);
  // The gallery lies under root too, so this removes it with the class.
  fs::remove_all(root);
  return code == kToolDone ? 0 : 1;
}
