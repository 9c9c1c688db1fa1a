// Text screen, keyboard, speaker, clock and random numbers. Texts are CP866.
// Positions count from 1 inside the current window.
#pragma once

#include <cstddef>
#include <cstdint>

#include "parta/cp866.h"

namespace parta::crt {

constexpr int BW40 = 0;
constexpr int C40 = 1;
constexpr int BW80 = 2;
constexpr int C80 = 3;
constexpr int Blink = 128;

void TextMode(int mode);  // also leaves graphics; window = full screen
void Window(int left, int top, int right, int bottom);
void ClrScr();
void ClrEol();
void GotoXY(int x, int y);
int WhereX();
int WhereY();
void TextColor(int color);       // 0-15, +128 blinks
void TextBackground(int color);  // 0-7
std::uint8_t TextAttr();
void SetTextAttr(std::uint8_t attr);
void LowVideo();
void NormVideo();

// At the cursor in the current colours. A width pads with blanks on the left;
// code 8 moves left without erasing; CR and LF move the cursor; writing past
// the window's last cell scrolls the window up.
void Write(Cp866View text, int width = 0);
void WriteChar(char c);
void WriteLn(Cp866View text = {});

// Absolute screen rectangles (columns and rows from 1), 2 bytes a cell:
// character, then attribute.
std::size_t TextBlockSize(int left, int top, int right, int bottom);
void GetTextBlock(int left, int top, int right, int bottom, void* buffer);
void PutTextBlock(int left, int top, int right, int bottom, const void* buffer);

void SetCursorShape(int start_line, int end_line);

// Ordinary key: its CP866 code. Extended key: 0, then the scan code on the next call.
std::uint8_t ReadKey();
bool KeyPressed();  // a key is waiting; it stays waiting

void Sound(int hz);
void NoSound();
void Delay(int ms);

struct Date {
  int year, month, day, day_of_week;  // day_of_week 0 = Sunday
};
struct Time {
  int hour, minute, second, hundredths;
};
Date GetDate();
Time GetTime();

void Randomize();     // seed from the clock (or the session's fixed seed)
int Random(int n);    // 0 .. n-1; 0 when n <= 0
double RandomReal();  // [0, 1)

}  // namespace parta::crt
