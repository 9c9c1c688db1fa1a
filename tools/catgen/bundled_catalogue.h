// The catalogue shipped with the suite: the INDEX.DAT image built from
// data/catalogue.txt at build time.
#pragma once

#include <cstdint>
#include <span>

namespace parta {

std::span<const std::uint8_t> bundled_catalogue();  // 5647 bytes

}  // namespace parta
