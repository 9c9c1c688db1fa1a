#include "file_commands.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parta/cp866.h"
#include "parta/crt.h"
#include "parta/dos.h"
#include "parta/geometry/program_file.h"
#include "parta/keys.h"
#include "parta/printer.h"
#include "text_screen.h"

namespace parta::geometry {
namespace {

constexpr int kPromptRow = 22;
constexpr std::size_t kMaxNameLength = 6;

bool IsLatin(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// Echoes a typed character while row 22 has room: a long name must not wrap
// onto the rows below or scroll the menu away.
void Echo(char c) {
  if (crt::WhereY() == kPromptRow && crt::WhereX() <= 40) crt::WriteChar(c);
}

// The file name typed after the prompt, without its extension; nothing on Esc
// or when no letter was typed.
std::optional<Cp866Text> AskName(Cp866View prompt) {
  crt::TextBackground(kBlack);
  crt::SetCursorShape(6, 7);
  ClearRow(kPromptRow);
  WriteAt(1, kPromptRow, prompt);
  crt::Write(" ");
  Cp866Text name;
  PressedKey key;
  // The name starts with a letter; anything else before it is passed over.
  for (;;) {
    key = ReadWholeKey();
    if (key.Is(keys::kEnter) || key.Is(keys::kEsc)) break;
    if (!key.extended && IsLatin(key.code)) {
      name += static_cast<char>(key.code);
      Echo(static_cast<char>(key.code));
      break;
    }
  }
  if (!name.empty()) {
    for (;;) {
      key = ReadWholeKey();
      if (key.Is(keys::kEnter) || key.Is(keys::kEsc)) break;
      if (!key.extended && (IsLatin(key.code) || IsDigit(key.code))) {
        name += static_cast<char>(key.code);
        Echo(static_cast<char>(key.code));
      }
    }
  }
  if (name.size() > kMaxNameLength) name.bytes().resize(kMaxNameLength);
  crt::SetCursorShape(0, 0);
  if (!key.Is(keys::kEnter) || name.empty()) return std::nullopt;
  return name;
}

void ShowExchangeError() {
  ClearRow(kPromptRow);
  WriteAt(1, kPromptRow, "      ОШИБКА ОБМЕНА - НАЖМИТЕ ВВОД"_cp);
  crt::GotoXY(2, kPromptRow);
  ReadWholeKey();
}

void EndExchange() {
  SetColours(kGreen, kBlack);
  ClearRow(kPromptRow);
}

// Reads the file's lines to append to a program of `existing` lines; false
// when the file cannot be opened or read.
bool ReadProgramFile(Cp866View file_name, std::size_t existing, std::vector<std::string>& lines) {
  dos::File file;
  if (file.Open(file_name, dos::Access::Read) != 0) return false;
  ProgramFileReader reader(existing);
  std::array<char, 4096> buffer;
  while (!reader.done()) {
    std::size_t got = 0;
    if (file.Read(buffer.data(), buffer.size(), got) != 0) return false;
    if (got == 0) break;
    reader.Feed(std::string_view(buffer.data(), got));
  }
  if (file.Close() != 0) return false;
  lines = reader.Finish();
  return true;
}

// A file created over an old one takes its place only at a close after
// writes that all succeeded (the platform writes it beside the old one), so
// a save that fails on the way, a full disk say, leaves the old file as it was.
bool WriteProgramFile(Cp866View file_name, const std::vector<std::string>& lines) {
  dos::File file;
  if (file.Create(file_name) != 0) return false;
  const std::string bytes = FormatProgramFile(lines);
  const bool written = file.Write(bytes.data(), bytes.size()) == 0;
  return file.Close() == 0 && written;
}

// The listing: a heading, then each line after its index.
std::vector<Cp866Text> ListingLines(const Workbench& bench) {
  std::vector<Cp866Text> out{"***** PROGRAM " + bench.name};
  for (std::size_t i = 0; i < bench.lines.size(); ++i) {
    std::string index = std::to_string(i);
    index.insert(0, index.size() < 3 ? 3 - index.size() : 0, ' ');
    out.push_back(Cp866Text::FromBytes(index + " " + bench.lines[i]));
  }
  return out;
}

}  // namespace

void LoadProgram(Workbench& bench) {
  for (;;) {
    const std::optional<Cp866Text> name = AskName(" ЗАГРУЗКА   файл: "_cp);
    if (!name) break;
    bench.name = *name + ".PSN";
    std::vector<std::string> lines;
    if (!ReadProgramFile(bench.name, bench.lines.size(), lines)) {
      ShowExchangeError();
      continue;
    }
    // Lines typed before the load stay unsaved, those of the file are not.
    const bool was_saved = bench.lines == bench.saved_lines;
    bench.lines.insert(bench.lines.end(), lines.begin(), lines.end());
    if (was_saved) bench.saved_lines = bench.lines;
    break;
  }
  EndExchange();
}

void SaveProgram(Workbench& bench) {
  for (;;) {
    const std::optional<Cp866Text> name = AskName("СОХРАНЕНИЕ  файл: "_cp);
    if (!name) break;
    bench.name = *name + ".PSN";
    if (!WriteProgramFile(bench.name, bench.lines)) {
      ShowExchangeError();
      continue;
    }
    bench.saved_lines = bench.lines;
    break;
  }
  EndExchange();
}

void PrintProgram(const Workbench& bench) {
  bool failed = false;
  for (const Cp866Text& line : ListingLines(bench)) {
    if (lpt::WriteLn(line) != 0) {
      failed = true;
      break;
    }
  }
  lpt::EndJob();
  if (!failed) return;
  SetColours(kBlue, kRed);
  ClearRow(kPromptRow);
  WriteAt(1, kPromptRow, "  ПРИНТЕР НЕ ГОТОВ. НАЖМИТЕ ВВОД"_cp);
  SetColours(kGreen, kBlack);
  ReadWholeKey();
  ClearRow(kPromptRow);
}

void ClearProgram(Workbench& bench) {
  SetColours(kGreen, kBlack);
  ClearRow(kPromptRow);
  WriteAt(1, kPromptRow, "       ДЛЯ СТИРАНИЯ НАЖМИТЕ ВВОД "_cp);
  crt::GotoXY(3, kPromptRow);
  if (ReadWholeKey().Is(keys::kEnter)) bench.lines.clear();
  ClearRow(kPromptRow);
}

}  // namespace parta::geometry
