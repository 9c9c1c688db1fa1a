/*
 * Runs the lesson on its own and returns run_standalone's result as exit code.
 */
#include "logic.h"

int main() { return parta::run_standalone(parta::logic::program()); }
