/*
 * Edits the three texts of a catalogue entry directly in the record's bytes. EditEntry draws the
 * form and moves between its fields by a table, while EditField handles the keys of one field and
 * reports how its edit ended. There is no separate copy, so Esc closes the form but keeps what was
 * typed.
 */
#include "entry_editor.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "boxes.h"
#include "parta/cp866.h"
#include "parta/crt.h"
#include "parta/keys.h"

namespace parta::menu {
namespace {

using namespace parta::keys;

constexpr int kLabelX = 3;
constexpr int kFieldX = 15;

struct FormField {
  const char* label;  // UTF-8
  catalogue::Field field;
  int y;
};

constexpr std::array<FormField, 3> kForm = {{
    {"Название  : ", catalogue::kTitle, 3},
    {"Путь      : ", catalogue::kPath, 5},
    {"Имя файла : ", catalogue::kFileName, 7},
}};

// Ends the form's loop; the other table values are indexes into kForm.
constexpr int kLeaveForm = -1;
// The field that follows each field for each way its edit ends.
// Columns: Esc, Up, Enter, Down.
constexpr int kNextField[3][4] = {
    {kLeaveForm, 2, 1, 1},
    {kLeaveForm, 0, 2, 2},
    {kLeaveForm, 1, kLeaveForm, 0},
};

std::size_t TextLength(std::span<const std::uint8_t> field, int limit) {
  return ::strnlen(reinterpret_cast<const char*>(field.data()), static_cast<std::size_t>(limit));
}

// Here p must not exceed the text length, or the unsigned subtraction would wrap to a huge size.
std::string_view TextFrom(std::span<const std::uint8_t> field, int limit, std::size_t p) {
  return {reinterpret_cast<const char*>(field.data()) + p, TextLength(field, limit) - p};
}

// The characters from p move one place right; the one at the limit is lost.
void InsertAt(std::span<std::uint8_t> field, int limit, std::size_t p, std::uint8_t c) {
  const auto n = static_cast<std::size_t>(limit);
  // With limit 13 and p = 3, the 9 bytes at 3 to 11 move to 4 to 12. The terminator at 13 stays
  // untouched; p must be below the limit.
  std::memmove(field.data() + p + 1, field.data() + p, n - 1 - p);
  field[p] = c;
}

// The rest of the field moves left; its last byte becomes zero.
void RemoveAt(std::span<std::uint8_t> field, std::size_t p) {
  // In a 14-byte field with p = 3, the bytes 4 to 13 move to 3 to 12 and byte 13 is cleared.
  std::memmove(field.data() + p, field.data() + p + 1, field.size() - 1 - p);
  field[field.size() - 1] = 0;
}

// The form's texts are the catalogue's CP866 bytes.
void WriteAt(int x, int y, std::string_view cp866) {
  crt::GotoXY(x, y);
  crt::Write(Cp866View::FromBytes(cp866));
}

// Leaves the cursor behind the text and gives it back the shape that DrawMenuScreen sets.
FieldEnd Finish(std::span<const std::uint8_t> field, int limit, int x, int y, FieldEnd end) {
  crt::GotoXY(x + static_cast<int>(TextLength(field, limit)), y);
  crt::SetCursorShape(0, 0);
  return end;
}

}  // namespace

FieldEnd EditField(std::span<std::uint8_t> field, int limit, int x, int y, bool& modified) {
  crt::SetCursorShape(6, 7);
  modified = true;
  // A field read from a foreign file may lack its terminator.
  field[static_cast<std::size_t>(limit)] = 0;
  WriteAt(x, y, TextFrom(field, limit, 0));
  // The insert position stays between 0 and the text length, so typing never leaves a gap of zero
  // bytes in the text.
  std::size_t p = 0;
  const auto n = static_cast<std::size_t>(limit);
  for (;;) {
    crt::GotoXY(x + static_cast<int>(p), y);
    const PressedKey pressed = ReadWholeKey();
    const std::size_t length = TextLength(field, limit);
    if (!pressed.extended) {
      const std::uint8_t key = pressed.code;
      // Control codes and 255 are not accepted as text. With the cursor at the limit, a printable
      // key falls through to the alarm; in the middle of a full field it is inserted and the last
      // character drops out.
      if (key >= 32 && key <= 254 && p < n) {
        InsertAt(field, limit, p, key);
        WriteAt(x + static_cast<int>(p), y, TextFrom(field, limit, p));
        ++p;
      } else if (key == kBackspace && p > 0) {
        --p;
        RemoveAt(field, p);
        // The added space wipes the old last character, which is still on the screen after the
        // text has moved left.
        WriteAt(x + static_cast<int>(p), y, std::string(TextFrom(field, limit, p)) + ' ');
      } else if (key == kEnter) {
        return Finish(field, limit, x, y, FieldEnd::Enter);
      } else if (key == kEsc) {
        return Finish(field, limit, x, y, FieldEnd::Esc);
      } else {
        Alarm();
      }
      // Plain keys end here, because the codes below are scan codes and equal those of ordinary
      // letters.
      continue;
    }
    switch (pressed.code) {
      case kLeft:
        if (p > 0) --p;
        break;
      case kRight:
        if (p < length) ++p;
        break;
      case kHome:
        p = 0;
        break;
      case kEnd:
        p = length;
        break;
      case kDel:
        if (p < length) {
          RemoveAt(field, p);
          WriteAt(x + static_cast<int>(p), y, std::string(TextFrom(field, limit, p)) + ' ');
        }
        break;
      case kUp:
        return Finish(field, limit, x, y, FieldEnd::Up);
      case kDown:
        return Finish(field, limit, x, y, FieldEnd::Down);
      default:
        break;
    }
  }
}

void EditEntry(Record record, bool& modified) {
  const SavedCells saved(kEditorBox);
  DrawBox(kEditorBox);
  for (const FormField& f : kForm) WriteAt(kLabelX, f.y, to_cp866(f.label).bytes());
  SetColors(kWhite, kBlack);
  // Blanks each field to its full limit in the field colours, so that its whole width shows even
  // where the text is shorter.
  for (const FormField& f : kForm) WriteAt(kFieldX, f.y, std::string(f.field.limit, ' '));
  for (const FormField& f : kForm) WriteAt(kFieldX, f.y, FieldText(record, f.field));
  int current = 0;
  while (current != kLeaveForm) {
    const FormField& f = kForm[static_cast<std::size_t>(current)];
    // The limit is one less than the field size, which leaves room for the terminator that
    // EditField writes there.
    const FieldEnd end = EditField(FieldBytes(record, f.field), static_cast<int>(f.field.limit),
                                   kFieldX, f.y, modified);
    current = kNextField[current][static_cast<int>(end)];
  }
  saved.Restore();
}

}  // namespace parta::menu
