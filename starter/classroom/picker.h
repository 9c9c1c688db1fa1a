// The pupil picker: the class list in a framed list of the menu's style.
// Up/Down, PgUp/PgDn, Home/End move the highlight; typed letters jump to the
// first name that begins with them (Backspace takes one back); Enter chooses;
// Esc leaves, except in a kiosk.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "class_list.h"
#include "parta/session.h"

namespace parta::starter {

struct Pick {
  RunResult run;                      // the picker's run (exit code, display)
  std::optional<std::size_t> chosen;  // the pupil's index; nothing after Esc
};

// The title of the picker's run, for the window.
constexpr const char* kPickerTitle = "Выбор ученика";

// Runs the picker through the session; the highlight starts on row `start`.
Pick pick_pupil(Session& session, const std::vector<Pupil>& pupils, bool kiosk,
                std::size_t start = 0);

}  // namespace parta::starter
