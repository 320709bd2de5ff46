// IyInMemoryInputStream: an input stream over bytes it already holds in
// one block (a document's snapshot), so that a reader that needs the whole
// rest at once (the XML engine's parse) takes it in place instead of
// copying it.
//
// IyUnitsInputStream: an input stream of a text's encoded bytes that can
// also hand over the text itself as UTF-16 units, so that a reader that
// would decode the bytes again (a Java parser) takes the units and neither
// side encodes or decodes.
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

struct IyUnitsInputStream : virtual IyInputStream {
  static constexpr TGUID IID = MakeGUID("{3B7E2F90-6C1D-4A85-9E43-D20F7A6B1C58}");
  // Whether NextUnits serves this stream: the text's encoding takes every
  // well-formed sequence of units, so reading the units is reading the
  // bytes decoded.
  virtual bool getReadsUnits() = 0;
  // Up to Most units of the text (never its byte-order mark) from where the
  // last call ended, from the start after a Rewind; empty at the end. The
  // units stay valid until the next call or Rewind. A reader takes either
  // the units or the bytes between two rewinds, never both. Raises what
  // Read raises (the text changed, the run was stopped), and the encoder's
  // error for units the bytes could not carry (a lone surrogate).
  virtual std::u16string_view NextUnits(Int64 Most) = 0;
};
Y_REGISTER_INTERFACE(IyUnitsInputStream);
