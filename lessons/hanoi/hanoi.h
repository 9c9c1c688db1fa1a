// The Tower of Hanoi lesson: the pupil moves a stack of disks from peg to
// peg, or watches the computer solve the puzzle.
#pragma once

#include "parta/program.h"

namespace parta::hanoi {

const parta::ProgramInfo& program();

}  // namespace parta::hanoi
