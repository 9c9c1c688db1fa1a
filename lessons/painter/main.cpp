/*
 * Starts the painter as a standalone program and returns its result.
 */
#include "painter.h"

int main() { return parta::run_standalone(parta::painter::program()); }
