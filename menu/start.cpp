#include "start.h"

#include <string>

#include "boxes.h"
#include "parta/cp866.h"
#include "parta/crt.h"
#include "parta/dos.h"

namespace parta::menu {
namespace {

constexpr int kExitStart = 1;
constexpr int kExitEnd = 10;

// The start request: a length byte at 0000:0510, the name from 0000:0511,
// then a zero byte.
constexpr std::uint16_t kRequestSegment = 0x0000;
constexpr std::uint16_t kRequestOffset = 0x0510;

void clear_for_dos() {
  use_full_screen();
  set_colors(kWhite, kBlack);
  crt::ClrScr();
}

// The first character names the drive, in either case; 0 is A.
int drive_of(std::string_view path) {
  const int c = path.empty() ? 0 : static_cast<std::uint8_t>(path.front());
  return c > 96 ? c - 97 : c - 65;
}

void write_start_request(std::string_view file_name) {
  auto offset = kRequestOffset;
  dos::PokeByte(kRequestSegment, offset++, static_cast<std::uint8_t>(file_name.size()));
  for (char c : file_name) dos::PokeByte(kRequestSegment, offset++, static_cast<std::uint8_t>(c));
  dos::PokeByte(kRequestSegment, offset, 0);
}

}  // namespace

void save_if_modified(MenuState& s) {
  if (!s.modified) return;
  if (s.catalogue.save())
    s.modified = false;
  else
    message_box("Ошибка записи. Файл INDEX.DAT"_cp);
}

void start_entry(MenuState& s, Record entry) {
  save_if_modified(s);
  clear_for_dos();
  crt::Write(std::string(field_text(entry, catalogue::kTitle)) + "\n\r");
  crt::SetCursorShape(6, 7);
  const std::string_view path = field_text(entry, catalogue::kPath);
  if (dos::ChDir(path) != 0) {
    crt::Write("Путь не найден\r\n"_cp);
    return;
  }
  dos::SetDisk(drive_of(path));
  write_start_request(field_text(entry, catalogue::kFileName));
  dos::ExitProgram(kExitStart);
}

void end_menu(MenuState& s) {
  save_if_modified(s);
  clear_for_dos();
  crt::SetCursorShape(6, 7);
  dos::ExitProgram(kExitEnd);
}

}  // namespace parta::menu
