// What a menu hands to the starter that ran it. It ends with kExitStart after
// leaving the chosen program's file name at 0000:0510 (a length byte, the
// name's CP866 bytes, a zero), or with kExitEnd and no request. The menu writes
// the request, the session reads it back after the run, the launcher acts on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace parta::start_request {

constexpr int kExitStart = 1;
constexpr int kExitEnd = 10;

constexpr std::uint16_t kSegment = 0x0000;
constexpr std::uint16_t kOffset = 0x0510;
constexpr std::size_t kAddress = std::size_t{kSegment} * 16 + kOffset;

// The file name of a request as the session read it: the bytes after the
// length byte up to the terminating zero.
inline std::string FileName(std::span<const std::uint8_t> request) {
  std::string name;
  for (std::size_t i = 1; i < request.size() && request[i] != 0; ++i)
    name += static_cast<char>(request[i]);
  return name;
}

}  // namespace parta::start_request
