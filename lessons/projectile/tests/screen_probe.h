// The shared screen helpers under the names the projectile tests use.
#pragma once

#include "parta/testing/graphics_screen.h"

namespace parta::projectile::testing {

using parta::testing::ReadSnapshot;
using parta::testing::RunProgram;
using parta::testing::Screen;
using parta::testing::ShowsText;
using parta::testing::TempDir;

}  // namespace parta::projectile::testing
