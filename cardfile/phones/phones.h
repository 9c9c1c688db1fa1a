// The phone list: a card file of people's contact details.
#pragma once

#include "parta/program.h"

namespace parta::phones {

const parta::ProgramInfo& program();

}  // namespace parta::phones
