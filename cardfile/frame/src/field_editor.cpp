/*
 * Turns keystrokes into the text of one fixed-width field, and chains such fields into a form over
 * one record. EditRecord copies a field's text out, lets EditField change the copy until a key of
 * the terminating set comes, writes it back and picks the next field from that key. The record is
 * therefore already altered when Esc is returned, and a caller that wants to cancel must restore
 * its own copy. The edited flag is set but not cleared here, so it gathers changes over several
 * fields and can feed AskOnCloseWhileTyped.
 */
#include "field_editor.h"

#include "parta/close_request.h"
#include "parta/crt.h"
#include "screen.h"

namespace parta::cardfile {

namespace {

int BitOf(PressedKey key) { return key.extended ? 256 + key.code : key.code; }

}  // namespace

KeySet::KeySet(std::initializer_list<PressedKey> keys) {
  for (PressedKey k : keys) bits_[BitOf(k) / 64] |= std::uint64_t{1} << (BitOf(k) % 64);
}

bool KeySet::Has(PressedKey key) const { return (bits_[BitOf(key) / 64] >> (BitOf(key) % 64)) & 1; }

namespace {

// The gap 176..223 keeps editing keys from being typed: Home, scan code 71, becomes 199 and falls
// through to the key tests in EditField.
bool IsCharacterCode(int code) {
  return (code >= 32 && code <= 175) || (code >= 224 && code <= 241);
}

PressedKey Raised(PressedKey key) {
  if (key.extended || key.code < 'a' || key.code > 'z') return key;
  return OrdinaryKey(static_cast<std::uint8_t>(key.code - 'a' + 'A'));
}

// The character a key types, as the editor has always read keys: an
// extended key as 128 + its scan code.
int CharacterCode(PressedKey key) { return key.extended ? 128 + key.code : key.code; }

}  // namespace

PressedKey EditField(std::string& text, int width, int x, int y, const KeySet& terminating,
                     bool* edited) {
  const auto w = static_cast<std::size_t>(width);
  if (text.size() > w) text.resize(w);
  // Taken after the cut to width, so shortening an overlong text does not count as an edit.
  const std::string before = text;
  SetColors(kBlack, kWhiteBackground);
  crt::GotoXY(x, y);
  crt::Write(Cp866View::FromBytes(text));
  std::size_t pos = 0;
  // From the cursor to the end of the text, then `blanks` blanks.
  const auto redraw = [&](std::size_t blanks) {
    crt::GotoXY(x + static_cast<int>(pos), y);
    crt::Write(Cp866Text::FromBytes(text.substr(pos)) + Cp866Text(blanks, ' '));
  };
  bool first_key = true;
  for (;;) {
    // Set before the next key is waited for, when a close may be asked.
    if (edited != nullptr && text != before) *edited = true;
    crt::GotoXY(x + static_cast<int>(pos), y);
    const PressedKey key = ReadCode();
    const int code = CharacterCode(key);
    const bool was_first = first_key;
    first_key = false;
    if (terminating.Has(Raised(key))) {
      // The blanks cannot go negative: the text was cut to w at entry and typing keeps it within
      // w.
      pos = text.size();
      crt::GotoXY(x + static_cast<int>(pos), y);
      crt::Write(Cp866Text(w - text.size(), ' '));
      crt::GotoXY(x + static_cast<int>(pos), y);
      return Raised(key);
    }
    if (IsCharacterCode(code)) {
      if (!IsAllowedChar(static_cast<std::uint8_t>(code)) || pos >= w) {
        Beep();
        continue;
      }
      // pos is still 0 at the first key, so this empties the whole text. A refused first character
      // also uses up this chance.
      if (was_first) {
        text.erase(pos);
        crt::GotoXY(x, y);
        crt::Write(Cp866Text(w, ' '));
      }
      // In a full field the last character gives way: width 4, "abcd", pos 1 and "x" give "axbc".
      if (text.size() >= w) text.pop_back();
      text.insert(pos, 1, static_cast<char>(code));
      redraw(0);
      ++pos;
    } else if (key == kKeyHome || key == kKeyCtrlA) {
      pos = 0;
    } else if (key == kKeyEnd || key == kKeyCtrlF) {
      pos = text.size();
    } else if (key == kKeyRight || key == kKeyCtrlD) {
      if (pos < text.size()) ++pos;
    } else if (key == kKeyLeft || key == kKeyCtrlS) {
      if (pos > 0) --pos;
    } else if (key == kKeyDel || key == kKeyCtrlG) {
      if (pos < text.size()) {
        text.erase(pos, 1);
        redraw(1);
      }
    } else if (key == kKeyBackspace) {
      if (pos > 0) {
        --pos;
        text.erase(pos, 1);
        redraw(1);
      }
    } else if (key == kKeyCtrlY) {
      text.erase(pos);
      redraw(w - pos);
    }
  }
}

PressedKey EditRecord(const CardDescription& card, std::span<std::uint8_t> record, int start_field,
                      bool* edited) {
  const KeySet ends = {kKeyCtrlE, kKeyTab, kKeyEnter, kKeyCtrlX, kKeyEsc, kKeyF2, kKeyUp, kKeyDown};
  const int count = static_cast<int>(card.fields.size());
  int field = start_field;
  UseWindow(Area::kRecord);
  for (;;) {
    const CardField& f = card.fields[static_cast<std::size_t>(field)];
    std::string text = FieldText(record, f);
    const PressedKey key = EditField(text, f.width, f.x, f.y, ends, edited);
    SetFieldText(record, f, text);
    if (key == kKeyF2 || key == kKeyEsc) return key;
    if (key == kKeyEnter && field == count - 1) return key;
    // Adding count keeps the step back from going negative: with 5 fields, field 0 goes to 4.
    if (key == kKeyUp || key == kKeyCtrlE)
      field = (field + count - 1) % count;
    else
      field = (field + 1) % count;
  }
}

AskOnCloseWhileTyped::AskOnCloseWhileTyped(const bool& typed) {
  // The handler holds a reference so that it sees later typing; the bool must outlive this object.
  SetCloseHandler([&typed] { return typed ? CloseAction::AskFirst : CloseAction::End; });
}

// Clears the handler instead of restoring an earlier one, so these objects must not be nested.
AskOnCloseWhileTyped::~AskOnCloseWhileTyped() { SetCloseHandler({}); }

}  // namespace parta::cardfile
