/*
 * Runs the menu as a program of its own and returns its exit code.
 */
#include "menu.h"

int main() { return parta::run_standalone(parta::menu::program()); }
