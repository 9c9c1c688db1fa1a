/*
 * Tests the genetics arithmetic without a screen. kGenotypes ties each text to its number, so
 * cases are written in letters and looked up with at(), which throws on a text that is not in the
 * map. GametesOf and FillSlots are first checked apart from each other and then chained in the
 * Cross test, in the order a parent goes through them.
 */
#include "cross.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "parta/testing/case_name.h"
#include "parta/testing/print_fields.h"

namespace parta::genetics {
namespace {

// Every genotype by its text.
const std::map<std::string, Genotype> kGenotypes = {{"AABB", 1111}, {"AABb", 1110}, {"AAbb", 1100},
                                                    {"AaBB", 1011}, {"AaBb", 1010}, {"Aabb", 1000},
                                                    {"aaBB", 11},   {"aaBb", 10},   {"aabb", 0}};

TEST(Genotype, TextShowsBothPairs) {
  for (const auto& [text, g] : kGenotypes) EXPECT_EQ(GenotypeText(g), text) << g;
}

struct GameteCase {
  const char* name;
  Gametes gametes;  // as the genotype makes them
  Gametes slots;    // as a parent's four slots
};

PARTA_PRINTS_FIELDS(GameteCase)

class GameteTable : public ::testing::TestWithParam<GameteCase> {};

TEST_P(GameteTable, DominantAlleleFirstAndSlotsRepeated) {
  const GameteCase& c = GetParam();
  EXPECT_EQ(GametesOf(kGenotypes.at(c.name)), c.gametes);
  // The input is the expected list, not the result of GametesOf, so a fault in one function does
  // not fail the check of the other.
  EXPECT_EQ(FillSlots(c.gametes), c.slots);
}

// Letter case tells these names apart: Ab is 10 and aB is 1.
constexpr Gamete AB = 11, Ab = 10, aB = 1, ab = 0, no = kNoGamete;

INSTANTIATE_TEST_SUITE_P(Genotypes, GameteTable,
                         ::testing::Values(GameteCase{"AABB", {AB, no, no, no}, {AB, AB, AB, AB}},
                                           GameteCase{"AAbb", {Ab, no, no, no}, {Ab, Ab, Ab, Ab}},
                                           GameteCase{"aaBB", {aB, no, no, no}, {aB, aB, aB, aB}},
                                           GameteCase{"aabb", {ab, no, no, no}, {ab, ab, ab, ab}},
                                           GameteCase{"AABb", {AB, Ab, no, no}, {AB, Ab, AB, Ab}},
                                           GameteCase{"aaBb", {aB, ab, no, no}, {aB, ab, aB, ab}},
                                           GameteCase{"AaBB", {AB, aB, no, no}, {AB, aB, AB, aB}},
                                           GameteCase{"Aabb", {Ab, ab, no, no}, {Ab, ab, Ab, ab}},
                                           GameteCase{"AaBb", {AB, Ab, aB, ab}, {AB, Ab, aB, ab}}),
                         parta::testing::CaseName{});

// The table is symmetric because a pair does not depend on which parent gave which allele: Ab with
// aB is AaBb both at [1][2] and at [2][1].
TEST(Offspring, EachGeneGetsThePairOfTheTwoAlleles) {
  const Gamete all[] = {AB, Ab, aB, ab};
  const char* const expected[4][4] = {{"AABB", "AABb", "AaBB", "AaBb"},
                                      {"AABb", "AAbb", "AaBb", "Aabb"},
                                      {"AaBB", "AaBb", "aaBB", "aaBb"},
                                      {"AaBb", "Aabb", "aaBb", "aabb"}};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      EXPECT_EQ(Offspring(all[i], all[j]), kGenotypes.at(expected[i][j])) << i << ", " << j;
}

// Joins the cells of each row with single blanks, so a whole table compares as four strings and a
// failure prints readable genotypes.
std::vector<std::string> Rows(const CrossTable& t) {
  std::vector<std::string> rows;
  for (const auto& row : t) {
    std::string s;
    for (Genotype g : row) s += (s.empty() ? "" : " ") + GenotypeText(g);
    rows.push_back(s);
  }
  return rows;
}

TEST(Cross, OfTwoParents) {
  // The first parent supplies the rows and the second the columns, so their order matters when
  // they differ.
  auto cross = [](const char* a, const char* b) {
    return Rows(
        Cross(FillSlots(GametesOf(kGenotypes.at(a))), FillSlots(GametesOf(kGenotypes.at(b)))));
  };
  EXPECT_EQ(cross("AaBb", "AaBb"),
            (std::vector<std::string>{"AABB AABb AaBB AaBb", "AABb AAbb AaBb Aabb",
                                      "AaBB AaBb aaBB aaBb", "AaBb Aabb aaBb aabb"}));
  // Each parent has a single gamete, AB or ab, repeated in four slots, so all sixteen cells are
  // alike.
  EXPECT_EQ(cross("AABB", "aabb"), std::vector<std::string>(4, "AaBb AaBb AaBb AaBb"));
  // Rows AB, Ab, AB, Ab meet columns aB, ab, aB, ab, so one 2 x 2 block appears four times.
  EXPECT_EQ(cross("AABb", "aaBb"),
            (std::vector<std::string>{"AaBB AaBb AaBB AaBb", "AaBb Aabb AaBb Aabb",
                                      "AaBB AaBb AaBB AaBb", "AaBb Aabb AaBb Aabb"}));
  EXPECT_EQ(cross("AABb", "AABb"),
            (std::vector<std::string>{"AABB AABb AABB AABb", "AABb AAbb AABb AAbb",
                                      "AABB AABb AABB AABb", "AABb AAbb AABb AAbb"}));
}

// Colour follows the A pair alone and surface the B pair alone: Aabb is wrinkled with colour 3,
// aaBb smooth with colour 1.
TEST(Look, ADominantAlleleShows) {
  const std::map<std::string, Look> expected = {
      {"AABB", {Surface::Smooth, 3}},   {"AABb", {Surface::Smooth, 3}},
      {"AAbb", {Surface::Wrinkled, 3}}, {"AaBB", {Surface::Smooth, 3}},
      {"AaBb", {Surface::Smooth, 3}},   {"Aabb", {Surface::Wrinkled, 3}},
      {"aaBB", {Surface::Smooth, 1}},   {"aaBb", {Surface::Smooth, 1}},
      {"aabb", {Surface::Wrinkled, 1}}};
  for (const auto& [text, look] : expected) EXPECT_EQ(LookOf(kGenotypes.at(text)), look) << text;
}

}  // namespace
}  // namespace parta::genetics
