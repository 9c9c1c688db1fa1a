// The public engine passes every operation on to its core (engine_core.h).
#include "engine_core.h"

namespace parta::cardfile {

// Adapts the public types to the core's plain ones: an index spec is split into name, key length
// and duplicates flag, and a key text is handed over as its own byte string. The core writes into
// the caller's variables, so found record numbers and altered keys come back without copying here.
// Outcomes stay behind in the core's fields, which the accessors read until a later operation
// overwrites them.
Engine::Engine(std::uint16_t max_data_rec_size)
    : core_(std::make_unique<EngineCore>(max_data_rec_size)) {}
// Defined here because unique_ptr can destroy the core only where EngineCore is a complete type.
Engine::~Engine() = default;

void Engine::InitEngine() { core_->InitEngine(); }
// False is an ordinary outcome, not a fatal one: AddKey sets it when the entry already exists,
// DeleteKey when none matches.
bool Engine::ResultOK() const { return core_->result_ok_; }
std::uint16_t Engine::EngineError() const { return core_->engine_error_; }
std::uint16_t Engine::MaxDataRecSize() const { return core_->max_data_rec_size_; }

void Engine::MakeFile(RecordFile& f, std::string_view name, std::uint16_t record_size) {
  core_->MakeFile(f, name, record_size);
}
void Engine::OpenFile(RecordFile& f, std::string_view name, std::uint16_t record_size) {
  core_->OpenFile(f, name, record_size);
}
void Engine::CloseFile(RecordFile& f) { core_->CloseFile(f); }
void Engine::FlushFile(RecordFile& f) { core_->FlushFile(f); }
void Engine::AddRec(RecordFile& f, std::int32_t& rec_no, std::span<const std::uint8_t> record) {
  core_->AddRec(f, rec_no, record);
}
void Engine::DeleteRec(RecordFile& f, std::int32_t rec_no) { core_->DeleteRec(f, rec_no); }
void Engine::GetRec(RecordFile& f, std::int32_t rec_no, std::span<std::uint8_t> record) {
  core_->GetRec(f, rec_no, record);
}
void Engine::PutRec(RecordFile& f, std::int32_t rec_no, std::span<const std::uint8_t> record) {
  core_->PutRec(f, rec_no, record);
}

// The page size is derived from the key length, so OpenIndex needs the same key length again.
void Engine::MakeIndex(KeyIndex& ix, const IndexSpec& spec) {
  core_->MakeIndex(ix, spec.name, spec.key_length, spec.AllowsDuplicates());
}
void Engine::OpenIndex(KeyIndex& ix, const IndexSpec& spec) {
  core_->OpenIndex(ix, spec.name, spec.key_length, spec.AllowsDuplicates());
}
void Engine::CloseIndex(KeyIndex& ix) { core_->CloseIndex(ix); }
void Engine::FlushIndex(KeyIndex& ix) { core_->FlushIndex(ix); }
void Engine::FindKey(KeyIndex& ix, std::int32_t& rec_no, Cp866Text& key) {
  core_->FindKey(ix, rec_no, key.bytes());
}
void Engine::SearchKey(KeyIndex& ix, std::int32_t& rec_no, Cp866Text& key) {
  core_->SearchKey(ix, rec_no, key.bytes());
}
void Engine::NextKey(KeyIndex& ix, std::int32_t& rec_no, Cp866Text& key) {
  core_->NextKey(ix, rec_no, key.bytes());
}
void Engine::PrevKey(KeyIndex& ix, std::int32_t& rec_no, Cp866Text& key) {
  core_->PrevKey(ix, rec_no, key.bytes());
}
void Engine::AddKey(KeyIndex& ix, std::int32_t rec_no, Cp866Text& key) {
  core_->AddKey(ix, rec_no, key.bytes());
}
// The record number goes both ways: it takes part in the search with the key, then receives the
// number of the entry removed. When nothing matches it keeps its value.
void Engine::DeleteKey(KeyIndex& ix, std::int32_t& rec_no, Cp866Text& key) {
  core_->DeleteKey(ix, rec_no, key.bytes());
}

RebuildResult Engine::RebuildIndex(RecordFile& data, KeyIndex& ix, const IndexSpec& spec,
                                   const KeyFunction& key_of) {
  return core_->RebuildIndex(data, ix, spec.name, spec.key_length, spec.AllowsDuplicates(), key_of);
}
ChainRepair Engine::OpenFileRepairing(RecordFile& f, std::string_view name,
                                      std::uint16_t record_size) {
  return core_->OpenFileRepairing(f, name, record_size);
}
IndexRepair Engine::OpenIndexRepairing(RecordFile& data, KeyIndex& ix, const IndexSpec& spec,
                                       const KeyFunction& key_of, RebuildResult* rebuilt) {
  return core_->OpenIndexRepairing(data, ix, spec.name, spec.key_length, spec.AllowsDuplicates(),
                                   key_of, rebuilt);
}

// Refers to the live counters, so copy them before ResetStats if the old figures are still needed.
const CacheStats& Engine::Stats() const { return core_->stats_; }
void Engine::ResetStats() { core_->stats_ = {}; }
std::vector<std::int32_t> Engine::CachedPages(const KeyIndex& ix) const {
  return core_->CachedPages(ix);
}

// Zero between operations; an operation called from outside runs at 1, one nested in it at 2.
std::uint8_t Engine::CallDepth() const { return core_->call_depth_; }
// Set only at depth 1 and not cleared on return, so it still names the last outermost operation
// afterwards.
const std::string& Engine::OuterProc() const { return core_->outer_proc_; }
// Each nested call overwrites this and nothing restores it, so at depth 1 it may be left from
// earlier; the fatal report then uses the outer name.
const std::string& Engine::InnerProc() const { return core_->inner_proc_; }

}  // namespace parta::cardfile
