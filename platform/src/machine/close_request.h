// Close requests of the host, answered by the running program.
#pragma once

#include "machine/machine.h"

namespace parta {

// Ends the run when the window is gone, and answers a close request of the
// host: the program's handler decides, the platform asks the pupil when
// the handler wants it. Returns when the program goes on: true when that
// was the answer to a request.
bool check_close(Machine& m);

}  // namespace parta
