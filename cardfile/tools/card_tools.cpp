/*
 * Runs engine work for the card-file tools in a host directory and puts that work's file handling
 * behind one bounded wait. RunInDirectory starts a headless session whose entry point calls the
 * caller's function through a file-level pointer. Inside such a run, a tool either takes shared
 * locks to read or opens the three files through OpenCard, which turns the repairs made into
 * printable lines. Opening and locking share the same retry loop, so a tool gives up on busy files
 * after the same time whichever way it goes.
 */
#include "card_tools.h"

#include <chrono>
#include <memory>
#include <thread>

#include "country_card.h"
#include "parta/cp866.h"
#include "parta/host.h"
#include "parta/session.h"
#include "phone_card.h"

namespace parta::cardfile::tools {
namespace {

// The session is given a plain function without arguments, so the body reaches RunBody through
// this pointer, set just before the run.
const std::function<void()>* g_body = nullptr;
bool g_finished = false;

void RunBody() {
  (*g_body)();
  // Reached only when the body returns; a run that ends inside the body leaves the flag false.
  g_finished = true;
}

std::string IndexLine(const IndexSpec& ix, IndexRepair state) {
  std::string line = ix.name + ": ";
  line += state == IndexRepair::kMissing ? "missing" : "damaged or out of step with the data file";
  line += ", rebuilt from the live records";
  return line;
}

// Tries at least once, since the deadline is checked after a failed attempt. With 1500 ms and
// pauses of 100 ms that makes at most 16 tries, at 0, 100, ... 1500 ms when the attempts
// themselves take no time.
template <typename Try>
bool WaitWhileInUse(const Try& attempt) {
  using std::chrono::milliseconds;
  const auto until = std::chrono::steady_clock::now() + milliseconds(kLockWaitMs);
  for (;;) {
    if (attempt()) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(milliseconds(100));
  }
}

}  // namespace

const CardDescription* FindCard(std::string_view program) {
  if (program == "phones") return &phones::PhoneCard();
  if (program == "countries") return &countries::CountryCard();
  return nullptr;
}

bool RunInDirectory(const std::filesystem::path& dir, const std::function<void()>& body) {
  Settings settings = Settings::headless(std::filesystem::canonical(dir), "");
  Session session(std::move(settings), std::make_unique<Host>());
  g_body = &body;
  g_finished = false;
  session.run({"cardtool", "cardtool", RunBody});
  g_body = nullptr;
  return g_finished;
}

std::vector<std::string> RepairLines(const CardDescription& card, const CardOpening& o) {
  std::vector<std::string> lines;
  const ChainRepair& chain = o.chain;
  if (chain.cut_bytes > 0)
    lines.push_back(card.data_file + ": a partial record at the end (" +
                    std::to_string(chain.cut_bytes) + " bytes, an append cut short) cut off");
  if (chain.header_reset)
    lines.push_back(card.data_file + ": header: root page and bytes after offset 14 set to 0");
  if (chain.rebuilt)
    lines.push_back(card.data_file + ": free chain made anew from the status fields: " +
                    std::to_string(chain.free_slots) + " free slots (the header counted " +
                    std::to_string(chain.header_count) + ")");
  if (o.primary != IndexRepair::kSound) lines.push_back(IndexLine(card.primary, o.primary));
  if (o.secondary != IndexRepair::kSound) lines.push_back(IndexLine(card.secondary, o.secondary));
  // Field titles and record texts are CP866, while the lines are UTF-8, so each is converted
  // before it is joined in.
  const std::string title =
      to_utf8(card.fields[static_cast<std::size_t>(card.primary_field)].title);
  for (const RenamedRecord& r : o.renamed)
    lines.push_back(card.data_file + ": record " + std::to_string(r.rec_no) + " had the " + title +
                    " \"" + to_utf8(Cp866View::FromBytes(r.old_text)) +
                    "\" of another record: given \"" + to_utf8(Cp866View::FromBytes(r.new_text)) +
                    "\"");
  for (const std::int32_t rec_no : o.unindexed)
    lines.push_back(card.primary.name + ": record " + std::to_string(rec_no) + " left out: its " +
                    title + " is another record's and no free one was found");
  return lines;
}

CardOpening::Outcome OpenCard::OpenRepairing(std::vector<std::string>& changes, bool make_missing) {
  CardOpening opening;
  // The wait's result can be dropped: after a timeout the last attempt has left kInUse in the
  // opening. Each attempt overwrites the opening, so the lines below describe the last one only.
  WaitWhileInUse([&] {
    opening = OpenCardFiles(card, engine, data, primary, secondary, make_missing);
    return opening.outcome != CardOpening::Outcome::kInUse;
  });
  for (std::string& line : RepairLines(card, opening)) changes.push_back(std::move(line));
  return opening.outcome;
}

bool LockShared(const CardDescription& card, std::vector<dos::File>& held) {
  return LockShared({card.data_file, card.primary.name, card.secondary.name}, held);
}

bool LockShared(const std::vector<std::string>& files, std::vector<dos::File>& held) {
  return WaitWhileInUse([&] {
    // Every attempt starts from an empty list, so it never mixes locks from two tries.
    held.clear();
    for (const std::string& name : files) {
      dos::File& f = held.emplace_back();
      if (f.Open(Cp866View::FromBytes(name), dos::Access::Read) != 0) {
        held.pop_back();  // a missing file the check reports itself
        continue;
      }
      if (f.Lock(dos::LockKind::Shared) == dos::kSharingViolation) {
        // All or nothing: one busy file gives up the locks already taken, so none is held during
        // the pause before the next try.
        held.clear();
        return false;
      }
    }
    return true;
  });
}

bool LockFolder(dos::DirectoryLock& folder) {
  // Only a sharing violation is waited out; any other result ends the wait at once with true.
  return WaitWhileInUse([&] { return folder.Lock(".") != dos::kSharingViolation; });
}

std::string InUseLine(const std::filesystem::path& dir) {
  return "the card files in " + dir.string() +
         " are open in another program; try again when it has ended";
}

void OpenCard::Make() {
  engine.MakeFile(data, card.data_file, card.record_size);
  engine.MakeIndex(primary, card.primary);
  engine.MakeIndex(secondary, card.secondary);
  FlushAll();
}

// CheckCard calls this after a repair and before CheckFiles, which reads the same files by name
// while the engine still has them open.
void OpenCard::FlushAll() {
  engine.FlushFile(data);
  engine.FlushIndex(primary);
  engine.FlushIndex(secondary);
}

void OpenCard::CloseAll() {
  engine.CloseFile(data);
  engine.CloseIndex(primary);
  engine.CloseIndex(secondary);
}

}  // namespace parta::cardfile::tools
