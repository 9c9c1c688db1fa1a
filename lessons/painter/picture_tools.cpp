#include "picture_tools.h"

#include "name_dialog.h"
#include "parta/cp866.h"
#include "parta/dos.h"
#include "picture_file.h"

namespace parta::painter {
namespace {

std::string FileName(const std::string& name) { return name + ".gre"; }

// A block whose header reaches past the drawing area would make the put read
// past the buffer; such a file counts as one that cannot be read. So does a
// file that fails or ends early: only the buffer has changed, never the
// drawing on the screen.
bool ReadInto(Editor& editor, const std::string& name) {
  dos::File file;
  if (file.Open(Cp866View::FromBytes(FileName(name)), dos::Access::Read) != 0) return false;
  if (ReadPictureFile(file, editor.picture) != 0) return false;
  if (!FitsDrawingArea(editor.picture)) return false;
  PutPicture(editor.picture);
  editor.unsaved = false;
  return true;
}

bool WriteFrom(Editor& editor, const std::string& name) {
  dos::File file;
  if (file.Create(Cp866View::FromBytes(FileName(name))) != 0) return false;
  TakePicture(editor.picture);
  // A full disk or a failing drive: the drawing stays as it is, still unsaved.
  if (WritePictureFile(file, editor.picture) != 0) return false;
  editor.unsaved = false;
  return true;
}

template <typename Transfer>
void RunFileDialog(Editor& editor, Cp866View verb, Transfer transfer) {
  while (const auto name = AskFileName(verb)) {
    if (transfer(editor, *name)) break;
    ShowOpenError();
  }
  ClearPromptLine();
}

}  // namespace

void RunReadPicture(Editor& editor) { RunFileDialog(editor, " ЧТЕНИЕ"_cp, ReadInto); }

void RunWritePicture(Editor& editor) {
  ClearPromptLine();
  RunFileDialog(editor, " ЗАПИСЬ"_cp, WriteFrom);
}

}  // namespace parta::painter
