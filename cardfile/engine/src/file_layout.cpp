// Encoding of headers and pages; the layout itself is described in file_layout.h.
#include "parta/cardfile/file_layout.h"

#include <algorithm>
#include <cstring>

namespace parta::cardfile {

// Converts file headers and index pages between structs and bytes, and defines the order of index
// entries. Numbers are stored low byte first and moved byte by byte, so neither the host's byte
// order nor alignment matters. The encoders and decoders check no sizes: the caller must pass a
// slot large enough for the layout. UnpackPage accepts whatever the bytes say, so ValidatePage has
// to run on the result before its counts and links are relied on.
std::int32_t GetInt32(const std::uint8_t* bytes) {
  // Each byte is widened to unsigned before shifting, since a top byte of 0x80 or more would not
  // fit a signed int after a shift by 24.
  const std::uint32_t v =
      static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
      static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  return static_cast<std::int32_t>(v);
}

void PutInt32(std::uint8_t* bytes, std::int32_t value) {
  // Going through unsigned keeps the bit pattern of negative values: -2 is stored as FE FF FF FF.
  const auto v = static_cast<std::uint32_t>(value);
  bytes[0] = static_cast<std::uint8_t>(v);
  bytes[1] = static_cast<std::uint8_t>(v >> 8);
  bytes[2] = static_cast<std::uint8_t>(v >> 16);
  bytes[3] = static_cast<std::uint8_t>(v >> 24);
}

std::uint16_t GetUint16(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

void PutUint16(std::uint8_t* bytes, std::uint16_t value) {
  bytes[0] = static_cast<std::uint8_t>(value);
  bytes[1] = static_cast<std::uint8_t>(value >> 8);
}

void EncodeHeader(const FileHeader& header, std::span<std::uint8_t> slot) {
  // Clears the whole slot first, so bytes between and after the fields never carry leftovers from
  // the buffer.
  std::fill(slot.begin(), slot.end(), std::uint8_t{0});
  PutInt32(slot.data() + kFreeHeadOffset, header.free_head);
  PutInt32(slot.data() + kFreeCountOffset, header.free_count);
  PutInt32(slot.data() + kRootPageOffset, header.root_page);
  PutUint16(slot.data() + kRecordSizeOffset, header.record_size);
}

FileHeader DecodeHeader(std::span<const std::uint8_t> slot) {
  FileHeader h;
  h.free_head = GetInt32(slot.data() + kFreeHeadOffset);
  h.free_count = GetInt32(slot.data() + kFreeCountOffset);
  h.root_page = GetInt32(slot.data() + kRootPageOffset);
  h.record_size = GetUint16(slot.data() + kRecordSizeOffset);
  return h;
}

// Text beyond kMaxKeyLen is cut silently. Bytes of key past the new length keep their old
// contents, so readers must go by key_length.
void Item::SetKey(std::string_view text) {
  const std::size_t n = std::min(text.size(), std::size_t{kMaxKeyLen});
  std::memcpy(key.data(), text.data(), n);
  key_length = static_cast<std::uint8_t>(n);
}

namespace {

// Items count from 1 and are spaced by the index's key length, not by each item's own. With
// key_length 10, item 3 starts 2 * (kItemKeyOffset + 10) bytes after item 1.
std::size_t ItemOffset(int i, int key_length) {
  return kFirstItemOffset +
         static_cast<std::size_t>(i - 1) * (kItemKeyOffset + static_cast<std::size_t>(key_length));
}

}  // namespace

void PackPage(const Page& page, int key_length, std::span<std::uint8_t> slot) {
  std::uint8_t* out = slot.data();
  out[kItemCountOffset] = page.item_count;
  PutInt32(out + kLeftChildOffset, page.left_child);
  // Writes all kPageItems places, including those past item_count, so a packed page has the same
  // size however full it is.
  for (int i = 1; i <= kPageItems; ++i) {
    const Item& item = page.item(i);
    std::uint8_t* at = out + ItemOffset(i, key_length);
    PutInt32(at + kItemRecordNoOffset, item.record_no);
    PutInt32(at + kItemRightChildOffset, item.right_child);
    at[kItemKeyLengthOffset] = item.key_length;
    std::memcpy(at + kItemKeyOffset, item.key.data(), static_cast<std::size_t>(key_length));
  }
}

void UnpackPage(std::span<const std::uint8_t> slot, int key_length, Page& page) {
  const std::uint8_t* in = slot.data();
  page.item_count = in[kItemCountOffset];
  page.left_child = GetInt32(in + kLeftChildOffset);
  for (int i = 1; i <= kPageItems; ++i) {
    Item& item = page.item(i);
    const std::uint8_t* at = in + ItemOffset(i, key_length);
    item.record_no = GetInt32(at + kItemRecordNoOffset);
    item.right_child = GetInt32(at + kItemRightChildOffset);
    item.key_length = at[kItemKeyLengthOffset];
    // Clears the tail beyond key_length, which the copy below does not reach and which may hold a
    // key from the page's previous use.
    item.key.fill(0);
    std::memcpy(item.key.data(), at + kItemKeyOffset, static_cast<std::size_t>(key_length));
  }
}

// Returns the first fault met. Items past item_count are not examined, and a page without items
// counts as a fault.
PageFault ValidatePage(const Page& page, int key_length, std::int32_t slot_count) {
  if (page.item_count == 0 || page.item_count > kPageItems) return PageFault::kItemCount;
  // With slot_count 5, links 1 to 4 pass; 0 means no child and is never a valid link.
  auto link_ok = [slot_count](std::int32_t link) { return link >= 1 && link < slot_count; };
  const bool leaf = page.IsLeaf();
  if (!leaf && !link_ok(page.left_child)) return PageFault::kChildLink;
  for (int i = 1; i <= page.item_count; ++i) {
    const Item& item = page.item(i);
    if (item.key_length > key_length) return PageFault::kKeyLength;
    if (leaf && item.right_child != 0) return PageFault::kMixedChildren;
    // Tested before link_ok, which would also reject 0 but report it as a bad link instead of a
    // mixed page.
    if (!leaf && item.right_child == 0) return PageFault::kMixedChildren;
    if (!leaf && !link_ok(item.right_child)) return PageFault::kChildLink;
  }
  return PageFault::kNone;
}

std::string_view PageFaultText(PageFault fault) {
  switch (fault) {
    case PageFault::kNone:
      return "page is sound";
    case PageFault::kItemCount:
      return "item count outside 1..56";
    case PageFault::kKeyLength:
      return "key longer than the index's key length";
    case PageFault::kChildLink:
      return "child page link outside the file";
    case PageFault::kMixedChildren:
      return "page is neither a leaf nor an inner page";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

int CompareEntries(std::string_view key_a, std::int32_t record_a, std::string_view key_b,
                   std::int32_t record_b, bool duplicates) {
  const std::size_t n = std::min(key_a.size(), key_b.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so bytes from 0x80 up sort after ASCII even where char is signed.
    const auto a = static_cast<std::uint8_t>(key_a[i]);
    const auto b = static_cast<std::uint8_t>(key_b[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  // When one key is a prefix of the other, the shorter sorts first: "AB" before "ABC".
  if (key_a.size() != key_b.size()) return key_a.size() < key_b.size() ? -1 : 1;
  // Record numbers break ties only with duplicates allowed: "AB" with record 5 against "AB" with
  // record 9 gives -1 then, and 0 otherwise.
  if (!duplicates || record_a == record_b) return 0;
  return record_a < record_b ? -1 : 1;
}

}  // namespace parta::cardfile
