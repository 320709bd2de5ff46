// The editor's option switches: the text options, the margin options and
// the highlighting option, apart from the editor control's class so that
// the command interfaces (Commands/Command_xI.h), which carry them, need
// not include it.
#pragma once

#include <cstdint>

// Switches of the editor's behaviour and display (bit n = value n).
enum class TxTextOption : uint8_t {
  toBlockUndoRedo,
  toFolding,
  toHyperlinkDetection,
  toTextWrap,
  toWhitespaceVisible,
  toXMLElementNavigatorVisible,
  toXMLErrorBarVisible
};
using TxTextOptions = uint8_t;
constexpr TxTextOptions TextOptionBit(TxTextOption O) {
  return static_cast<TxTextOptions>(1u << static_cast<unsigned>(O));
}

// Margin options (bit n = value n) and the highlighting option that picks
// the colour scheme's editor colours over the system's.
enum class TxMarginOption : uint8_t { moIndentGuides, moLineNumbers, moMarginVisible };
constexpr uint8_t MarginOptionBit(TxMarginOption O) { return static_cast<uint8_t>(1u << static_cast<unsigned>(O)); }
constexpr uint8_t hoHighlightText = 1;
