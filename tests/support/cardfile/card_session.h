// Headless runs of a card-file program in a fresh drive C: key scripts,
// snapshots read back as frames, the sound log, the printed bytes, the
// records on disk, and the engine's checker over the three files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "parta/cardfile/card.h"
#include "parta/cardfile/checker.h"
#include "parta/cp866.h"
#include "parta/frame.h"
#include "parta/program.h"
#include "parta/session.h"
#include "parta/testing/host_files.h"
#include "parta/testing/temp_dir.h"
#include "parta/testing/text_screen.h"

namespace parta::cardfile::testing {

namespace fs = std::filesystem;

// Screen cells by column and row from 1.
inline const Cell& At(const Frame& f, int col, int row) { return f.cell(col - 1, row - 1); }
// n characters from (col, row), UTF-8.
inline std::string TextAt(const Frame& f, int col, int row, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>(At(f, col + i, row).ch);
  return to_utf8(Cp866View::FromBytes(s));
}
// A whole row without its trailing blanks, UTF-8.
inline std::string Row(const Frame& f, int row) {
  std::string s = TextAt(f, 1, row, 80);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
inline std::uint8_t Attr(int text, int background) {
  return static_cast<std::uint8_t>(background << 4 | text);
}

// A key script that types one text per field (UTF-8; an empty text types
// nothing), moving on with Tab, and ends with `end`.
inline std::string Fields(const std::vector<std::string>& texts, const std::string& end = "F2") {
  std::string keys;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!texts[i].empty()) keys += "\"" + texts[i] + "\" ";
    if (i + 1 < texts.size()) keys += "Tab ";
  }
  return keys + end + " ";
}

class CardSession : public ::testing::Test {
 protected:
  CardSession(const ProgramInfo& program, const CardDescription& card)
      : program_(program), card_(card) {
    fs::create_directories(drive_c());
    fs::create_directories(snaps());
  }

  const CardDescription& card() const { return card_; }
  fs::path drive_c() const { return dir_.path() / "C"; }
  fs::path snaps() const { return dir_.path() / "snaps"; }
  fs::path sound_log() const { return dir_.path() / "sound.log"; }
  fs::path printer_file() const { return dir_.path() / "printer.out"; }
  fs::path file(const std::string& dos_name) const { return drive_c() / dos_name; }

  // One run; afterwards the three files must pass the checker.
  RunResult Run(const std::string& keys, const std::function<void(Settings&)>& adjust = {}) {
    Settings s = Settings::headless(drive_c(), keys);
    s.snap_dir = snaps();
    s.sound_log = sound_log();
    s.printer = printer_file().string();
    if (adjust) adjust(s);
    RunResult r;
    {
      Session session(std::move(s), std::make_unique<Host>());
      r = session.run(program_);
    }
    if (check_files_ && fs::exists(file(card_.data_file))) {
      const CheckReport report = Check();
      EXPECT_TRUE(report.ok()) << ::testing::PrintToString(report.problems);
    }
    return r;
  }

#ifdef PARTA_DATA_OUT
  // The sample files the build makes for the program's first start.
  void UseSampleFiles() {
    const fs::path from = fs::path(PARTA_DATA_OUT) / "lessons" / program_.name;
    for (const std::string& name : {card_.data_file, card_.primary.name, card_.secondary.name})
      fs::copy_file(from / name, file(name), fs::copy_options::overwrite_existing);
  }
#endif

  // For runs that must leave damaged files as they found them.
  bool check_files_ = true;

  CheckReport Check() const {
    CheckReport report;
    const ProgramInfo checker{"check", "check", [&] {
                                report = CheckFiles(card_.data_file, card_.record_size,
                                                    {{card_.primary, card_.primary_key},
                                                     {card_.secondary, card_.secondary_key}});
                              }};
    Session session(Settings::headless(drive_c(), ""), std::make_unique<Host>());
    session.run(checker);
    return report;
  }

  // A snapshot taken with snap:NAME.
  Frame Snap(const std::string& name) const {
    return parta::testing::ReadTextSnapshot(snaps(), name);
  }

  // Lines of the sound log ("sound 220", "delay 200", ...).
  std::vector<std::string> SoundLog() const {
    std::ifstream in(sound_log());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  int Count(const std::string& event) const {
    int n = 0;
    for (const std::string& line : SoundLog()) n += line == event;
    return n;
  }
  int Beeps() const { return Count("sound 220"); }

  std::string Printed() const { return parta::testing::read_file(printer_file()); }

  // The live records in slot order, each as its field texts (UTF-8).
  std::vector<std::vector<std::string>> Records() const {
    const std::string bytes = parta::testing::read_file(file(card_.data_file));
    std::vector<std::vector<std::string>> out;
    for (std::size_t at = card_.record_size; at + card_.record_size <= bytes.size();
         at += card_.record_size) {
      const std::span<const std::uint8_t> record(
          reinterpret_cast<const std::uint8_t*>(bytes.data() + at), card_.record_size);
      if (record[0] | record[1] | record[2] | record[3]) continue;
      std::vector<std::string> texts;
      for (const std::string& t : FieldTexts(card_, record))
        texts.push_back(to_utf8(Cp866View::FromBytes(t)));
      out.push_back(texts);
    }
    return out;
  }
  // One field of every live record, in slot order.
  std::vector<std::string> Column(int field) const {
    std::vector<std::string> out;
    for (const auto& r : Records()) out.push_back(r[static_cast<std::size_t>(field)]);
    return out;
  }

 private:
  const ProgramInfo& program_;
  const CardDescription& card_;
  parta::testing::TempDir dir_;
};

}  // namespace parta::cardfile::testing
