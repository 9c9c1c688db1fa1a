/*
 * Runs the plotter's program standalone and returns the runner's result.
 */
#include "plotter.h"

int main() { return parta::run_standalone(parta::plotter::program()); }
