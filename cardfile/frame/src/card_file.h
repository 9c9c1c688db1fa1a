// The state of one run of a card-file program and its commands.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "menu_bar.h"
#include "parta/cardfile/card.h"
#include "parta/cardfile/card_open.h"
#include "parta/cardfile/engine.h"

namespace parta::cardfile {

struct CardFile {
  explicit CardFile(const CardDescription& description)
      : card(description), engine(description.record_size) {}

  const CardDescription& card;
  Engine engine;
  RecordFile data;
  KeyIndex primary;    // unique keys
  KeyIndex secondary;  // duplicates allowed
  std::vector<MenuItem> main_menu, record_menu, target_menu, order_menu;
  int main_item = 0;

  std::int32_t Count() const { return engine.UsedSlots(data); }
};

// Main menu items.
enum MainItem { kAddItem, kFindItem, kListItem, kExitItem };

// Opens the three files, or makes them when the data file is not there, and
// mends what can be mended (card_open.h), unless another program has them.
struct StartFiles {
  bool in_use = false;           // another program has the files: none was touched
  std::vector<Cp866Text> mends;  // one CP866 line per mend, for the message line
};
StartFiles OpenFiles(CardFile& cf);
std::vector<Cp866Text> MendLines(const CardDescription& card, const CardOpening& opening);
void CloseFiles(CardFile& cf);
// The data file and both indexes to disk: after every addition, change and deletion.
void FlushAll(CardFile& cf);

// Is the key in the first index? Leaves the index's current position at the
// entry found, or at the one before the key.
bool KeyInFirstIndex(CardFile& cf, std::string key);

void AddCommand(CardFile& cf);
void FindCommand(CardFile& cf);
void ListCommand(CardFile& cf);

}  // namespace parta::cardfile
