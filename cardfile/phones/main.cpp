/*
 * Hands the phone list to the standalone runner, whose result becomes the exit code.
 */
#include "phones.h"

int main() { return parta::run_standalone(parta::phones::program()); }
