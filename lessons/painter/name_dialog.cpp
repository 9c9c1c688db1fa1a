#include "name_dialog.h"

#include <cstdint>
#include <cstring>

#include "layout.h"
#include "parta/cp866.h"
#include "parta/crt.h"
#include "parta/graph.h"
#include "parta/keys.h"

namespace parta::painter {

using namespace parta::keys;
namespace {

constexpr std::size_t kMaxNameLength = 5;
constexpr int kMaxKeys = 6;  // five characters, then Enter
constexpr int kPromptBox = 2;
constexpr int kNameBox = 1;

void WriteOnBox(int x, int y, Cp866View cp866, int box_colour) {
  graph::SetFillStyle(graph::SolidFill, box_colour);
  graph::Bar(x, y, x + kCharWidth * static_cast<int>(cp866.size()) - 1, y + kCharHeight - 1);
  graph::SetColor(0);
  graph::OutTextXY(x, y, cp866);
}

bool IsControl(PressedKey key) { return key.extended || key.code < 32 || key.code == 127; }

// The name must stay a plain file name of the current directory: no path
// separators, no drive colon, no leading dot, none of the characters DOS
// names cannot hold.
bool Refused(const std::string& name, std::uint8_t code) {
  if (code == '.' && name.empty()) return true;
  return code != 0 && std::strchr("\\/:*?\"<>|", code) != nullptr;
}

void Alarm() {
  crt::Sound(200);
  crt::Delay(100);
  crt::NoSound();
}

}  // namespace

void ClearPromptLine() {
  graph::SetFillStyle(graph::SolidFill, 0);
  graph::Bar(kPromptLeft, kPromptTop, kPromptRight, kPromptBottom);
}

std::optional<std::string> AskFileName(Cp866View verb) {
  WriteOnBox(kPromptLeft, kPromptTextY, verb + "  имя файла:"_cp, kPromptBox);
  std::string name;
  for (int keys = 0; keys < kMaxKeys;) {
    const PressedKey key = ReadWholeKey();
    if (IsControl(key)) {
      if (key.Is(kEnter) && !name.empty()) return name;
      return std::nullopt;
    }
    if (Refused(name, key.code)) {
      Alarm();
      continue;
    }
    ++keys;
    if (name.size() == kMaxNameLength) break;  // a sixth character ends the entry
    name += static_cast<char>(key.code);
    WriteOnBox(kNameX, kPromptTextY, " " + Cp866View::FromBytes(name), kNameBox);
  }
  return std::nullopt;
}

void ShowOpenError() {
  ClearPromptLine();
  WriteOnBox(kPromptLeft, kPromptTextY, " ОШИБКА. Н а ж м и т е  ПРОБЕЛ "_cp, kPromptBox);
  ReadWholeKey();
  ClearPromptLine();
}

}  // namespace parta::painter
