// The phone list's card description: a person's contact details in CUSPR.DAT,
// indexed by code (CUSPR.IXC) and by name (CUSPR.IXN).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "parta/cardfile/card.h"

namespace parta::phones {

constexpr std::uint16_t kRecordSize = 337;

// Offsets of the length bytes of the record's texts (the status field is at 0).
constexpr std::size_t kCodeOffset = 4;
constexpr std::size_t kSurnameOffset = 9;
constexpr std::size_t kFirstNameOffset = 40;
constexpr std::size_t kPatronymicOffset = 56;
constexpr std::size_t kOrganisationOffset = 72;
constexpr std::size_t kDateOffset = 113;
constexpr std::size_t kAddress1Offset = 122;
constexpr std::size_t kAddress2Offset = 163;
constexpr std::size_t kTelephoneOffset = 204;
constexpr std::size_t kNote1Offset = 214;
constexpr std::size_t kNote2Offset = 255;
constexpr std::size_t kNote3Offset = 296;

// Field numbers in the field table (the record editor's order), from 0.
enum Field {
  kCode,
  kDate,
  kSurname,
  kFirstName,
  kPatronymic,
  kOrganisation,
  kAddress1,
  kAddress2,
  kTelephone,
  kNote1,
  kNote2,
  kNote3,
  kFieldCount
};

// The name index's key: the first 20 characters of the surname, blanks up to
// 20, then the first 10 of the first name; Latin small letters raised.
std::string BuildNameKey(std::string_view surname, std::string_view first_name);

const cardfile::CardDescription& PhoneCard();

}  // namespace parta::phones
