// The program's start and end as far as projects and settings go, around
// the instance counter.
//
// Start (inside the counter's start-up section): with a project option the
// project is opened (or created with "new-project" too), and a failure ends
// the start; with "new-project" alone an untitled project is made; with
// neither the active project of the last run is reopened when it still
// exists, a failure only being shown. An instance counts under its project
// when an option named one, else under no project. Once started, the
// frameworks read the user's "Frameworks.xml" (FrameworksSource_y) until
// the end.
//
// End (inside the counter's exit section): only the last instance of a
// project saves: the project's files, and the user's too when it is also
// the last instance of the program; then it records the active project (a
// named project's URL, none, or for an untitled project what was there).
#pragma once

#include "IO/URL_y.h"

// False with Error when the project option's project cannot be opened or
// made; the caller shows "Cannot start Tavrix." and the error and ends.
bool StartSettingsSession(const Ref<IyURL>& ProjectOption, bool NewProjectOption, String& Error);
void FinishSettingsSession();
