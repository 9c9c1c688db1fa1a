// How the gallery writes and where its work runs: whole files staged beside
// their place, drawings kept under a key of their file's content, and the
// pupils shared out among worker processes (the drawing code runs one
// machine a process, so the cores are used by processes, not threads).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "parta/frame.h"

namespace parta::starter {

// Writes a file of its own beside file and renames it over file: a full disk
// leaves the old file whole, never a cut one. With sync the file's data is
// on the disk before the rename; without, a later sync_disk_of must be.
enum class Sync { kNow, kLater };
bool write_staged(const std::filesystem::path& file, std::string_view bytes,
                  Sync sync = Sync::kNow);
// A picture of up to 256 colours as an indexed PNG (smaller, and faster to
// write), any other as RGB.
bool write_png_staged(const std::filesystem::path& file, const Picture& picture,
                      Sync sync = Sync::kNow);
// Puts on the disk what was written on the file system holding dir: one sync
// for many files written with Sync::kLater.
bool sync_disk_of(const std::filesystem::path& dir);

// The file's bytes, or "" when it cannot be read (a missing page).
std::string bytes_or_empty(const std::filesystem::path& file);

// A name for what a drawing is drawn from: the kind of drawing and the
// bytes of every file it reads (two independent 64-bit FNV-1a sums and the
// size, as 40 hex digits and a length).
std::string content_key(std::string_view kind, const std::vector<std::vector<std::uint8_t>>& parts);

// Runs body(worker) for worker 0..count-1, each in a process of its own,
// and waits for them all; false when one did not end normally. With one
// worker, or when no process can be started, runs them one after another
// here.
bool run_in_workers(int count, const std::function<void(int worker)>& body);

}  // namespace parta::starter
