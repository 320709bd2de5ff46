// Commands whose dialog, tool window or tool has not landed yet: the command
// says so and answers as a cancelled command does (false, nothing changed).
#pragma once

#include "System/Types_y.h"

inline constexpr StringView NotAvailableYetMessage = u"\"%s\" is not available yet.";

// Shows NotAvailableYetMessage with Name in an information box; always
// false, so a command can end with `return ShowNotAvailableYet(u"…");`.
bool ShowNotAvailableYet(StringView Name);
