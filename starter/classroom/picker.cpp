/*
 * Shows the class list as a full-screen text picker and reports the index of the name chosen.
 * pick_pupil converts the names to CP866, one byte a character, and runs the Picker's key loop
 * inside session.run. Each pass of the loop redraws title and list from row, top and typed, then
 * reads one key, which changes only that state or ends the loop. The highlight moves through go_to
 * alone, which keeps it among the visible rows.
 */
#include "picker.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "parta/cp866.h"
#include "parta/crt.h"
#include "parta/key_bar.h"
#include "parta/keys.h"
#include "parta/ui/text_box.h"

namespace parta::starter {
namespace {

using namespace parta::keys;

constexpr ui::Box kTitleBox{21, 1, 60, 4, ui::kWhite, ui::kRed};
constexpr ui::Box kListBox{21, 6, 60, 24, ui::kWhite, ui::kBlue};
constexpr int kRows = kListBox.bottom - kListBox.top - 1;
// 60 - 21 - 3 = 36 of the box's 40 columns: two go to the frame, one to the blank that draw_list
// writes first, and one stays free at the right.
constexpr int kNameRoom = kListBox.right - kListBox.left - 3;
constexpr std::uint8_t kBackgroundChar = 176;  // "░", as behind the menu

// Upper case in CP866, Latin and Cyrillic, for the first-letter search.
std::uint8_t upper(std::uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 32);
  // Lower-case Cyrillic lies in two runs, hence two distances: 0xAF becomes 0x8F and 0xE0 becomes
  // 0x90, the next code.
  if (c >= 0xA0 && c <= 0xAF) return static_cast<std::uint8_t>(c - 0x20);  // а..п
  if (c >= 0xE0 && c <= 0xEF) return static_cast<std::uint8_t>(c - 0x50);  // р..я
  if (c == 0xF1) return 0xF0;                                              // ё
  return c;
}

bool begins_with(const std::string& name, const std::string& prefix) {
  if (prefix.size() > name.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (upper(static_cast<std::uint8_t>(name[i])) != upper(static_cast<std::uint8_t>(prefix[i])))
      return false;
  return true;
}

struct Picker {
  std::vector<std::string> names;  // CP866, as shown
  bool kiosk;
  int row = 0;  // the highlighted pupil
  int top = 0;  // the first pupil shown
  // Letters of the current search in CP866: empty, or the beginning of at least one name, letter
  // case aside.
  std::string typed;

  int count() const { return static_cast<int>(names.size()); }

  void fill_background() {
    std::vector<std::uint8_t> cells;
    for (int i = 0; i < 80 * 25; ++i) {
      cells.push_back(kBackgroundChar);
      cells.push_back(ui::kBlue);
    }
    crt::PutTextBlock(1, 1, 80, 25, cells.data());
  }

  void draw_title() {
    ui::DrawBox(kTitleBox);
    crt::GotoXY(3, 2);
    crt::Write("Выберите своё имя и нажмите Enter"_cp);
    crt::GotoXY(3, 3);
    const Cp866Text hint = typed.empty() ? (kiosk ? "Первые буквы имени - поиск"_cp
                                                  : "Первые буквы - поиск, Esc - выход"_cp)
                                         : "Поиск: "_cp + Cp866View::FromBytes(typed);
    crt::Write(hint + Cp866Text(static_cast<std::size_t>(kNameRoom) - hint.size(), ' '));
  }

  void draw_list() {
    ui::UseBox(kListBox);
    for (int r = 0; r < kRows; ++r) {
      const int i = top + r;
      std::string text = i < count() ? names[static_cast<std::size_t>(i)] : std::string();
      // Pads or cuts to the full width, so each redraw covers what the row showed before.
      text.resize(static_cast<std::size_t>(kNameRoom), ' ');
      if (i == row)
        ui::SetColors(ui::kBlue, ui::kBlack);
      else
        ui::SetColors(kListBox.color, kListBox.background);
      crt::GotoXY(2, r + 2);
      crt::Write(" " + Cp866View::FromBytes(text));
    }
    // Marks on the frame where more names lie above or below.
    ui::UseFullScreen();
    ui::SetColors(kListBox.color, kListBox.background);
    crt::GotoXY(kListBox.right - 2, kListBox.top);
    crt::Write(top > 0 ? "▲"_cp : "═"_cp);
    crt::GotoXY(kListBox.right - 2, kListBox.bottom);
    crt::Write(top + kRows < count() ? "▼"_cp : "═"_cp);
  }

  // Moves the highlight and scrolls just enough to show it: from top 0, row 33 gives top 33 - 17 +
  // 1 = 17, so rows 17 to 33 are seen. Needs at least one name, since std::clamp requires that its
  // low bound does not exceed the high one.
  void go_to(int r) {
    row = std::clamp(r, 0, count() - 1);
    if (row < top) top = row;
    if (row >= top + kRows) top = row - kRows + 1;
  }

  // The first name that begins with the typed letters; a letter that fits
  // none after them starts a new search.
  void search(std::uint8_t c) {
    // With "Ив" typed, "П" tries "ИвП" first and then "П" alone; when neither fits, typed and the
    // highlight stay as they were.
    for (const std::string& attempt : {typed + static_cast<char>(c), std::string(1, c)}) {
      for (int i = 0; i < count(); ++i)
        if (begins_with(names[static_cast<std::size_t>(i)], attempt)) {
          typed = attempt;
          go_to(i);
          return;
        }
    }
    ui::Alarm();
  }

  void back_one_letter() {
    if (typed.empty()) return;
    typed.pop_back();
    // Once the last letter is gone the loop does not run, and the highlight stays where it is.
    for (int i = 0; i < count() && !typed.empty(); ++i)
      if (begins_with(names[static_cast<std::size_t>(i)], typed)) {
        go_to(i);
        return;
      }
  }

  std::optional<std::size_t> run() {
    crt::SetCursorShape(0, 0);
    ui::UseFullScreen();
    ui::SetColors(ui::kBlue, ui::kBlack);
    crt::ClrScr();
    fill_background();
    ui::DrawBox(kListBox);
    key_bar::Show({{"Enter", "Enter"},
                   {"Esc", "Esc"},
                   key_bar::kUp,
                   key_bar::kDown,
                   {"PgUp", "PgUp"},
                   {"PgDn", "PgDn"},
                   {"Backspace", "Backspace"}});
    for (;;) {
      draw_title();
      draw_list();
      const PressedKey key = ReadWholeKey();
      if (key.Is(kEnter)) return static_cast<std::size_t>(row);
      if (key.Is(kEsc)) {
        if (!kiosk) return std::nullopt;
        typed.clear();
        continue;
      }
      if (key.Is(kBackspace)) {
        back_one_letter();
        continue;
      }
      if (!key.extended) {
        // A blank or a control character is ignored and does not end the search.
        if (key.code > ' ') search(key.code);
        continue;
      }
      typed.clear();
      switch (key.code) {
        case kUp:
          go_to(row - 1);
          break;
        case kDown:
          go_to(row + 1);
          break;
        case kPgUp:
          go_to(row - kRows);
          break;
        case kPgDn:
          go_to(row + kRows);
          break;
        case kHome:
          go_to(0);
          break;
        case kEnd:
          go_to(count() - 1);
          break;
        default:
          break;
      }
    }
  }
};

}  // namespace

Pick pick_pupil(Session& session, const std::vector<Pupil>& pupils, bool kiosk, std::size_t start) {
  Picker picker{{}, kiosk, 0, 0, {}};
  for (const Pupil& p : pupils) picker.names.push_back(to_cp866(p.name).bytes());
  // Comes after the names are in, because go_to limits start by their count.
  picker.go_to(static_cast<int>(start));
  Pick pick;
  // chosen gets a value only when the loop returns on Enter; run_classroom looks at exit_code
  // before it.
  const ProgramInfo info{"picker", kPickerTitle, [&] { pick.chosen = picker.run(); }};
  pick.run = session.run(info, StartPlace{'C', "\\"});
  return pick;
}

}  // namespace parta::starter
