// The bridge from the Windows code pages of the encodings table to ICU
// converters. Only the code pages that ICU converts here have a name; UTF-8,
// UTF-16 and the system's own pseudo code pages are converted elsewhere.
#pragma once

#include <memory>

#include "System/Types_y.h"

struct UConverter;

// The ICU converter of a code page; nil when there is none.
const char* ICUConverterName(Cardinal CodePage);

struct ICUConverterClose {
  void operator()(UConverter* C) const;
};
using ICUConverter = std::unique_ptr<UConverter, ICUConverterClose>;

// A new converter of the named kind; nil when ICU cannot open it.
ICUConverter OpenICUConverter(const char* Name);
