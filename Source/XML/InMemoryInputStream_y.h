// IyInMemoryInputStream: an input stream over bytes it already holds in
// one block (a document's snapshot), so that a reader that needs the whole
// rest at once (the XML engine's parse) takes it in place instead of
// copying it.
#pragma once

#include <string_view>

#include "System/StreamInterfaces_y.h"

struct IyInMemoryInputStream : virtual IyInputStream {
  static constexpr TGUID IID = MakeGUID("{E6CC3430-935D-4D48-9B7F-864F78B94B60}");
  // The bytes from the stream's position to its end. They stay valid and
  // unchanged while the stream lives; taking them does not move the
  // position. Raises what Read would raise before reading.
  virtual std::string_view RestInMemory() = 0;
};
Y_REGISTER_INTERFACE(IyInMemoryInputStream);
