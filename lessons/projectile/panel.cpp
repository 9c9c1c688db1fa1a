/*
 * Draws the panel of three throw parameters and two commands, and changes the parameters. One
 * table drives both: it ties each row to a member of ThrowParameters and its limits, so drawing
 * and stepping cannot disagree. Items are numbered from 1, and no function here checks the number.
 */
#include "panel.h"

#include <cstdint>
#include <cstdio>

#include "parta/cp866.h"
#include "parta/graph.h"
#include "scene.h"

namespace parta::projectile {
namespace {

struct PanelItem {
  const char* label;                     // UTF-8, 20 characters
  std::uint8_t ThrowParameters::*value;  // null for the two commands
  int low, high;
};

const PanelItem kItems[kItemCount] = {
    {" Начальная скорость ", &ThrowParameters::speed, 1, 100},
    {" Угол бросания      ", &ThrowParameters::angle, 5, 85},
    {" Высота бросания    ", &ThrowParameters::height, 0, 50},
    {" Очистка экрана     ", nullptr, 0, 0},
    {" Выход из программы ", nullptr, 0, 0},
};

int ItemY(int item) { return 10 * item - 5; }

}  // namespace

Cp866Text ItemText(const ThrowParameters& p, int item) {
  const PanelItem& it = kItems[item - 1];
  const Cp866Text label = to_cp866(it.label);
  // Five blanks match the width of the formatted number, so a highlight bar is equally long on
  // each row.
  if (it.value == nullptr) return label + "     ";
  char number[8];
  std::snprintf(number, sizeof number, "%4d ", p.*it.value);
  return label + Cp866View::FromBytes(number);
}

void DrawItem(const ThrowParameters& p, int item, bool highlighted) {
  DrawTextOnBar(425, ItemY(item), ItemText(p, item), highlighted ? 0 : 1, highlighted ? 1 : 0);
}

void DrawParameterPanel(const ThrowParameters& p) {
  graph::SetColor(1);
  graph::Rectangle(415, 0, 635, 58);
  for (int item = 1; item <= kItemCount; ++item) DrawItem(p, item, false);
}

void StepParameter(ThrowParameters& p, int item, int step) {
  const PanelItem& it = kItems[item - 1];
  if (it.value == nullptr) return;
  // The sum is an int so that 0 - 1 gives -1 and not 255. Past a limit the value jumps to the
  // other end: height 0 steps down to 50, speed 100 up to 1.
  int v = p.*it.value + step;
  if (v < it.low) v = it.high;
  if (v > it.high) v = it.low;
  p.*it.value = static_cast<std::uint8_t>(v);
}

}  // namespace parta::projectile
