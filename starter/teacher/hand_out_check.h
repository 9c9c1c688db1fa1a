// Whether a file handed out fits the lesson it goes to: its name in the form
// the lesson's own dialog makes (upper-case DOS names: geometry's one letter
// and up to five more letters or digits, .PSN; the painter's up to five,
// .GRE; a card file's own names), and its content in the format the lesson
// reads (a construction program's line-count line, a picture's header, a
// card file set the card-file program opens without a repair).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace parta::starter {

struct HandOutCheck {
  std::string problem;      // why it does not fit (UTF-8); empty when it does
  std::string better_name;  // the name it would fit under, when the name is the problem
};

// set: the file's bytes, or a card file's three in card_file_set's order.
HandOutCheck check_hand_out(const std::string& lesson, const std::string& name,
                            const std::vector<std::vector<std::uint8_t>>& set);

struct CardSetCheck {
  std::string problem;  // empty when the card-file program reads the set as it is
  std::string csv;      // its records, as cardcsv exports them
};
// The set (names and bytes in card_file_set's order) read from a copy in a
// private folder.
CardSetCheck card_set_csv(const std::string& program, const std::vector<std::string>& names,
                          const std::vector<std::vector<std::uint8_t>>& set);

}  // namespace parta::starter
