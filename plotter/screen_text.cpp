/*
 * Draws the plotter's texts, each over a bar of its background, and runs the message line at the
 * top of the screen. A message is looked up by its key, the line is cleared, and the text is drawn
 * at the x stored with it. Flashing adds a blocking delay and a second clearing.
 */
#include "screen_text.h"

#include "parta/cp866.h"
#include "parta/crt.h"
#include "parta/graph.h"

namespace parta::plotter {
namespace {

struct MessageText {
  PlotMessage k;
  const char* utf8;
  int x;
};

constexpr MessageText kMessages[] = {
    {PlotMessage::PressEscToPlot, "Для построения графика нажмите ESC", 129},
    {PlotMessage::Wait, "Ж Д И Т Е", 187},
    {PlotMessage::FormulaError, "Ошибка в формуле!", 172},
    {PlotMessage::ParameterError, "Ошибка в параметрах!", 164},
    {PlotMessage::CursorKeys, "Стрелки ВЛЕВО/ВПРАВО -> шаг1. Стрелки+Ctrl -> шаг10", 35},
    {PlotMessage::Print, "П Е Ч А Т Ь", 181},
    {PlotMessage::PrinterNotReady, "Принтер не готов!", 172},
    {PlotMessage::InputCancelled, "Ввод прерван и отменен!", 156},
    {PlotMessage::PlotInterrupted, "Построение прервано!", 164},
};

const MessageText& Message(PlotMessage k) {
  for (const MessageText& m : kMessages)
    if (m.k == k) return m;
  // A key without a row falls back to the first message.
  return kMessages[0];
}

}  // namespace

void DrawText(int x, int y, std::string_view cp866, bool highlighted) {
  graph::SetFillStyle(graph::SolidFill, highlighted ? 1 : 0);
  // One byte is one character 8 pixels wide, so an eight-character text at x = 482 gets a bar from
  // 482 to 546.
  graph::Bar(x, y, x + 8 * static_cast<int>(cp866.size()), y + 7);
  graph::SetColor(highlighted ? 0 : 1);
  graph::OutTextXY(x, y, Cp866View::FromBytes(cp866));
}

void ClearRect(int x1, int y1, int x2, int y2) {
  graph::SetFillStyle(graph::SolidFill, 0);
  graph::Bar(x1, y1, x2, y2);
}

void ShowPlotMessage(PlotMessage k) {
  const MessageText& m = Message(k);
  // Messages start at different x, so the bar of a short one would not cover a longer one before
  // it.
  ClearPlotMessage();
  DrawText(m.x, 0, to_cp866(m.utf8));
}

void ClearPlotMessage() { ClearRect(0, 0, 465, 7); }

void FlashPlotMessage(PlotMessage k) {
  ShowPlotMessage(k);
  crt::Delay(k == PlotMessage::PrinterNotReady ? 500 : 3000);
  ClearPlotMessage();
}

}  // namespace parta::plotter
