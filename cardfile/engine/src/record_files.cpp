// Record files: creation, opening, the header, slots and the free-slot chain.
#include <algorithm>
#include <cstring>
#include <new>

#include "engine_core.h"

namespace parta::cardfile {

EngineCore::EngineCore(std::uint16_t max_data_rec_size)
    : max_data_rec_size_(
          std::min<std::uint16_t>(max_data_rec_size, static_cast<std::uint16_t>(kLargestSlot))) {}

EngineCore::~EngineCore() {
  for (KeyIndex*& ix : attached_) {
    if (ix) ix->engine_ = nullptr;
    ix = nullptr;
  }
}

void EngineCore::InitEngine() {
  result_ok_ = true;
  engine_error_ = 0;
  if (cache_) return;
  cache_.reset(new (std::nothrow) PageCache);
  if (!cache_) {
    engine_error_ = kErrNoMemory;
    FatalReport({}, 0);
  }
  for (int i = 0; i < kCacheSize; ++i)
    cache_->lru[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
}

// A handle opened or created again lets go of what it held, without writing.
void EngineCore::ClearHandle(RecordFile& f) {
  ForgetPages(f);
  if (f.file.IsOpen()) f.file = dos::File();
  f.name.clear();
  f.free_head = kNoFreeSlot;
  f.free_count = 0;
  f.root_page = 0;
  f.record_size = 0;
  f.slot_count = 0;
  f.header_on_disk.reset();
}

// The file locked, or let go again when the lock is held elsewhere.
int EngineCore::LockFile(RecordFile& f, int rc) {
  if (rc == 0) rc = f.file.Lock(dos::LockKind::Exclusive);
  if (rc != 0 && f.file.IsOpen()) f.file = dos::File();
  return rc;
}

// A file that is not there yet is made under its name at once (the card files
// are written in place). One that is there is taken under its lock and cut
// to nothing in place: a file another program holds is never made over or
// replaced (32).
bool EngineCore::CreateRecordFile(RecordFile& f, std::string_view name, std::uint16_t record_size) {
  ClearHandle(f);
  f.name = name;
  const Cp866View dos_name = Cp866View::FromBytes(name);
  int rc = f.file.CreateNew(dos_name);
  const bool was_there = rc == dos::kFileExists;
  if (was_there) rc = f.file.Open(dos_name, dos::Access::ReadWrite);
  rc = LockFile(f, rc);
  if (rc == 0 && was_there) {
    rc = f.file.Truncate(0);
    if (rc != 0) f.file = dos::File();
  }
  engine_error_ = static_cast<std::uint16_t>(rc);
  f.record_size = record_size;
  return engine_error_ == 0;
}

bool EngineCore::OpenRecordFile(RecordFile& f, std::string_view name, std::uint16_t record_size) {
  ClearHandle(f);
  f.name = name;
  engine_error_ = static_cast<std::uint16_t>(
      LockFile(f, f.file.Open(Cp866View::FromBytes(name), dos::Access::ReadWrite)));
  result_ok_ = engine_error_ == 0;
  f.record_size = record_size;
  return result_ok_;
}

// Rewriting the bytes slot 0 already holds would only cost the commit a block.
void EngineCore::WriteHeader(RecordFile& f) {
  const FileHeader header{f.free_head, f.free_count, f.root_page, f.record_size};
  if (f.header_on_disk == header) return;
  const std::span<std::uint8_t> slot(work_.data(), f.record_size);
  EncodeHeader(header, slot);
  PutRec(f, 0, slot);
  f.header_on_disk = header;
}

// Reads slot 0 and the file's length, and checks that they make a sound file
// of f.record_size slots. mismatch_code: what a stored size other than the
// requested one is.
void EngineCore::ReadHeader(RecordFile& f, std::uint16_t mismatch_code) {
  ReadHeaderFields(f, mismatch_code);
  CheckFreeChain(f);
}

// ReadHeader without the walk of the free chain.
void EngineCore::ReadHeaderFields(RecordFile& f, std::uint16_t mismatch_code) {
  std::int64_t length = 0;
  engine_error_ = static_cast<std::uint16_t>(f.file.Size(length));
  Check(f, 0);
  if (length < static_cast<std::int64_t>(kHeaderSize)) Fail(f, kErrBadHeader, 0);
  const auto want = static_cast<std::size_t>(std::min<std::int64_t>(length, f.record_size));
  GetRec(f, 0, {work_.data(), want});
  const FileHeader h = DecodeHeader({work_.data(), kHeaderSize});
  if (h.record_size < kHeaderSize) Fail(f, kErrBadHeader, 0);
  if (h.record_size != f.record_size) Fail(f, mismatch_code, 0);
  if (length % f.record_size != 0) Fail(f, kErrPartialSlot, 0);
  if (length / f.record_size >= kMaxSlotCount) Fail(f, kErrFileTooLong, 0);
  f.slot_count = static_cast<std::int32_t>(length / f.record_size);
  f.free_head = h.free_head;
  f.free_count = h.free_count;
  f.root_page = h.root_page;
}

void EngineCore::CheckFreeChain(RecordFile& f) {
  std::int32_t broken_at = 0;
  if (!FreeChainHolds(f, broken_at)) Fail(f, kErrFreeChain, broken_at);
}

// The chain must run through exactly FreeCount slots of the file and end
// there; so it can neither loop nor leave the file. broken_at: the last slot
// reached before the chain went wrong, 0 for the header.
bool EngineCore::FreeChainHolds(RecordFile& f, std::int32_t& broken_at) {
  broken_at = 0;
  if (f.free_count < 0 || f.free_count >= f.slot_count) return false;
  std::int32_t slot = f.free_head;
  const std::span<std::uint8_t> buffer(work_.data(), f.record_size);
  for (std::int32_t i = 0; i < f.free_count; ++i) {
    if (slot < 1 || slot >= f.slot_count) return false;
    GetRec(f, slot, buffer);
    broken_at = slot;
    slot = GetInt32(work_.data() + kFreeLinkOffset);
  }
  return slot == kNoFreeSlot;
}

void EngineCore::MakeFile(RecordFile& f, std::string_view name, std::uint16_t record_size) {
  Proc proc(*this, "MakeFile");
  engine_error_ = 0;
  if (!CreateRecordFile(f, name, record_size)) {
    result_ok_ = false;
    return;
  }
  CheckDataRecordSize(f, record_size);
  f.slot_count = 1;
  WriteHeader(f);
  result_ok_ = true;
}

void EngineCore::CheckDataRecordSize(RecordFile& f, std::uint16_t record_size) {
  if (record_size > max_data_rec_size_)
    engine_error_ = kErrRecordTooBig;
  else if (record_size < kHeaderSize)
    engine_error_ = kErrRecordTooSmall;
  Check(f, 0);
}

void EngineCore::OpenFile(RecordFile& f, std::string_view name, std::uint16_t record_size) {
  Proc proc(*this, "OpenFile");
  if (!OpenRecordFile(f, name, record_size)) return;
  CheckDataRecordSize(f, record_size);
  ReadHeader(f, kErrDataRecordSize);
}

void EngineCore::CloseFile(RecordFile& f) {
  Proc proc(*this, "CloseFile");
  WriteHeader(f);
  ForgetPages(f);
  engine_error_ = static_cast<std::uint16_t>(f.file.Close());
  Check(f, 0);
}

void EngineCore::FlushFile(RecordFile& f) {
  Proc proc(*this, "FlushFile");
  WriteHeader(f);
  engine_error_ = static_cast<std::uint16_t>(f.file.Commit());
  Check(f, 0);
}

// The next free slot, last freed first, or a new one at the end.
std::int32_t EngineCore::TakeSlot(RecordFile& f) {
  if (f.free_head == kNoFreeSlot) {
    if (f.slot_count >= kMaxSlotCount) Fail(f, kErrFileTooLong, 0);
    return f.slot_count++;
  }
  const std::int32_t slot = f.free_head;
  if (slot < 1 || slot >= f.slot_count || f.free_count < 1) Fail(f, kErrFreeChain, slot);
  GetRec(f, slot, {work_.data(), f.record_size});
  const std::int32_t next = GetInt32(work_.data() + kFreeLinkOffset);
  if (next != kNoFreeSlot && (next < 1 || next >= f.slot_count)) Fail(f, kErrFreeChain, slot);
  f.free_head = next;
  --f.free_count;
  return slot;
}

void EngineCore::AddRec(RecordFile& f, std::int32_t& rec_no, std::span<const std::uint8_t> record) {
  Proc proc(*this, "AddRec");
  const std::int32_t slot = TakeSlot(f);
  PutRec(f, slot, record);
  rec_no = slot;
}

void EngineCore::DeleteRec(RecordFile& f, std::int32_t rec_no) {
  Proc proc(*this, "DeleteRec");
  if (rec_no < 1 || rec_no >= f.slot_count) Fail(f, kErrRecordNumber, rec_no);
  PutInt32(work_.data() + kFreeLinkOffset, f.free_head);
  PutRec(f, rec_no, {work_.data(), f.record_size});
  f.free_head = rec_no;
  ++f.free_count;
}

void EngineCore::GetRec(RecordFile& f, std::int32_t rec_no, std::span<std::uint8_t> record) {
  Proc proc(*this, "GetRec");
  if (rec_no < 0) Fail(f, kErrReadError, rec_no);
  engine_error_ =
      static_cast<std::uint16_t>(f.file.Seek(static_cast<std::int64_t>(rec_no) * f.record_size));
  Check(f, rec_no);
  const std::size_t want = std::min<std::size_t>(record.size(), f.record_size);
  std::size_t got = 0;
  engine_error_ = static_cast<std::uint16_t>(f.file.Read(record.data(), want, got));
  if (engine_error_ == 0 && got < want) engine_error_ = kErrReadError;
  Check(f, rec_no);
}

void EngineCore::PutRec(RecordFile& f, std::int32_t rec_no, std::span<const std::uint8_t> record) {
  Proc proc(*this, "PutRec");
  // Slot 0 is always there to write (a file that is not open fails below).
  if (rec_no < 0 || (rec_no > 0 && rec_no >= f.slot_count)) Fail(f, kErrRecordNumber, rec_no);
  engine_error_ =
      static_cast<std::uint16_t>(f.file.Seek(static_cast<std::int64_t>(rec_no) * f.record_size));
  Check(f, rec_no);
  const std::uint8_t* bytes = record.data();
  if (record.size() < f.record_size) {
    std::memmove(work_.data(), record.data(), record.size());
    std::fill(work_.begin() + static_cast<std::ptrdiff_t>(record.size()),
              work_.begin() + f.record_size, std::uint8_t{0});
    bytes = work_.data();
  }
  std::int64_t length = 0;
  engine_error_ = static_cast<std::uint16_t>(f.file.Size(length));
  Check(f, rec_no);
  engine_error_ = static_cast<std::uint16_t>(f.file.Write(bytes, f.record_size));
  // An append cut short would leave a partial slot, and every later open
  // would stop on it: the file goes back to its whole slots. The report
  // that follows names the write's error, whatever the cut gives.
  if (engine_error_ != 0 && length <= static_cast<std::int64_t>(rec_no) * f.record_size)
    static_cast<void>(f.file.Truncate(length));
  Check(f, rec_no);
}

}  // namespace parta::cardfile
