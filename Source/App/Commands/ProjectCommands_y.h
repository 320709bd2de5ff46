// The project commands of the running instance.
//
// A project always runs in an instance of its own: a new project and an
// opened project start the program again ("tavrix -new-project",
// "tavrix -project:URL") through the command-line builder of the tools
// (Sync/CommandPromptBuilder_y: /proc/self/exe, one argument per option,
// never through a shell, so a URL holding blanks or quotes arrives as one
// option); the running instance is left as it is. A process that cannot
// be created raises "Cannot start ...".
//
// Saving the project under a new name and closing it run inside the
// instance counter's switching (Settings/ApplicationCounter_y), also when
// the settings service raises.
//
// The question about an untitled project: Yes saves it through the Save
// Project As dialog, No answers true, Cancel answers false. A box that could
// not be shown (answer 0) or any other answer counts as Cancel: the close
// that asked stops and nothing is lost.
//
// Main thread only.
#pragma once

#include "IO/URL_y.h"
#include "Sync/CommandPromptBuilder_y.h"

// The command lines of the two new instances (not yet started).
Ref<IyCommandPromptBuilder> NewProjectCommandLine();
Ref<IyCommandPromptBuilder> OpenProjectCommandLine(const Ref<IyURL>& ProjectURL);
// Start them; true (a failure raises).
bool StartNewProjectInstance();
bool StartProjectInstance(const Ref<IyURL>& ProjectURL);

// The folder the project dialogs open in: the current project's folder, else
// the most recent project's, else the Documents folder (also when working
// it out fails).
String ProjectDialogFolder();
// Name with the extension of the chosen filter pattern appended when Name
// has none and the pattern is not "*.*" ("x" with "*.vxprj" gives
// "x.vxprj"). Filter is "text|pattern|...", FilterIndex 1-based.
String ProjectNameWithExtension(StringView Name, StringView Filter, Integer FilterIndex);

// The settings service's save of the project under ProjectURL within the
// counter's switching; false with the reason in Error (also when the file
// system raised).
bool SaveProjectAsURL(const Ref<IyURL>& ProjectURL, String& Error);
// The Save Project As dialog; a failure shows its reason in a warning box.
// False when cancelled or failed.
bool SaveProjectAsAsking();
// The Open Project dialog until a chosen project starts; false on Cancel.
bool OpenAnyProjectAsking();
// Asks about an untitled project (see above); true for any other project.
bool SaveProjectIfUntitledAsking();
// Closes the project within the counter's switching; true.
bool CloseProjectSwitching();
// A saved or untitled project is open.
bool CanCloseProject();

// The texts of the commands.
inline constexpr StringView OpenProjectDialogTitle = u"Open Project";
inline constexpr StringView SaveProjectAsDialogTitle = u"Save Project As";
inline constexpr StringView SaveNewProjectQuestion = u"Do you want to save the new project?";
