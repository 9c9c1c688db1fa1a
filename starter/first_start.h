// Where the pupil's files live when no drives are given: drive C below the
// user's data directory, laid out on first start.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "bundled_files.h"
#include "parta/session.h"

namespace parta::starter {

// Makes data_dir/C with INDEX.DAT (written only when missing, so that the
// pupil's own catalogue survives updates) and every lesson directory of drive
// C the catalogue names, with the files its lesson ships where none of them
// is there yet; returns data_dir/C. Throws std::filesystem_error.
std::filesystem::path lay_out_drive_c(const std::filesystem::path& data_dir,
                                      std::span<const std::uint8_t> catalogue,
                                      std::span<const BundledFile> files = {});

// Makes the next lay-out write the bundled catalogue again, keeping the
// pupil's files: data_dir/C/INDEX.DAT becomes INDEX.BAK (in place of an older
// one), unless it holds the bundled catalogue already, so that a second reset
// never drops the pupil's catalogue. Returns the backup made, if any. Throws
// std::filesystem_error.
std::optional<std::filesystem::path> reset_catalogue(const std::filesystem::path& data_dir,
                                                     std::span<const std::uint8_t> catalogue);

// Without PARTA_DRIVES: drive C becomes the laid-out folder below the
// settings' data_dir and the current drive. With it, the settings stay as given.
void prepare_drives(Settings& settings, std::span<const std::uint8_t> catalogue,
                    std::span<const BundledFile> files = {});

}  // namespace parta::starter
