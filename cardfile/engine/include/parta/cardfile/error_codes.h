// Error codes of the engine's fatal report. Below 1000 they are the DOS and
// run-time file error numbers the file steps return; 1000-1005 are the
// engine's own; from 1006 on they name damaged files and the engine's limits.
#pragma once

#include <cstdint>
#include <string_view>

namespace parta::cardfile {

constexpr std::uint16_t kErrTooManyOpenFiles = 4;
constexpr std::uint16_t kErrInUse = 32;  // locked by another program
constexpr std::uint16_t kErrFileExists = 80;
constexpr std::uint16_t kErrReadError = 100;
constexpr std::uint16_t kErrWriteError = 101;
constexpr std::uint16_t kErrRecordTooBig = 1000;
constexpr std::uint16_t kErrRecordTooSmall = 1001;
constexpr std::uint16_t kErrKeyTooLong = 1002;
constexpr std::uint16_t kErrDataRecordSize = 1003;
constexpr std::uint16_t kErrIndexPageSize = 1004;
constexpr std::uint16_t kErrNoMemory = 1005;
constexpr std::uint16_t kErrBadHeader = 1006;
constexpr std::uint16_t kErrPartialSlot = 1007;
constexpr std::uint16_t kErrFreeChain = 1008;
constexpr std::uint16_t kErrBadPage = 1009;
constexpr std::uint16_t kErrTreeTooDeep = 1010;
constexpr std::uint16_t kErrIndexFull = 1011;
constexpr std::uint16_t kErrRecordNumber = 1012;
constexpr std::uint16_t kErrFileTooLong = 1013;

// The exit code of a program the fatal report ended: never 0, so a card that
// was not stored is never reported as success.
constexpr int kExitFatalReport = 4;

// The message for a code, empty for codes without one.
std::string_view ErrorText(std::uint16_t code);

}  // namespace parta::cardfile
