// The three pegs as levels of disk sizes, and the rules for taking a disk off
// a peg and putting one on. No drawing here.
#pragma once

#include <array>
#include <cstdint>

namespace parta::hanoi {

constexpr int kPegs = 3;
constexpr int kLevels = 14;  // level 0 is the top, 13 the bottom
constexpr int kNoDisk = 9;   // an empty level; disk sizes are 0 (smallest) .. 8
constexpr int kFewestDisks = 3, kMostDisks = 9;

struct Towers {
  std::array<std::array<std::uint8_t, kLevels>, kPegs> level{};

  int at(int peg, int lvl) const { return level[Index(peg)][Index(lvl)]; }
  void set(int peg, int lvl, int disk) {
    level[Index(peg)][Index(lvl)] = static_cast<std::uint8_t>(disk);
  }

 private:
  static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
};

// All pegs empty, then `disks` disks on peg 0: the largest (disks - 1) on the
// bottom level, the smallest on level 14 - disks.
Towers StackOnFirstPeg(int disks);

// The first occupied level from the top, kLevels when the peg is empty.
int TopLevel(const Towers& towers, int peg);
// The size of the top disk, kNoDisk when the peg is empty.
int TopDisk(const Towers& towers, int peg);

// A disk may go on an empty peg or on a disk that is not smaller.
bool MayPlace(const Towers& towers, int peg, int disk);

}  // namespace parta::hanoi
