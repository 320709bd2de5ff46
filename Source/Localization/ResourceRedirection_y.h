// Running translated: at start the translated copy (Localization/Localizer_y)
// is loaded, and when it exists every resource-string look-up
// (System/ResourceStrings_y) and every form made afterwards (the form-made
// hook of Controls/Form_y) take their texts from it first, falling back to
// the program's own text where the copy has none or an empty one.
#pragma once

#include "Localization/PO_y.h"

// Loads the copy at the user's "Localization" folder and installs both
// look-ups; with no copy (English, or a rebuild that failed) or one that
// cannot be read nothing is installed and the program keeps its own texts,
// without a message. Answers whether the program now runs translated.
bool StartResourceRedirection();
// Removes the look-ups (shut-down, tests).
void StopResourceRedirection();
// Installs the look-ups over a catalogue already read.
void InstallResourceRedirections(const Ref<IyPO>& Copy);
