#include "dos/dos_buffers.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace parta::dos_buffers {
namespace {

constexpr auto kBlock = static_cast<std::int64_t>(kBlockSize);

std::int64_t block_start(std::int64_t index) { return index * kBlock; }

}  // namespace

DiskBuffers::DiskBuffers(std::size_t capacity_blocks)
    : capacity_(std::max<std::size_t>(capacity_blocks, 1)) {}

BufferedFile* DiskBuffers::attach(int fd, bool truncated) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return nullptr;
  const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
  auto [at, is_new] = files_.try_emplace(id);
  BufferedFile& file = at->second;
  if (is_new) {
    file.id = id;
    file.length = st.st_size;
  } else if (truncated) {
    drop_blocks(file);
    file.length = 0;
  }
  ++file.handles;
  return &file;
}

void DiskBuffers::detach(BufferedFile* file) {
  if (file == nullptr || --file->handles > 0) return;
  drop_blocks(*file);
  files_.erase(file->id);
}

Block* DiskBuffers::find(BufferedFile& file, std::int64_t index) {
  const auto at = file.blocks.find(index);
  if (at == file.blocks.end()) return nullptr;
  used_.splice(used_.begin(), used_, at->second);
  return &*at->second;
}

// A block for new contents: a spare one, a new one while there is room, else
// the least recently used one.
BlockList::iterator DiskBuffers::take_block() {
  if (!spare_.empty()) {
    used_.splice(used_.begin(), spare_, spare_.begin());
  } else if (used_.size() < capacity_) {
    used_.emplace_front();
  } else {
    Block& oldest = used_.back();
    oldest.owner->blocks.erase(oldest.index);
    used_.splice(used_.begin(), used_, std::prev(used_.end()));
  }
  return used_.begin();
}

// Reads block index of file from the host. A file found shorter than its kept
// length cannot happen while the program is the only writer; should it, the
// file ends where the read ended.
Block* DiskBuffers::fill(BufferedFile& file, int fd, std::int64_t index, bool& ok) {
  ok = true;
  const std::int64_t start = block_start(index);
  const auto want = static_cast<std::size_t>(std::min(kBlock, file.length - start));
  const BlockList::iterator at = take_block();
  Block& block = *at;
  std::size_t got = 0;
  while (got < want) {
    const ssize_t r =
        ::pread(fd, block.bytes.data() + got, want - got, static_cast<off_t>(start) + got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) ok = false;
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  if (ok && got < want) {
    file.length = start + static_cast<std::int64_t>(got);
    drop_from(file, index);
  }
  if (!ok || got == 0) {
    spare_.splice(spare_.begin(), used_, at);
    return nullptr;
  }
  block.owner = &file;
  block.index = index;
  block.size = got;
  file.blocks[index] = at;
  return &block;
}

bool DiskBuffers::read(BufferedFile& file, int fd, std::int64_t position, void* buffer,
                       std::size_t n, std::size_t& got) {
  got = 0;
  auto* out = static_cast<std::uint8_t*>(buffer);
  std::int64_t at = position;
  while (got < n && at < file.length) {
    const std::int64_t index = at / kBlock;
    Block* block = find(file, index);
    if (block == nullptr) {
      bool ok = true;
      block = fill(file, fd, index, ok);
      if (!ok) return false;
      if (block == nullptr) break;
    }
    const auto offset = static_cast<std::size_t>(at - block_start(index));
    if (offset >= block->size) break;
    const std::size_t take = std::min(n - got, block->size - offset);
    std::memcpy(out + got, block->bytes.data() + offset, take);
    got += take;
    at += static_cast<std::int64_t>(take);
  }
  return true;
}

bool DiskBuffers::write(BufferedFile& file, int fd, std::int64_t position, const void* buffer,
                        std::size_t n, std::size_t& done) {
  done = 0;
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  bool ok = true;
  while (done < n) {
    const ssize_t r = ::pwrite(fd, bytes + done, n - done, static_cast<off_t>(position) + done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(r);
  }
  written(file, position, bytes, done);
  return ok;
}

// n bytes reached the file at position: the blocks they fall in take them,
// and a write past the end grows the file, the gap before it reading as zeros.
// Only the last block can be short, so it is the one that grows.
void DiskBuffers::written(BufferedFile& file, std::int64_t position, const std::uint8_t* bytes,
                          std::size_t n) {
  if (n == 0) return;
  const std::int64_t end = position + static_cast<std::int64_t>(n);
  if (end > file.length) {
    if (Block* last = find(file, file.length / kBlock)) {
      const auto grown = static_cast<std::size_t>(std::min(kBlock, end - block_start(last->index)));
      std::fill(last->bytes.begin() + static_cast<std::ptrdiff_t>(last->size),
                last->bytes.begin() + static_cast<std::ptrdiff_t>(grown), std::uint8_t{0});
      last->size = grown;
    }
    file.length = end;
  }
  for (std::int64_t index = position / kBlock; index <= (end - 1) / kBlock; ++index) {
    Block* block = find(file, index);
    if (block == nullptr) continue;
    const std::int64_t start = block_start(index);
    const std::int64_t from = std::max(position, start);
    const std::int64_t to = std::min(end, start + kBlock);
    std::memcpy(block->bytes.data() + (from - start), bytes + (from - position),
                static_cast<std::size_t>(to - from));
  }
}

bool DiskBuffers::truncate(BufferedFile& file, int fd, std::int64_t size) {
  if (::ftruncate(fd, static_cast<off_t>(size)) != 0) return false;
  // The block the new end falls in is read again when it is wanted, so no
  // block holds bytes past the end nor misses the zeros of a longer file.
  drop_from(file, std::min(size, file.length) / kBlock);
  file.length = size;
  return true;
}

void DiskBuffers::drop_blocks(BufferedFile& file) { drop_from(file, 0); }

void DiskBuffers::drop_from(BufferedFile& file, std::int64_t first_index) {
  for (auto at = file.blocks.begin(); at != file.blocks.end();) {
    if (at->first < first_index) {
      ++at;
      continue;
    }
    spare_.splice(spare_.begin(), used_, at->second);
    at = file.blocks.erase(at);
  }
}

}  // namespace parta::dos_buffers
