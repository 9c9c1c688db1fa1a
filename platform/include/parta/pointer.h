// What a tap or a drag on the graphics screen stands for, declared by the
// program while it reads keys: the platform turns a pupil's finger or mouse
// into the keys it names here, so the program reads only keys. Coordinates
// are the pixels of the graphics mode. Each declaration replaces the last;
// a new run starts with none.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "parta/keys.h"

namespace parta::pointer {

// A cursor at (x, y) that Left/Right/Up/Down move by one pixel, Home/PgUp/
// End/PgDn by one diagonally, and (big_step > 0) Ctrl+Left/Ctrl+Right and
// the Ctrl diagonals by big_step, kept inside left..right, top..bottom; Enter
// accepts its place. A tap moves it there (a tap where it is gives Enter); a
// drag moves it to the start, gives Enter, moves it along and gives Enter.
void Cursor(int x, int y, int left, int top, int right, int bottom, int big_step);

// A cursor that picks one point: as Cursor (one-pixel moves only), at
// (x, y) in units of its own shown at pixel (x, round(y * y_scale)); a tap
// moves it to the tapped pixel and accepts it there with Enter.
void PickCursor(int x, int y, int left, int top, int right, int bottom, double y_scale);

// A column of count boxes (width x height, the first at left, top, one each
// pitch pixels) with item current chosen, Up and Down moving the choice and
// Enter starting it. A tap on another item chooses it, on the chosen one
// gives Enter.
void Items(int count, int current, int left, int top, int width, int height, int pitch);

// As Items, a row: each box pitch pixels right of the one before, Left and
// Right moving the choice.
void ItemRow(int count, int current, int left, int top, int width, int height, int pitch);

// Rectangles of the screen (bounds inclusive), each standing for a key: an
// ordinary key's code (extended false) or an extended key's scan code. A
// tap in one gives its key; a tap elsewhere nothing.
struct Region {
  int left, top, right, bottom;
  unsigned char code;
  bool extended = false;
};
void Regions(std::initializer_list<Region> regions);

// Rectangles (bounds inclusive), each standing for a run of keys in order:
// the moves that bring the lesson's choice to the thing shown there and the
// key that takes it. A tap in one gives its keys (the first that holds the
// tap); a tap elsewhere nothing.
struct KeyRun {
  int left, top, right, bottom;
  std::vector<PressedKey> keys;
};
void Runs(const std::vector<KeyRun>& runs);

// The keys that move a choice from from to to one at a time: the extended
// key forward (a scan code) towards a higher one, back towards a lower.
std::vector<PressedKey> Moves(int from, int to, std::uint8_t back, std::uint8_t forward);

// A marker on one of count steps of a curve, now at current, that Right and
// Left move by one step and Ctrl+Right and Ctrl+Left by big_step, around the
// ends when cyclic and never past them otherwise. places: where the steps
// show (a step may show in several places, or in none). A tap moves the
// marker to the step shown nearest to it, by the fewest keys; a tap nearest
// the marked step gives nothing.
struct Place {
  int step, x, y;
};
void Steps(int count, int current, bool cyclic, int big_step, const std::vector<Place>& places);

// Nothing on the graphics screen stands for a key.
void Clear();

}  // namespace parta::pointer
