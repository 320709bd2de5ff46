// Product data, kept in this one place: the host name of the product web
// site, its address (scheme and host, no trailing "/"), and the copyright
// notice the dialogs show.
#pragma once

#include "System/Types_y.h"

inline constexpr StringView ProductWebsiteHost = u"www.tavrix.org";
inline constexpr StringView ProductWebsiteAddress = u"https://www.tavrix.org";
inline constexpr StringView ProductCopyrightNotice = u"Copyright \u00a9 2024-2026 The Tavrix developers";
