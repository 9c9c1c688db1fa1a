// The card-file screen kit: screen areas and colours, the record window and
// its fields, the record count, key codes, the message line and the key legend.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "parta/cardfile/card.h"
#include "parta/keys.h"

namespace parta::cardfile {

// Text colours.
constexpr int kBlack = 0;
constexpr int kBlue = 1;
constexpr int kGreen = 2;
constexpr int kRed = 4;
constexpr int kLightGrey = 7;
constexpr int kYellow = 14;
constexpr int kWhite = 15;
constexpr int kWhiteBackground = 7;  // backgrounds are 0..7

// ReadCode's codes of the keys the frame reacts to: an extended key is 128 +
// its scan code.
constexpr int kCodeCtrlA = 1;
constexpr int kCodeCtrlC = 3;
constexpr int kCodeCtrlD = 4;
constexpr int kCodeCtrlE = 5;
constexpr int kCodeCtrlF = 6;
constexpr int kCodeCtrlG = 7;
constexpr int kCodeBackspace = 8;
constexpr int kCodeTab = 9;
constexpr int kCodeEnter = 13;
constexpr int kCodeCtrlS = 19;
constexpr int kCodeCtrlX = 24;
constexpr int kCodeCtrlY = 25;
constexpr int kCodeEsc = 27;
constexpr int ExtendedCode(std::uint8_t scan) { return 128 + scan; }
constexpr int kCodeF2 = ExtendedCode(keys::kF1 + 1);
constexpr int kCodeHome = ExtendedCode(keys::kHome);
constexpr int kCodeUp = ExtendedCode(keys::kUp);
constexpr int kCodeLeft = ExtendedCode(keys::kLeft);
constexpr int kCodeRight = ExtendedCode(keys::kRight);
constexpr int kCodeEnd = ExtendedCode(keys::kEnd);
constexpr int kCodeDown = ExtendedCode(keys::kDown);
constexpr int kCodeDel = ExtendedCode(keys::kDel);

// The windows the frame writes in.
enum class Area {
  kScreen,  // the whole screen
  kRecord,  // the record window's interior: columns 3-78, rows 2-20
  kList,    // the list window's interior: columns 3-77, rows 2-23
};

void SetColors(int text, int background);
void UseWindow(Area area);

// A framed window at absolute columns and rows: cleared in white on blue,
// double-line frame in yellow, the title in white in the top line. Leaves the
// whole screen as the current window.
void DrawFramedWindow(int left, int top, int right, int bottom, Cp866View title);

// The record window with every label and an empty bar for every field.
void DrawRecordWindow(const CardDescription& card);
// Every bar redrawn blank, then the record's texts.
void ShowFields(const CardDescription& card, std::span<const std::uint8_t> record);
void BlankFields(const CardDescription& card);
void DrawBar(const CardField& field);  // in the record window

// " ", the count in 5 columns, " запи" and the ending by the Russian plural rule.
Cp866Text CountText(std::int32_t count);
void ShowCount(std::int32_t count);

// One key as a code 0..255 (an extended key 128 + its scan code; scan codes
// from 128 on give codes above 255 that no key of the frame has). Ctrl-C ends
// the program at once.
int ReadCode();

// " Ошибка: TEXT " on the message line, a beep if asked, a wait for any key;
// then the line is blanked and `back` is the current window again.
void ShowMessage(Cp866View text, bool beep, Area back);
void Beep();

// The keys of the record editor on rows 23 and 24.
void ShowKeyLegend();

}  // namespace parta::cardfile
