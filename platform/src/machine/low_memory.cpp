// The emulated memory below linear 0x1000; other addresses read as 0.
#include <cstdint>

#include "machine/machine.h"
#include "parta/dos.h"

namespace parta::dos {
namespace {

// For example 0x0040:0x0017 gives 0x400 + 0x17 = 0x417. The sum is 32 bits wide, so it does not
// wrap at 1 MB and a high address never lands in low memory.
std::uint32_t linear(std::uint16_t segment, std::uint16_t offset) {
  return std::uint32_t{segment} * 16 + offset;
}

}  // namespace

std::uint8_t PeekByte(std::uint16_t segment, std::uint16_t offset) {
  const auto& memory = current_machine().low_memory;
  const std::uint32_t address = linear(segment, offset);
  return address < memory.size() ? memory[address] : 0;
}

void PokeByte(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
  auto& memory = current_machine().low_memory;
  const std::uint32_t address = linear(segment, offset);
  // A write outside the array is dropped, as the matching read gives 0.
  if (address < memory.size()) memory[address] = value;
}

}  // namespace parta::dos
