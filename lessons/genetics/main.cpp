/*
 * Runs the genetics lesson as a program of its own.
 */
#include "genetics.h"

int main() { return parta::run_standalone(parta::genetics::program()); }
