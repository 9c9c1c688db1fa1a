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
#include "parta/cardfile/card_open.h"
#include "parta/cardfile/engine.h"
#include "parta/dos.h"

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

  // What the program does at start (card_open.h), waiting a moment for
  // another program that has the files; each repair adds one line (UTF-8)
  // to `changes`. The outcome is kInUse when the wait was in vain.
  CardOpening::Outcome OpenRepairing(std::vector<std::string>& changes, bool make_missing = false);
  // Three new files; an existing file of these names is truncated.
  void Make();
  void FlushAll();
  void CloseAll();
};

// One line (UTF-8) per repair an opening made.
std::vector<std::string> RepairLines(const CardDescription& card, const CardOpening& opening);

// Shared locks on those of the card's three files that exist, held by
// `held`, waiting a moment for a program that has them. False when the wait
// was in vain; the files stay unlocked where the file system has no locks.
bool LockShared(const CardDescription& card, std::vector<dos::File>& held);
// The same for any files (DOS names).
bool LockShared(const std::vector<std::string>& files, std::vector<dos::File>& held);

// The lock on the current directory under which card files are opened or
// made (card_open.h), waiting a moment for a program that holds it. False
// when the wait was in vain.
bool LockFolder(dos::DirectoryLock& folder);

// How long a tool waits for the files another program holds.
constexpr int kLockWaitMs = 1500;

// What a tool says of files it waited for in vain (UTF-8, without the tool's name).
std::string InUseLine(const std::filesystem::path& dir);

}  // namespace parta::cardfile::tools
