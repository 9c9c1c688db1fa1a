#include "card_tools.h"

#include <memory>

#include "country_card.h"
#include "parta/host.h"
#include "parta/session.h"
#include "phone_card.h"

namespace parta::cardfile::tools {
namespace {

const std::function<void()>* g_body = nullptr;
bool g_finished = false;

void RunBody() {
  (*g_body)();
  g_finished = true;
}

std::string IndexLine(const CardIndex& ix, IndexRepair state, bool all_keys_taken) {
  std::string line = ix.file + ": ";
  line += state == IndexRepair::kMissing ? "missing" : "damaged or out of step with the data file";
  line += ", rebuilt from the live records";
  if (!all_keys_taken) line += " (records whose key was already taken are left out)";
  return line;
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

void OpenCard::OpenRepairing(std::vector<std::string>& changes) {
  const ChainRepair chain = engine.OpenFileRepairing(data, card.data_file, card.record_size);
  if (!engine.ResultOK()) return;
  if (chain.rebuilt)
    changes.push_back(card.data_file + ": free chain made anew from the status fields: " +
                      std::to_string(chain.free_slots) + " free slots (the header counted " +
                      std::to_string(chain.header_count) + ")");
  const auto open_index = [&](KeyIndex& ix, const CardIndex& index, RecordKey key_of) {
    if (chain.rebuilt) {
      engine.RebuildIndex(data, ix, index.file, index.key_length, index.duplicates, key_of);
      changes.push_back(IndexLine(index, IndexRepair::kDamaged, engine.ResultOK()));
      return;
    }
    const IndexRepair state =
        engine.OpenIndexRepairing(data, ix, index.file, index.key_length, index.duplicates, key_of);
    if (state != IndexRepair::kSound) changes.push_back(IndexLine(index, state, engine.ResultOK()));
  };
  open_index(primary, card.primary, card.primary_key);
  open_index(secondary, card.secondary, card.secondary_key);
}

void OpenCard::Make() {
  engine.MakeFile(data, card.data_file, card.record_size);
  engine.MakeIndex(primary, card.primary.file, card.primary.key_length, card.primary.duplicates);
  engine.MakeIndex(secondary, card.secondary.file, card.secondary.key_length,
                   card.secondary.duplicates);
  FlushAll();
}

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
