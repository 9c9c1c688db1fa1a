#include "start.h"

#include <string>

#include "boxes.h"
#include "parta/cp866.h"
#include "parta/crt.h"
#include "parta/dos.h"
#include "parta/start_request.h"

namespace parta::menu {
namespace {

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
  using namespace start_request;
  auto offset = kOffset;
  dos::PokeByte(kSegment, offset++, static_cast<std::uint8_t>(file_name.size()));
  for (char c : file_name) dos::PokeByte(kSegment, offset++, static_cast<std::uint8_t>(c));
  dos::PokeByte(kSegment, offset, 0);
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
  crt::Write(Cp866View::FromBytes(field_text(entry, catalogue::kTitle)) + "\n\r");
  crt::SetCursorShape(6, 7);
  const std::string_view path = field_text(entry, catalogue::kPath);
  if (dos::ChDir(Cp866View::FromBytes(path)) != 0) {
    crt::Write("Путь не найден\r\n"_cp);
    return;
  }
  dos::SetDisk(drive_of(path));
  write_start_request(field_text(entry, catalogue::kFileName));
  dos::ExitProgram(start_request::kExitStart);
}

void end_menu(MenuState& s) {
  save_if_modified(s);
  clear_for_dos();
  crt::SetCursorShape(6, 7);
  dos::ExitProgram(start_request::kExitEnd);
}

}  // namespace parta::menu
