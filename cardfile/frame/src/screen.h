// The card-file screen kit: screen areas and colours, the record window and
// its fields, the record count, the keys, the message line and the key legend.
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

// The keys the frame reacts to, as ReadCode gives them.
constexpr PressedKey OrdinaryKey(std::uint8_t code) { return {false, code}; }
constexpr PressedKey ExtendedKey(std::uint8_t scan) { return {true, scan}; }
constexpr PressedKey kKeyCtrlA = OrdinaryKey(1);
constexpr PressedKey kKeyCtrlC = OrdinaryKey(3);
constexpr PressedKey kKeyCtrlD = OrdinaryKey(4);
constexpr PressedKey kKeyCtrlE = OrdinaryKey(5);
constexpr PressedKey kKeyCtrlF = OrdinaryKey(6);
constexpr PressedKey kKeyCtrlG = OrdinaryKey(7);
constexpr PressedKey kKeyBackspace = OrdinaryKey(8);
constexpr PressedKey kKeyTab = OrdinaryKey(9);
constexpr PressedKey kKeyEnter = OrdinaryKey(13);
constexpr PressedKey kKeyCtrlS = OrdinaryKey(19);
constexpr PressedKey kKeyCtrlX = OrdinaryKey(24);
constexpr PressedKey kKeyCtrlY = OrdinaryKey(25);
constexpr PressedKey kKeyEsc = OrdinaryKey(27);
constexpr PressedKey kKeyF2 = ExtendedKey(keys::kF1 + 1);
constexpr PressedKey kKeyHome = ExtendedKey(keys::kHome);
constexpr PressedKey kKeyUp = ExtendedKey(keys::kUp);
constexpr PressedKey kKeyLeft = ExtendedKey(keys::kLeft);
constexpr PressedKey kKeyRight = ExtendedKey(keys::kRight);
constexpr PressedKey kKeyEnd = ExtendedKey(keys::kEnd);
constexpr PressedKey kKeyDown = ExtendedKey(keys::kDown);
constexpr PressedKey kKeyDel = ExtendedKey(keys::kDel);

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

// One whole key. Ctrl-C ends the program at once.
PressedKey ReadCode();

// " Ошибка: TEXT " on the message line, a beep if asked, a wait for any key;
// then the line is blanked and `back` is the current window again.
void ShowMessage(Cp866View text, bool beep, Area back);
void Beep();

// The keys of the record editor on rows 23 and 24.
void ShowKeyLegend();

}  // namespace parta::cardfile
