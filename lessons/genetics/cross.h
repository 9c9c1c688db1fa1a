// Two genes and their crosses, apart from the screen. Gene A gives the colour
// (dominant A brown, recessive a green), gene B the surface (dominant B
// smooth, recessive b wrinkled).
#pragma once

#include <array>
#include <string>

namespace parta::genetics {

// A gene pair: both alleles dominant, one of each, or both recessive.
constexpr int kDominantPair = 11, kMixedPair = 10, kRecessivePair = 0;

// A pair * 100 + B pair: 1111 is AABB, 1010 AaBb, 0 aabb.
using Genotype = int;
constexpr Genotype MakeGenotype(int a_pair, int b_pair) { return a_pair * 100 + b_pair; }
constexpr int APair(Genotype g) { return g / 100; }
constexpr int BPair(Genotype g) { return g % 100; }

// A allele * 10 + B allele (1 dominant, 0 recessive): 11 AB, 10 Ab, 1 aB, 0 ab.
using Gamete = int;
constexpr Gamete kNoGamete = 3;  // an empty slot of a list

constexpr int kSlots = 4;
using Gametes = std::array<Gamete, kSlots>;
using CrossTable = std::array<std::array<Genotype, kSlots>, kSlots>;

// "AA", "Aa" or "aa", then "BB", "Bb" or "bb".
std::string GenotypeText(Genotype g);

// The different gametes of a genotype, the rest of the list empty: one when
// both genes are homozygous; two when one gene is heterozygous, the one with
// its dominant allele first; AB, Ab, aB, ab when both are.
Gametes GametesOf(Genotype g);

// The four slots of a parent: a single gamete in all four, two as first,
// second, first, second, four in their order.
Gametes FillSlots(const Gametes& gametes);

// The offspring of two gametes: for each gene the pair of their alleles.
Genotype Offspring(Gamete row, Gamete column);

// Row i from row gamete i, column j from column gamete j.
CrossTable Cross(const Gametes& rows, const Gametes& columns);

enum class Surface { Smooth, Wrinkled };

// How an organism of the genotype looks: a dominant allele shows.
struct Look {
  Surface surface;
  int colour;  // 3 with an A, 1 without
  bool operator==(const Look&) const = default;
};
Look LookOf(Genotype g);

}  // namespace parta::genetics
