// The classroom edition of the page: with a class.txt beside index.html the
// page starts with the pupil picker, and each pupil's drive C is their own
// folder of the page's storage (DATA/pupils/FOLDER/C).
#pragma once

#include <filesystem>
#include <optional>

#include "classroom.h"
#include "parta/session.h"

namespace parta::web {

// The class list the page fetched, as the classroom on the settings' data
// folder; nothing without one. Throws starter::ClassListError for a bad list (its message
// names the list "class.txt", as the native launcher names its file).
std::optional<starter::Classroom> page_classroom(const Settings& settings);

// Shows why the classroom cannot start in the page, in place of the screen.
void show_class_list_error(const char* message);

}  // namespace parta::web
