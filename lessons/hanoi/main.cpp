/*
 * Runs the lesson as a program of its own and returns run_standalone's result as the exit status.
 */
#include "hanoi.h"

int main() { return parta::run_standalone(parta::hanoi::program()); }
