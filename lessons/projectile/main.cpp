/*
 * Runs the projectile lesson on its own and returns its result.
 */
#include "projectile.h"

int main() { return parta::run_standalone(parta::projectile::program()); }
