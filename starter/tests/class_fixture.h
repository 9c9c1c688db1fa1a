// The class the teacher tools' tests work on, and a run of a tool with its
// output caught.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bundled_catalogue.h"
#include "bundled_files.h"
#include "card_csv.h"
#include "card_tools.h"
#include "classroom.h"
#include "first_start.h"
#include "parta/cp866.h"
#include "parta/testing/host_files.h"
#include "parta/testing/temp_dir.h"
#include "pupil_folder.h"
#include "tools.h"

namespace parta::starter {

namespace fs = std::filesystem;
using parta::testing::read_bytes;
using parta::testing::read_file;
using parta::testing::write_bytes;
using parta::testing::write_file;

// A picture file of the painter: its header, then a pattern of all colours.
inline std::vector<std::uint8_t> picture(std::uint8_t seed) {
  // The size agrees with the header below: 275 and 186 are stored low byte first as 0x13 0x01 0xBA
  // 0x00, and the body has 187 (186 + 1) times 69 (276 / 4) bytes.
  std::vector<std::uint8_t> bytes(4 + 187 * 69);
  bytes[0] = 275 & 0xFF, bytes[1] = 275 >> 8, bytes[2] = 186;
  // The product is cut to its low byte: with seed 37, byte 4 is 148 and byte 7 is 259 - 256 = 3.
  // An odd seed makes each value from 0 to 255 turn up; an even one would miss some.
  for (std::size_t i = 4; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * seed);
  return bytes;
}

inline std::string program_file(const std::vector<std::string>& lines) {
  // The line count comes first, so a program of four lines starts with "4" and CR LF; the count
  // itself is not one of the lines.
  std::string bytes = std::to_string(lines.size()) + "\r\n";
  for (const std::string& l : lines) bytes += (to_cp866(l) + "\r\n").bytes();
  return bytes;
}

// A class of three: Petya and "<Аня & Co>" have started and have work;
// Boris has never started.
class ClassTools : public ::testing::Test {
 protected:
  void SetUp() override {
    c.pupils = parse_class_list("Иванов Петя\n<Аня & Co>\nБорис\n", "class.txt");
    c.data_dir = dir.path() / "share";
    c.catalogue = bundled_catalogue();
    c.shipped = bundled_lesson_files();
    // Only the first two get a folder, so the tools also meet a pupil without one. The shipped
    // samples are laid out too and must not be counted as work.
    for (int i = 0; i < 2; ++i) {
      const fs::path pupil = pupil_dir(c.data_dir, c.pupils[static_cast<std::size_t>(i)]);
      lay_out_drive_c(pupil, c.catalogue, c.shipped);
      write_file(pupil / kPupilNameFile, c.pupils[static_cast<std::size_t>(i)].name + "\n");
    }
    write_file(
        drive(0) / "GEOMETRY" / "TRI.PSN",
        program_file({"A = точка (10, 20)", "B = точка (100, 50)", "S = отрезок (A, B)", "стоп"}));
    write_file(drive(0) / "GEOMETRY" / "BAD.PSN",
               program_file({"A = точка (10, 20)", "S = отрезок (A, Q)", "стоп"}));
    write_bytes(drive(0) / "PAINTER" / "SUN.GRE", picture(37));
    fs::create_directories(drive(0) / ".." / "printer");
    write_file(drive(0) / ".." / "printer" / "job-1.txt", "Список <телефонов>\n");
    write_bytes(drive(1) / "PAINTER" / "star.gre", picture(11));
    // Anya's phone list has a record of her own.
    cardfile::tools::CsvOutcome added;
    // The import works on the card files of the current directory, hence the change into PHONES
    // for the call.
    ASSERT_TRUE(cardfile::tools::RunInDirectory(drive(1) / "PHONES", [&] {
      added = cardfile::tools::ImportCsv(*cardfile::tools::FindCard("phones"),
                                         "Код,Фамилия,Имя\r\n777,Тестова,Аня\r\n");
    }));
    ASSERT_EQ(added.added, 1) << (added.refused.empty() ? added.cannot_run : added.refused[0]);
  }

  fs::path home(int pupil) const {
    return pupil_dir(c.data_dir, c.pupils[static_cast<std::size_t>(pupil)]);
  }
  fs::path drive(int pupil) const {
    return pupil_dir(c.data_dir, c.pupils[static_cast<std::size_t>(pupil)]) / "C";
  }
  std::string folder(int pupil) const { return c.pupils[static_cast<std::size_t>(pupil)].folder; }

  // Runs a tool with its output caught.
  template <class Tool>
  int run(Tool tool) {
    // Both streams are closed before run returns, while c.out and c.err still point at them, so a
    // later tool call on this context has to go through run again.
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    c.out = out, c.err = err;
    const int code = tool();
    output = caught(out);
    errors = caught(err);
    return code;
  }
  static std::string caught(std::FILE* f) {
    std::string text;
    // A stream just written to has to be repositioned before it can be read.
    std::rewind(f);
    for (int ch; (ch = std::fgetc(f)) != EOF;) text += static_cast<char>(ch);
    std::fclose(f);
    return text;
  }

  parta::testing::TempDir dir;
  ClassContext c;
  std::string output, errors;
};

}  // namespace parta::starter
