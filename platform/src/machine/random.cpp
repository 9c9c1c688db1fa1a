// Randomize, Random and RandomReal on a splitmix64 generator. Without
// Randomize the sequence starts from state 0, so runs repeat exactly.
#include "machine/machine.h"
#include "parta/crt.h"

namespace parta::crt {
namespace {

// The state moves by a fixed step and the output is mixed from a copy, so the same state gives the
// same sequence.
std::uint64_t next(RandomState& r) {
  std::uint64_t z = (r.state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

void Randomize() {
  Machine& m = current_machine();
  // A seed in the settings replaces the clock, so a run that calls Randomize can still be
  // repeated.
  if (const auto seed = m.session.settings().seed) {
    m.random.state = *seed;
    return;
  }
  const Time t = GetTime();
  const Date d = GetDate();
  // Each factor exceeds the largest value added after it, so different times give different
  // states: 59.99 seconds adds 5999, below 6000.
  std::uint64_t s = static_cast<std::uint64_t>(d.year) * 13 + static_cast<std::uint64_t>(d.month);
  s = s * 32 + static_cast<std::uint64_t>(d.day);
  s = s * 24 + static_cast<std::uint64_t>(t.hour);
  s = s * 60 + static_cast<std::uint64_t>(t.minute);
  s = s * 6000 + static_cast<std::uint64_t>(t.second * 100 + t.hundredths);
  m.random.state = s;
}

int Random(int n) {
  // Returns without drawing a number, so the sequence does not advance.
  if (n <= 0) return 0;
  const std::uint64_t high = next(current_machine().random) >> 32;
  // Scales 32 random bits to 0..n-1: with n = 6, a high of 0x80000000 gives 3. The product fits in
  // 64 bits.
  return static_cast<int>((high * static_cast<std::uint64_t>(n)) >> 32);
}

double RandomReal() {
  // Keeps 53 bits, the precision of a double, so the result is at least 0 and below 1.
  return static_cast<double>(next(current_machine().random) >> 11) * 0x1.0p-53;
}

}  // namespace parta::crt
