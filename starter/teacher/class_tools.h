// `parta class TOOL ...`: the teacher's tools over the pupils' folders of
// the class list. They work while pupils use the suite: they read the card
// files under a shared lock and never write a file a pupil has.
#pragma once

#include <cstdint>
#include <span>

#include "bundled_files.h"
#include "command_line.h"
#include "parta/session.h"

namespace parta::starter {

// 0 when done, 1 when some pupils or files were left out (the output says
// which), 2 when it cannot run (no class list, a bad operand).
int run_class_tool(const CommandLine& command, const Settings& settings,
                   std::span<const std::uint8_t> catalogue, std::span<const BundledFile> files);

}  // namespace parta::starter
