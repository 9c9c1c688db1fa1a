/*
 * Replaces the key bar of the current machine's frame with fresh copies of the names and labels
 * passed in, so each call discards the bar before it.
 */
#include "parta/key_bar.h"

#include <string>
#include <utility>

#include "machine/machine.h"

namespace parta::key_bar {
namespace {

template <typename Keys>
void show(const Keys& keys) {
  std::vector<KeyBarKey> table;
  table.reserve(keys.size());
  for (const Key& k : keys) table.push_back({std::string(k.name), std::string(k.label)});
  current_machine().frame.key_bar = std::move(table);
}

}  // namespace

void Show(std::initializer_list<Key> keys) { show(keys); }
void Show(const std::vector<Key>& keys) { show(keys); }

}  // namespace parta::key_bar
