#include "picture_tools.h"

#include "name_dialog.h"
#include "parta/cp866.h"
#include "parta/dos.h"
#include "picture_file.h"

namespace parta::painter {
namespace {

std::string file_name(const std::string& name) { return name + ".gre"; }

// A block whose header reaches past the drawing area would make the put read
// past the buffer; such a file counts as one that cannot be read.
bool read_into(Editor& editor, const std::string& name) {
  dos::File file;
  if (file.Open(Cp866View::FromBytes(file_name(name)), dos::Access::Read) != 0) return false;
  read_picture_file(file, editor.picture);
  if (!fits_drawing_area(editor.picture)) return false;
  put_picture(editor.picture);
  editor.unsaved = false;
  return true;
}

bool write_from(Editor& editor, const std::string& name) {
  dos::File file;
  if (file.Create(Cp866View::FromBytes(file_name(name))) != 0) return false;
  take_picture(editor.picture);
  write_picture_file(file, editor.picture);
  editor.unsaved = false;
  return true;
}

template <typename Transfer>
void run_file_dialog(Editor& editor, Cp866View verb, Transfer transfer) {
  while (const auto name = ask_file_name(verb)) {
    if (transfer(editor, *name)) break;
    show_open_error();
  }
  clear_prompt_line();
}

}  // namespace

void run_read_picture(Editor& editor) { run_file_dialog(editor, " ЧТЕНИЕ"_cp, read_into); }

void run_write_picture(Editor& editor) {
  clear_prompt_line();
  run_file_dialog(editor, " ЗАПИСЬ"_cp, write_from);
}

}  // namespace parta::painter
