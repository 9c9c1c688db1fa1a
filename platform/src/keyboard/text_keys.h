// Text typed on the host keyboard (UTF-8 from SDL text input) as BIOS keys.
#pragma once

#include <string_view>
#include <vector>

#include "parta/host.h"

namespace parta {

// One ordinary key per character that CP866 has; control characters and
// characters without a code (and malformed bytes) give no key.
std::vector<Key> text_keys(std::string_view utf8);

}  // namespace parta
