#include "boxes.h"

#include "parta/crt.h"
#include "parta/keys.h"

namespace parta::menu {

void Alarm() {
  crt::Sound(200);
  crt::Delay(100);
  crt::NoSound();
}

void WaitAnyKey() { ReadWholeKey(); }

void MessageBox(std::string_view cp866) {
  const SavedCells saved(kHintLineBox);
  DrawBox(kMessageBox);
  crt::GotoXY(4, 2);
  crt::Write(cp866);
  Alarm();
  WaitAnyKey();
  saved.Restore();
}

}  // namespace parta::menu
