/*
 * Works out genotypes, gametes and looks by digit arithmetic on decimal codes. A parent goes
 * through GametesOf and then FillSlots, and Cross pairs the two slot lists cell by cell through
 * Offspring. FillSlots has to come before Cross, which would otherwise read kNoGamete as a gamete.
 */
#include "cross.h"

namespace parta::genetics {
namespace {

std::string PairText(int pair, char dominant, char recessive) {
  if (pair == kDominantPair) return {dominant, dominant};
  if (pair == kMixedPair) return {dominant, recessive};
  return {recessive, recessive};
}

// The allele every gamete of a homozygous pair carries.
int AlleleOf(int pair) { return pair == kDominantPair ? 1 : 0; }

// The sum counts dominant alleles, so 1 + 0 and 0 + 1 both give the mixed pair.
constexpr int PairOf(int first, int second) {
  return first + second == 2 ? kDominantPair : first + second == 1 ? kMixedPair : kRecessivePair;
}

}  // namespace

std::string GenotypeText(Genotype g) {
  return PairText(APair(g), 'A', 'a') + PairText(BPair(g), 'B', 'b');
}

Gametes GametesOf(Genotype g) {
  const bool mixed_a = APair(g) == kMixedPair, mixed_b = BPair(g) == kMixedPair;
  if (mixed_a && mixed_b) return {11, 10, 1, 0};
  if (mixed_a) return {10 + AlleleOf(BPair(g)), AlleleOf(BPair(g)), kNoGamete, kNoGamete};
  if (mixed_b) return {10 * AlleleOf(APair(g)) + 1, 10 * AlleleOf(APair(g)), kNoGamete, kNoGamete};
  return {10 * AlleleOf(APair(g)) + AlleleOf(BPair(g)), kNoGamete, kNoGamete, kNoGamete};
}

Gametes FillSlots(const Gametes& gametes) {
  int count = 0;
  while (count < kSlots && gametes[static_cast<std::size_t>(count)] != kNoGamete) ++count;
  // An empty list goes back as it is, since the modulo below would divide by zero.
  if (count == 0) return gametes;
  Gametes slots{};
  for (std::size_t i = 0; i < kSlots; ++i) slots[i] = gametes[i % static_cast<std::size_t>(count)];
  return slots;
}

Genotype Offspring(Gamete row, Gamete column) {
  // Row 10 and column 1 give PairOf(1, 0) and PairOf(0, 1), which make 1010.
  return MakeGenotype(PairOf(row / 10, column / 10), PairOf(row % 10, column % 10));
}

CrossTable Cross(const Gametes& rows, const Gametes& columns) {
  CrossTable table{};
  for (std::size_t i = 0; i < kSlots; ++i)
    for (std::size_t j = 0; j < kSlots; ++j) table[i][j] = Offspring(rows[i], columns[j]);
  return table;
}

Look LookOf(Genotype g) {
  return {BPair(g) == kRecessivePair ? Surface::Wrinkled : Surface::Smooth,
          APair(g) == kRecessivePair ? 1 : 3};
}

}  // namespace parta::genetics
