// Disk buffers of one machine, as DOS keeps them: a cache of file blocks
// shared by every open handle of the same host file (device + inode), so two
// handles on one file always see the same bytes.
//
// Writes go through: each one reaches the OS at once with pwrite, and the
// cached blocks it touches are brought up to date. Reads are served from the
// cache; a missing block is filled with one pread. The cache is sound only
// because nothing outside the running program writes its files while it runs
// (a DOS machine runs one program at a time): the buffers never ask the host
// whether a file changed under them. The length of each file is kept here
// too, which is why no block ever holds bytes past the end of its file.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <unordered_map>
#include <utility>

namespace parta::dos_buffers {

// Block size and capacity were chosen with engine-bench, whose ordered scans
// read a card file in key order, i.e. at random. Scan of 20,000 cards (three
// files of about 8.2 MiB in all), seconds, unbuffered 0.036:
//            2 MiB   4 MiB   8 MiB   16 MiB
//   1 KiB    0.029   0.023   0.0089  0.0062
//   4 KiB    0.025   0.021   0.0081  0.0059
//   16 KiB   0.035   0.023   0.0046  0.0052
// 4 KiB (the host's page size) is best or near it at every capacity; larger
// blocks win a little once everything fits and lose badly when it does not.
// 16 MiB holds such a list twice over; blocks are taken only as they are
// needed, so a run that reads little holds little.
constexpr std::size_t kBlockSize = 4096;
constexpr std::size_t kCapacityBlocks = 4096;

struct BufferedFile;

struct Block {
  BufferedFile* owner = nullptr;
  std::int64_t index = 0;  // position / kBlockSize
  std::size_t size = 0;    // bytes of the file in it: kBlockSize, less only at the end
  std::array<std::uint8_t, kBlockSize> bytes;
};

using BlockList = std::list<Block>;

// What the buffers know of one host file.
struct BufferedFile {
  std::pair<dev_t, ino_t> id;
  int handles = 0;          // open handles on it
  std::int64_t length = 0;  // the file's length, kept up to date by every write
  std::unordered_map<std::int64_t, BlockList::iterator> blocks;
};

class DiskBuffers {
 public:
  explicit DiskBuffers(std::size_t capacity_blocks = kCapacityBlocks);
  DiskBuffers(const DiskBuffers&) = delete;
  DiskBuffers& operator=(const DiskBuffers&) = delete;

  // A new handle on the file fd is open on. truncated: fd was just opened
  // with O_TRUNC, so whatever was cached of the file is gone. nullptr when
  // the host cannot tell which file fd is.
  BufferedFile* attach(int fd, bool truncated);
  // A handle let go; the last one drops the file's blocks.
  void detach(BufferedFile* file);

  // Up to n bytes at position, through the cache; fd is a readable descriptor
  // of file. got tells how many came (fewer at the end of the file). False
  // when the host failed a read.
  bool read(BufferedFile& file, int fd, std::int64_t position, void* buffer, std::size_t n,
            std::size_t& got);
  // Writes n bytes at position with pwrite; done tells how many reached the
  // file, and the cache and length follow them. False when the host failed.
  bool write(BufferedFile& file, int fd, std::int64_t position, const void* buffer, std::size_t n,
             std::size_t& done);

  // Cuts or lengthens the file to size with ftruncate; the cache follows.
  // False when the host failed.
  bool truncate(BufferedFile& file, int fd, std::int64_t size);

  std::size_t cached_blocks() const { return used_.size(); }

 private:
  Block* find(BufferedFile& file, std::int64_t index);
  Block* fill(BufferedFile& file, int fd, std::int64_t index, bool& ok);
  BlockList::iterator take_block();
  void drop_blocks(BufferedFile& file);
  void drop_from(BufferedFile& file, std::int64_t first_index);
  void written(BufferedFile& file, std::int64_t position, const std::uint8_t* bytes, std::size_t n);

  std::size_t capacity_;
  BlockList used_;   // cached blocks, most recently used first
  BlockList spare_;  // dropped blocks, kept for reuse
  std::map<std::pair<dev_t, ino_t>, BufferedFile> files_;
};

}  // namespace parta::dos_buffers
