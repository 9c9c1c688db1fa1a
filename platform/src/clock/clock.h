// The emulated clock: a fixed start (PARTA_CLOCK) moved on by Delay, or the
// host's local time.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace parta {

// "YYYY-MM-DD HH:MM:SS" as seconds since 1970-01-01 00:00:00 of the same
// (zone-less) calendar; nullopt when the text is not a valid date and time.
std::optional<std::int64_t> parse_clock(std::string_view text);

}  // namespace parta
