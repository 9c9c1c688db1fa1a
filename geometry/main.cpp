/*
 * Runs the ProgramInfo from program() as a stand-alone program.
 */
#include "geometry.h"

int main() { return parta::run_standalone(parta::geometry::program()); }
