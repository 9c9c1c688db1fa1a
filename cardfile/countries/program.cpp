/*
 * Ties the country card to the shared card-file application and gives it a name and title.
 */
#include "countries.h"
#include "country_card.h"
#include "parta/cardfile/app.h"

namespace parta::countries {
namespace {

void Run() { cardfile::RunCardFile(CountryCard()); }

}  // namespace

const ProgramInfo& program() {
  static const ProgramInfo info{"countries", "Страны мира", Run};
  return info;
}

}  // namespace parta::countries
