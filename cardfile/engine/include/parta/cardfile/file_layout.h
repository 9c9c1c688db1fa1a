// On-disk layout of the engine's files. Every file is a record file: a
// sequence of slots of RecordSize bytes, numbered from 0. All integers are
// little-endian, int32 values two's complement.
//
// Slot 0, the header:
//   offset  0  int32   FreeHead    first free slot, -1 when none is free
//   offset  4  int32   FreeCount   free slots in the chain
//   offset  8  int32   RootPage    index files: root page, 0 for an empty tree;
//                                  data files: 0
//   offset 12  uint16  RecordSize  slot size in bytes
//   offset 14  ...     zero to the end of the slot
// A free slot holds the next free slot's number (int32, -1 at the end of the
// chain) in bytes 0-3; its other bytes mean nothing. Data records keep a status
// int32 at offset 0 that is 0 in every live record, so a scan tells live
// records from free slots.
//
// An index file's slots from 1 on hold B-tree pages of 509 + 56 * KeyLength
// bytes (the page size is the file's RecordSize):
//   offset 0  uint8  ItemCount   items in use, 0..56
//   offset 1  int32  LeftChild   page holding the entries below item 1; 0 in a leaf
//   offset 5 + (i - 1) * (KeyLength + 9): item i, i = 1..56, all 56 always written:
//     +0  int32  RecordNo     data record number
//     +4  int32  RightChild   page of the entries between item i and i + 1; 0 in a leaf
//     +8  uint8  key length   0..KeyLength
//     +9  KeyLength bytes     key characters, the first key-length bytes count
// Page numbers are slot numbers (1 and up); 0 means no page.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace parta::cardfile {

// Header offsets.
constexpr std::size_t kFreeHeadOffset = 0;
constexpr std::size_t kFreeCountOffset = 4;
constexpr std::size_t kRootPageOffset = 8;
constexpr std::size_t kRecordSizeOffset = 12;
constexpr std::size_t kHeaderSize = 14;
// Free slot: the link to the next free slot.
constexpr std::size_t kFreeLinkOffset = 0;
constexpr std::int32_t kNoFreeSlot = -1;
// Data record: the status field.
constexpr std::size_t kStatusOffset = 0;
constexpr std::size_t kStatusFieldSize = 4;

// Page offsets.
constexpr std::size_t kItemCountOffset = 0;
constexpr std::size_t kLeftChildOffset = 1;
constexpr std::size_t kFirstItemOffset = 5;
constexpr std::size_t kItemRecordNoOffset = 0;
constexpr std::size_t kItemRightChildOffset = 4;
constexpr std::size_t kItemKeyLengthOffset = 8;
constexpr std::size_t kItemKeyOffset = 9;

constexpr int kMaxKeyLen = 30;
constexpr int kPageItems = 56;
constexpr int kHalfPage = 28;
constexpr int kCacheSize = 29;
// Levels of pages a tree may have. A tree of 9 levels would need at least
// 2 * 29^8 - 1 entries, more than a file has record numbers, so an index
// never fills up; the pages are the same at any depth.
constexpr int kMaxDepth = 8;

// 509 + 56 * key length: 733 for key length 4, 2,189 for 30.
constexpr std::size_t PageSize(int key_length) {
  return kFirstItemOffset + static_cast<std::size_t>(kPageItems) *
                                (kItemKeyOffset + static_cast<std::size_t>(key_length));
}
// The largest slot the engine handles (an index page of key length 30) and the
// size of its work buffer, one page cache entry.
constexpr std::size_t kLargestSlot = PageSize(kMaxKeyLen);
constexpr std::size_t kWorkBufferSize = 2198;
// Slot numbers are int32 and the next appended slot gets SlotCount, so a file
// holds fewer slots than the int32 limit.
constexpr std::int64_t kMaxSlotCount = 0x7FFFFFFF;

std::int32_t GetInt32(const std::uint8_t* bytes);
void PutInt32(std::uint8_t* bytes, std::int32_t value);
std::uint16_t GetUint16(const std::uint8_t* bytes);
void PutUint16(std::uint8_t* bytes, std::uint16_t value);

struct FileHeader {
  std::int32_t free_head = kNoFreeSlot;
  std::int32_t free_count = 0;
  std::int32_t root_page = 0;
  std::uint16_t record_size = 0;
  bool operator==(const FileHeader&) const = default;
};

// Writes the 14 header bytes and zeros to the end of the slot.
void EncodeHeader(const FileHeader& header, std::span<std::uint8_t> slot);
// Needs at least kHeaderSize bytes.
FileHeader DecodeHeader(std::span<const std::uint8_t> slot);

// One entry of a page: a key and the data record it names, and the page of the
// entries above it.
struct Item {
  std::int32_t record_no = 0;
  std::int32_t right_child = 0;
  std::uint8_t key_length = 0;
  std::array<std::uint8_t, kMaxKeyLen> key{};

  std::string_view Key() const {
    return {reinterpret_cast<const char*>(key.data()),
            key_length <= kMaxKeyLen ? key_length : std::size_t{kMaxKeyLen}};
  }
  void SetKey(std::string_view text);  // at most kMaxKeyLen characters kept
};

// A page in memory. Items are numbered from 1, as on disk.
struct Page {
  std::uint8_t item_count = 0;
  std::int32_t left_child = 0;
  std::array<Item, kPageItems> items{};

  Item& item(int i) { return items[static_cast<std::size_t>(i - 1)]; }
  const Item& item(int i) const { return items[static_cast<std::size_t>(i - 1)]; }
  bool IsLeaf() const { return left_child == 0; }
  // The page below position r: LeftChild for 0, else item r's RightChild.
  std::int32_t Child(int r) const { return r == 0 ? left_child : item(r).right_child; }
};

// Packs all 56 items with the file's key length into a slot of PageSize bytes.
void PackPage(const Page& page, int key_length, std::span<std::uint8_t> slot);
// The reverse. Key lengths are read as stored (ValidatePage tells whether
// they fit); key bytes beyond the file's key length are cleared.
void UnpackPage(std::span<const std::uint8_t> slot, int key_length, Page& page);

// What can be wrong with a page read from an index file.
enum class PageFault {
  kNone,
  kItemCount,     // 0 or above 56
  kKeyLength,     // an item's key is longer than the index's
  kChildLink,     // a child link at or beyond the slot count, or negative
  kMixedChildren  // some children 0, some not: neither leaf nor inner page
};
PageFault ValidatePage(const Page& page, int key_length, std::int32_t slot_count);
std::string_view PageFaultText(PageFault fault);

// Entry order: key bytes as unsigned values, a proper prefix first; with
// duplicates allowed, equal keys by record number. Negative, zero, positive.
int CompareEntries(std::string_view key_a, std::int32_t record_a, std::string_view key_b,
                   std::int32_t record_b, bool duplicates);

}  // namespace parta::cardfile
