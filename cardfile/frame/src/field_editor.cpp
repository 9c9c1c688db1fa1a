#include "field_editor.h"

#include "parta/close_request.h"
#include "parta/crt.h"
#include "screen.h"

namespace parta::cardfile {

CodeSet::CodeSet(std::initializer_list<int> codes) {
  for (int c : codes)
    if (c >= 0 && c < 512) bits_[c / 64] |= std::uint64_t{1} << (c % 64);
}

bool CodeSet::Has(int code) const {
  return code >= 0 && code < 512 && (bits_[code / 64] >> (code % 64)) & 1;
}

namespace {

bool IsCharacterCode(int code) {
  return (code >= 32 && code <= 175) || (code >= 224 && code <= 241);
}

int Raised(int code) { return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code; }

}  // namespace

int EditField(std::string& text, int width, int x, int y, const CodeSet& terminating,
              bool* edited) {
  const auto w = static_cast<std::size_t>(width);
  if (text.size() > w) text.resize(w);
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
    const int code = ReadCode();
    const bool was_first = first_key;
    first_key = false;
    if (terminating.Has(Raised(code))) {
      pos = text.size();
      crt::GotoXY(x + static_cast<int>(pos), y);
      crt::Write(Cp866Text(w - text.size(), ' '));
      crt::GotoXY(x + static_cast<int>(pos), y);
      return Raised(code);
    }
    if (IsCharacterCode(code)) {
      if (!IsAllowedChar(static_cast<std::uint8_t>(code)) || pos >= w) {
        Beep();
        continue;
      }
      if (was_first) {
        text.erase(pos);
        crt::GotoXY(x, y);
        crt::Write(Cp866Text(w, ' '));
      }
      if (text.size() >= w) text.pop_back();
      text.insert(pos, 1, static_cast<char>(code));
      redraw(0);
      ++pos;
    } else if (code == kCodeHome || code == kCodeCtrlA) {
      pos = 0;
    } else if (code == kCodeEnd || code == kCodeCtrlF) {
      pos = text.size();
    } else if (code == kCodeRight || code == kCodeCtrlD) {
      if (pos < text.size()) ++pos;
    } else if (code == kCodeLeft || code == kCodeCtrlS) {
      if (pos > 0) --pos;
    } else if (code == kCodeDel || code == kCodeCtrlG) {
      if (pos < text.size()) {
        text.erase(pos, 1);
        redraw(1);
      }
    } else if (code == kCodeBackspace) {
      if (pos > 0) {
        --pos;
        text.erase(pos, 1);
        redraw(1);
      }
    } else if (code == kCodeCtrlY) {
      text.erase(pos);
      redraw(w - pos);
    }
  }
}

int EditRecord(const CardDescription& card, std::span<std::uint8_t> record, int start_field,
               bool* edited) {
  const CodeSet ends = {kCodeCtrlE, kCodeTab, kCodeEnter, kCodeCtrlX,
                        kCodeEsc,   kCodeF2,  kCodeUp,    kCodeDown};
  const int count = static_cast<int>(card.fields.size());
  int field = start_field;
  UseWindow(Area::kRecord);
  for (;;) {
    const CardField& f = card.fields[static_cast<std::size_t>(field)];
    std::string text = FieldText(record, f);
    const int code = EditField(text, f.width, f.x, f.y, ends, edited);
    SetFieldText(record, f, text);
    if (code == kCodeF2 || code == kCodeEsc) return code;
    if (code == kCodeEnter && field == count - 1) return code;
    if (code == kCodeUp || code == kCodeCtrlE)
      field = (field + count - 1) % count;
    else
      field = (field + 1) % count;
  }
}

AskOnCloseWhileTyped::AskOnCloseWhileTyped(const bool& typed) {
  SetCloseHandler([&typed] { return typed ? CloseAction::AskFirst : CloseAction::End; });
}

AskOnCloseWhileTyped::~AskOnCloseWhileTyped() { SetCloseHandler({}); }

}  // namespace parta::cardfile
