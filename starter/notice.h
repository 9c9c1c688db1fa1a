// A short message from the launcher, shown as a program of its own in the
// session's window until a key is pressed.
#pragma once

#include <string>
#include <vector>

#include "parta/cp866.h"
#include "parta/session.h"

namespace parta::starter {

// The longest line that fits in the notice's box, in characters.
constexpr std::size_t kNoticeWidth = 50;

// Runs the notice with the given lines (CP866) through the session: five
// fit the usual box, more (up to 13) grow it upwards.
RunResult show_notice(Session& session, std::vector<Cp866Text> lines);

}  // namespace parta::starter
