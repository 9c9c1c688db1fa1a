// Index files: creation, opening, flushing and closing.
#include "engine_core.h"

namespace parta::cardfile {

// Treats an index as a record file whose records are B-tree pages, sized from the key length.
// Making or opening one sets up the handle and attaches it to the engine last. Changed pages may
// exist only in the cache, so flushing and closing write them before the file itself is dealt
// with.
void EngineCore::MakeIndex(KeyIndex& ix, std::string_view name, std::uint8_t key_length,
                           bool duplicates) {
  Proc proc(*this, "MakeIndex");
  EnsureCache();
  const auto page_size = static_cast<std::uint16_t>(PageSize(key_length));
  CreateRecordFile(ix, name, page_size);
  ix.root = 0;
  ix.path_depth = 0;
  if (key_length > kMaxKeyLen) engine_error_ = kErrKeyTooLong;
  Check(ix, 0);
  ix.slot_count = 1;
  WriteHeader(ix);
  result_ok_ = true;
  ix.duplicates = duplicates;
  ix.key_length = key_length;
  Attach(ix);
}

void EngineCore::OpenIndex(KeyIndex& ix, std::string_view name, std::uint8_t key_length,
                           bool duplicates) {
  Proc proc(*this, "OpenIndex");
  EnsureCache();
  const auto page_size = static_cast<std::uint16_t>(PageSize(key_length));
  // Cleared before the open, so a failed one leaves an empty tree instead of an old root.
  ix.root = 0;
  ix.path_depth = 0;
  if (!OpenRecordFile(ix, name, page_size)) return;
  if (key_length > kMaxKeyLen) Fail(ix, kErrKeyTooLong, 0);
  ReadHeader(ix, kErrIndexPageSize);
  // Root 0 means an empty tree; with a slot count of 1, as MakeIndex writes, it is the only root
  // accepted.
  if (ix.root_page < 0 || ix.root_page >= ix.slot_count) Fail(ix, kErrBadHeader, 0);
  ix.duplicates = duplicates;
  ix.key_length = key_length;
  ix.root = ix.root_page;
  ix.path_depth = 0;
  Attach(ix);
}

void EngineCore::CloseIndex(KeyIndex& ix) {
  Proc proc(*this, "CloseIndex");
  FlushPages(ix);
  CloseFile(ix);
}

void EngineCore::FlushIndex(KeyIndex& ix) {
  Proc proc(*this, "FlushIndex");
  FlushPages(ix);
  FlushFile(ix);
}

}  // namespace parta::cardfile
