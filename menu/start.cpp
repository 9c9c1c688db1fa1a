/*
 * Leaves the menu for DOS: pending edits are saved, the screen is cleared, and the program ends,
 * with or without an entry to start. The save comes first so that its error box still shows over
 * the menu, and the start request is written only after the directory change worked, so a failed
 * start leaves none.
 */
#include "start.h"

#include <string>

#include "boxes.h"
#include "parta/cp866.h"
#include "parta/crt.h"
#include "parta/dos.h"
#include "parta/start_request.h"

namespace parta::menu {
namespace {

void ClearForDos() {
  UseFullScreen();
  SetColors(kWhite, kBlack);
  crt::ClrScr();
}

// The first character names the drive, in either case; 0 is A.
int DriveOf(std::string_view path) {
  const int c = path.empty() ? 0 : static_cast<std::uint8_t>(path.front());
  // 'd' is 100 and 'D' is 68, and both give 3.
  return c > 96 ? c - 97 : c - 65;
}

void WriteStartRequest(std::string_view file_name) {
  using namespace start_request;
  auto offset = kOffset;
  // Length, characters, closing zero: "X.EXE" becomes 5, its five bytes and 0.
  dos::PokeByte(kSegment, offset++, static_cast<std::uint8_t>(file_name.size()));
  for (char c : file_name) dos::PokeByte(kSegment, offset++, static_cast<std::uint8_t>(c));
  dos::PokeByte(kSegment, offset, 0);
}

}  // namespace

void SaveIfModified(MenuState& s) {
  if (!s.modified) return;
  if (s.catalogue.Save())
    s.modified = false;
  else
    MessageBox("Ошибка записи. Файл INDEX.DAT"_cp);
}

void StartEntry(MenuState& s, Record entry) {
  SaveIfModified(s);
  ClearForDos();
  crt::Write(Cp866View::FromBytes(FieldText(entry, catalogue::kTitle)) + "\n\r");
  crt::SetCursorShape(6, 7);
  const std::string_view path = FieldText(entry, catalogue::kPath);
  if (dos::ChDir(Cp866View::FromBytes(path)) != 0) {
    crt::Write("Путь не найден\r\n"_cp);
    return;
  }
  dos::SetDisk(DriveOf(path));
  WriteStartRequest(FieldText(entry, catalogue::kFileName));
  dos::ExitProgram(start_request::kExitStart);
}

void EndMenu(MenuState& s) {
  SaveIfModified(s);
  ClearForDos();
  crt::SetCursorShape(6, 7);
  dos::ExitProgram(start_request::kExitEnd);
}

}  // namespace parta::menu
