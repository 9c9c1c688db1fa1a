/*
 * Paints the card-file screen in two ways. Frames, titles and the record count go out as blocks of
 * character and attribute pairs at absolute positions, leaving the current window alone; labels,
 * bars, field texts and messages go through the cursor, so their window and colours must be set
 * first. Window and colours are shared state that outlives each call, which is why the drawing
 * functions set them again before they write.
 */
#include "screen.h"

#include <algorithm>
#include <vector>

#include "parta/cp866.h"
#include "parta/crt.h"
#include "parta/dos.h"
#include "parta/keys.h"

namespace parta::cardfile {

namespace {

std::uint8_t Attr(int text, int background) {
  // The background goes in the high four bits: white on green is (2 << 4) | 15 = 47.
  return static_cast<std::uint8_t>((background << 4) | text);
}

// One row of cells for PutTextBlock.
void PutRow(int left, int row, Cp866View text, std::uint8_t attr) {
  const std::string_view cp866 = text.bytes();
  std::vector<std::uint8_t> cells;
  for (char c : cp866) {
    cells.push_back(static_cast<std::uint8_t>(c));
    cells.push_back(attr);
  }
  // The right column is inclusive: the 15 characters of a count text placed at column 57 end at
  // column 71.
  const int right = left + static_cast<int>(cp866.size()) - 1;
  crt::PutTextBlock(left, row, right, row, cells.data());
}

// Field positions are inside the record window's interior.
void GotoField(const CardField& f, int column) { crt::GotoXY(f.x + column, f.y); }

}  // namespace

void SetColors(int text, int background) {
  crt::TextColor(text);
  crt::TextBackground(background);
}

void UseWindow(Area area) {
  switch (area) {
    case Area::kScreen:
      crt::Window(1, 1, 80, 25);
      break;
    case Area::kRecord:
      crt::Window(3, 2, 78, 20);
      break;
    case Area::kList:
      crt::Window(3, 2, 77, 23);
      break;
  }
}

void DrawFramedWindow(int left, int top, int right, int bottom, Cp866View title) {
  crt::Window(left, top, right, bottom);
  SetColors(kWhite, kBlue);
  // Clearing has to come before the frame, because the window still covers the border cells and
  // would wipe them.
  crt::ClrScr();
  UseWindow(Area::kScreen);
  // Cell by cell: writing a window's last cell would scroll it.
  const std::uint8_t frame = Attr(kYellow, kBlue);
  const int inside = right - left - 1;
  Cp866Text line;
  for (int i = 0; i < inside; ++i) line += "═"_cp;
  PutRow(left, top, "╔"_cp + line + "╗"_cp, frame);
  PutRow(left, bottom, "╚"_cp + line + "╝"_cp, frame);
  for (int row = top + 1; row < bottom; ++row) {
    PutRow(left, row, "║"_cp, frame);
    PutRow(right, row, "║"_cp, frame);
  }
  const int width = right - left + 1;
  const int length = static_cast<int>(title.size());
  // Centres the title with its two blanks. For a 6-character title in columns 1 to 80 this gives
  // 40 - 4 = 36, so the 8 cells written take columns 36 to 43.
  const int column = width / 2 - (length + 2) / 2;
  PutRow(left + column - 1, top, " " + title + " ", Attr(kWhite, kBlue));
}

void DrawBar(const CardField& f) {
  SetColors(kBlack, kWhiteBackground);
  // The bar has one spare cell on either side of the text: a field at column 18 of width 4 gets
  // columns 17 to 22.
  crt::GotoXY(f.x - 1, f.y);
  crt::Write(Cp866Text(static_cast<std::size_t>(f.width) + 2, ' '));
}

void DrawRecordWindow(const CardDescription& card) {
  DrawFramedWindow(1, 1, 80, 21, "Запись"_cp);
  UseWindow(Area::kRecord);
  for (const CardField& f : card.fields) {
    // Set again for each field, since DrawBar leaves the bar's colours behind.
    SetColors(kWhite, kBlue);
    // The label ends just before the bar's spare cell: 5 characters for a field at column 18 start
    // at 12 and end at 16.
    crt::GotoXY(f.x - static_cast<int>(f.label.size()) - 1, f.y);
    crt::Write(f.label);
    DrawBar(f);
  }
}

void ShowFields(const CardDescription& card, std::span<const std::uint8_t> record) {
  UseWindow(Area::kRecord);
  for (const CardField& f : card.fields) {
    // The blank bar removes the rest of a longer earlier text and also sets the colours the new
    // text is written in.
    DrawBar(f);
    GotoField(f, 0);
    crt::Write(Cp866View::FromBytes(FieldText(record, f)));
  }
}

void BlankFields(const CardDescription& card) {
  UseWindow(Area::kRecord);
  for (const CardField& f : card.fields) DrawBar(f);
}

Cp866Text CountText(std::int32_t count) {
  std::string number = std::to_string(count);
  if (number.size() < 5) number.insert(0, 5 - number.size(), ' ');
  const std::int32_t last = count % 10, last_two = count % 100;
  const char* ending = "сей ";
  // 1 and 21 take the first ending, but 11 does not; 3 and 22 take the second, but 12 to 14 do
  // not. The remaining counts keep the default. The endings are padded to 4 characters, so a
  // shorter one covers a longer one already on the screen.
  if (last == 1 && last_two != 11)
    ending = "сь  ";
  else if (last >= 2 && last <= 4 && (last_two < 12 || last_two > 14))
    ending = "си  ";
  return " " + Cp866Text::FromBytes(number) + " запи"_cp + to_cp866(ending);
}

void ShowCount(std::int32_t count) { PutRow(57, 2, CountText(count), Attr(kWhite, kGreen)); }

PressedKey ReadCode() {
  PressedKey key = ReadWholeKey();
  // The frame's keys are codes 0..255, an extended key 128 + its scan code,
  // so an ordinary key of a code that is no character (176..223, 242..255:
  // box drawing and the like, typed by number) is the extended key of that
  // code: 200 is Up, 188 is F2.
  if (!key.extended && key.code >= 176 && !(key.code >= 224 && key.code <= 241))
    key = PressedKey{true, static_cast<std::uint8_t>(key.code - 128)};
  // Handled here, so Ctrl-C also ends the program from the menu loop and from the wait in
  // ShowMessage.
  if (key == kKeyCtrlC) {
    UseWindow(Area::kScreen);
    SetColors(kLightGrey, kBlack);
    crt::GotoXY(1, 25);
    crt::Write("Program terminated by user");
    crt::ClrEol();
    dos::ExitProgram(0);
  }
  return key;
}

void Beep() {
  crt::Sound(220);
  crt::Delay(200);
  crt::NoSound();
}

void ShowMessage(Cp866View text, bool beep, Area back) {
  UseWindow(Area::kScreen);
  SetColors(kWhite, kRed);
  crt::GotoXY(1, 25);
  const Cp866Text line = " Ошибка: "_cp + text + " ";
  crt::Write(line);
  if (beep) Beep();
  // Puts the cursor on the blank after the message, but no further than column 79.
  crt::GotoXY(std::min(static_cast<int>(line.size()), 79), 25);
  static_cast<void>(ReadCode());  // any key
  SetColors(kWhite, kBlack);
  crt::GotoXY(1, 25);
  // Stops at 79 characters because filling column 80 of row 25 would scroll the screen.
  crt::Write(Cp866Text(79, ' '));
  UseWindow(back);
}

void ShowKeyLegend() {
  UseWindow(Area::kScreen);
  SetColors(kWhite, kGreen);
  for (int row : {23, 24}) {
    crt::GotoXY(1, row);
    crt::ClrEol();
  }
  // Pairs of a key name and what it does.
  struct LegendItem {
    Cp866Text key, text;
  };
  const auto write = [](int row, const std::vector<LegendItem>& parts) {
    crt::GotoXY(1, row);
    for (const LegendItem& p : parts) {
      SetColors(kBlack, kWhiteBackground);
      crt::Write(p.key);
      SetColors(kWhite, kGreen);
      crt::Write(p.text);
    }
  };
  const Cp866Text enter = Cp866Text::FromBytes({'\x11', '\xc4', '\xd9'});
  // The first pair has no key name; its five blanks are the left margin.
  write(23, {{Cp866Text(), Cp866Text("     ")},
             {enter, "-Следующее поле   "_cp},
             {Cp866Text("F2"), "-Добавить запись "_cp},
             {Cp866Text("ESC"), "-Выход   "_cp},
             {Cp866Text("\x19"), "-Вперед"_cp},
             {Cp866Text("\x18"), "-Назад"_cp}});
  write(24, {{Cp866Text(), Cp866Text("     ")},
             {Cp866Text("\x1b"), "-Курсор влево   "_cp},
             {Cp866Text("\x1a"), "-Курсор вправо   "_cp},
             {Cp866Text("^Y"), "-Удалить строку  "_cp},
             {Cp866Text("DEL"), "-Удалить символ"_cp}});
}

}  // namespace parta::cardfile
