/*
 * Hands the lesson to the standalone runner, whose result becomes the exit status.
 */
#include "matches.h"

int main() { return parta::run_standalone(parta::matches::program()); }
