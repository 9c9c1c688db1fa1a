// Graphics screen of the CGA class: the operations the lesson programs draw with.
// Coordinates are pixels, (0, 0) top left; everything outside the screen or the
// clipping viewport is dropped silently.
#pragma once

#include <cstdint>
#include <span>

#include "parta/cp866.h"

namespace parta::graph {

constexpr int CGA = 1;

// Mode numbers of InitGraph with driver CGA.
constexpr int CGAC0 = 0;  // 320 x 200: black, light green, light red, yellow
constexpr int CGAC1 = 1;  // 320 x 200: black, light cyan, light magenta, white
constexpr int CGAC2 = 2;  // 320 x 200: black, green, red, brown
constexpr int CGAHi = 4;  // 640 x 200: black, white

// GraphResult codes.
constexpr int grOk = 0;
constexpr int grNotDetected = -2;
constexpr int grInvalidMode = -10;
constexpr int grError = -11;

constexpr int SolidFill = 1;
constexpr int SolidLn = 0;
constexpr int NormWidth = 1;
constexpr int DefaultFont = 0;
constexpr int HorizDir = 0;
constexpr int LeftText = 0;
constexpr int TopText = 2;

constexpr int CopyPut = 0;
constexpr int XORPut = 1;

void InitGraph(int driver, int mode);
int GraphResult();  // the last error code, reset to grOk by the call
Cp866Text GraphErrorMsg(int code);
void CloseGraph();
void RestoreCrtMode();

int GetMaxX();
int GetMaxY();
int GetMaxColor();

// Colours above the mode's largest index draw as the largest index.
void SetColor(int color);
int GetColor();
void SetFillStyle(int pattern, int color);
void SetLineStyle(int style, unsigned pattern, int thickness);
void SetTextStyle(int font, int direction, int size);
void SetTextJustify(int horiz, int vert);

// Later coordinates count from (x1, y1); with clip on, drawing outside is dropped.
void SetViewPort(int x1, int y1, int x2, int y2, bool clip);

void Line(int x1, int y1, int x2, int y2);  // both ends drawn
void MoveTo(int x, int y);
void LineTo(int x, int y);
int GetX();
int GetY();
void Rectangle(int x1, int y1, int x2, int y2);
void Circle(int x, int y, int radius);     // corrected for the mode's pixel shape
void Bar(int x1, int y1, int x2, int y2);  // filled, corners included, no outline
void FloodFill(int x, int y, int border);
void PutPixel(int x, int y, int color);
int GetPixel(int x, int y);
void OutTextXY(int x, int y, Cp866View text);  // 8 x 8 font, only set pixels drawn

// Image buffer: uint16 width-1, uint16 height-1 (little-endian), then the rows
// top to bottom, most significant bit first, 2 bits a pixel (1 in mode 4),
// each row padded to a whole byte.
unsigned ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, void* buffer);
void PutImage(int x, int y, const void* buffer, int mode);
// The same with the buffer's size known: a buffer smaller than ImageSize, or
// than the block its header describes, sets grError and nothing is read or
// drawn.
void GetImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer);
void PutImage(int x, int y, std::span<const std::uint8_t> block, int mode);

}  // namespace parta::graph
