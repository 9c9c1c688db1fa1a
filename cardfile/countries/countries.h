// The country reference: a card file of countries, their capitals and continents.
#pragma once

#include "parta/program.h"

namespace parta::countries {

const parta::ProgramInfo& program();

}  // namespace parta::countries
