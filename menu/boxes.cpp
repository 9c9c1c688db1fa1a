/*
 * Shows a message modally: the cells are saved before the box is drawn and restored after one key.
 */
#include "boxes.h"

#include "parta/crt.h"
#include "parta/keys.h"

namespace parta::menu {

void WaitAnyKey() { ReadWholeKey(); }

void MessageBox(Cp866View text) {
  const SavedCells saved(kHintLineBox);
  DrawBox(kMessageBox);
  crt::GotoXY(4, 2);
  crt::Write(text);
  Alarm();
  WaitAnyKey();
  saved.Restore();
}

}  // namespace parta::menu
