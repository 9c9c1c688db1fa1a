/*
 * Runs the country reference as a program of its own.
 */
#include "countries.h"

int main() { return parta::run_standalone(parta::countries::program()); }
