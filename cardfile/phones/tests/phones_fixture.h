// Sessions of the phone list in a fresh directory.
#pragma once

#include <string>
#include <vector>

#include "card_session.h"
#include "phone_card.h"
#include "phones.h"

namespace parta::phones::testing {

using cardfile::testing::At;
using cardfile::testing::Attr;
using cardfile::testing::CardSession;
using cardfile::testing::Fields;
using cardfile::testing::Row;
using cardfile::testing::TextAt;
namespace fs = std::filesystem;

// Typed into the add command: one record, stored with F2.
inline std::string Phone(const std::string& code, const std::string& surname,
                         const std::string& first = "", const std::string& telephone = "") {
  return Fields({code, "", surname, first, "", "", "", "", telephone});
}

// Adds the records from the main menu (on "Добавить") and leaves the add command.
inline std::string Add(const std::vector<std::string>& records) {
  std::string keys = "Enter ";
  for (const std::string& r : records) keys += r;
  return keys + "Esc ";
}

class PhonesTest : public CardSession {
 protected:
  PhonesTest() : CardSession(program(), PhoneCard()) {}

  // The text shown in a field's bar, without trailing blanks.
  static std::string Shown(const Frame& f, Field field) {
    const cardfile::CardField& shown = PhoneCard().fields[static_cast<std::size_t>(field)];
    std::string s = TextAt(f, 2 + shown.x, 1 + shown.y, shown.width);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
};

}  // namespace parta::phones::testing
