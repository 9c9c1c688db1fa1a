// What the card-file tools share: the two card descriptions by program name,
// a run of engine code in a host directory, and the program's start on its
// three files with every repair it makes.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "parta/cardfile/card.h"
#include "parta/cardfile/engine.h"

namespace parta::cardfile::tools {

// "phones" or "countries"; nullptr for any other name.
const CardDescription* FindCard(std::string_view program);

// Runs body as a headless program with drive C = dir, its current directory
// the root. False when the run did not end by returning from body (the
// engine's fatal report ends it, for one). Throws std::filesystem_error when
// dir cannot be resolved.
bool RunInDirectory(const std::filesystem::path& dir, const std::function<void()>& body);

// The program's three files, open.
struct OpenCard {
  explicit OpenCard(const CardDescription& c) : card(c), engine(c.record_size) {}
  const CardDescription& card;
  Engine engine;
  RecordFile data;
  KeyIndex primary;
  KeyIndex secondary;

  // What the program does at start when the data file is there: the free
  // chain made anew if it is broken, each index rebuilt if it is missing,
  // damaged or out of step. Each repair adds one line (UTF-8) to `changes`.
  void OpenRepairing(std::vector<std::string>& changes);
  // Three new files; an existing file of these names is truncated.
  void Make();
  void FlushAll();
  void CloseAll();
};

}  // namespace parta::cardfile::tools
