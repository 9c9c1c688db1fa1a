// The country reference's card description: countries in CUSGE.DAT, indexed
// by country (CUSGE.IXC) and by capital (CUSGE.IXN).
#pragma once

#include <cstddef>
#include <cstdint>

#include "parta/cardfile/card.h"

namespace parta::countries {

constexpr std::uint16_t kRecordSize = 236;

// Offsets of the length bytes of the record's texts (the status field is at 0).
constexpr std::size_t kCountryOffset = 4;
constexpr std::size_t kCapitalOffset = 35;
constexpr std::size_t kTerritoryOffset = 51;
constexpr std::size_t kPopulationOffset = 72;
constexpr std::size_t kContinentOffset = 103;
constexpr std::size_t kNote1Offset = 113;
constexpr std::size_t kNote2Offset = 154;
constexpr std::size_t kNote3Offset = 195;

// Field numbers in the field table (the record editor's order), from 0.
enum Field {
  kCountry,
  kCapital,
  kTerritory,
  kPopulation,
  kContinent,
  kNote1,
  kNote2,
  kNote3,
  kFieldCount
};

const cardfile::CardDescription& CountryCard();

}  // namespace parta::countries
