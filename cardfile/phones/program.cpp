/*
 * Ties the card description to the program entry: Run opens the card file on PhoneCard().
 */
#include "parta/cardfile/app.h"
#include "phone_card.h"
#include "phones.h"

namespace parta::phones {
namespace {

void Run() { cardfile::RunCardFile(PhoneCard()); }

}  // namespace

const ProgramInfo& program() {
  static const ProgramInfo info{"phones", "Телефонный справочник", Run};
  return info;
}

}  // namespace parta::phones
