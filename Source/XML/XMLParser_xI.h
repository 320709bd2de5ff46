// The XML line scanner's interface, its group and symbol codes and its start
// states.
//
// The scanner cuts one line of XML or DTD text into tokens and carries its
// whole state from line to line in two unsigned 64-bit words, StackG (group
// cells) and StackS (symbol cells). Each word is a stack of 6-bit cells, the
// current level in bits 0-5 and each level below 6 bits higher; both words
// hold the same number of levels. A group cell is a group code (bits 0-4)
// plus the extra flag (32); a symbol cell is a symbol code, plus 32 for its
// "missing" form: a zero-width token that stands for a closing or a text that
// the document lacks. Both words zero is the empty state: nothing is left to
// scan.
//
// Ten levels fill bits 0-59. Bits 60-63 of the two words count parenthesised
// groups nested beyond the tenth level (low nibble in StackS, high nibble in
// StackG), so deep content models keep their outer levels; see TxXMLParser.
#pragma once

#include "System/Object_xT.h"

namespace XMLParserGroup {
enum : Integer {
  NONE = 0,
  NEUTRAL = 1,              // content between markup
  CDATA = 2,                // CDATA section
  COMMENT = 3,              // comment
  DOCTYPE = 4,              // document type declaration
  DT_DECL = 5,              // internal subset between "[" and "]", and a whole DTD
  DT_DECL_ATTLIST = 6,      // attribute-list declaration
  DT_DECL_COMMENT = 7,      // comment inside the internal subset
  DT_DECL_CONDITIONAL = 8,  // conditional section or other "<![" in the subset (IGNORE: extra)
  DT_DECL_ELEMENT = 9,      // element type declaration
  DT_DECL_ENTITY = 10,      // entity declaration
  DT_DECL_NOTATION = 11,    // notation declaration
  DOCUMENT = 12,            // never produced
  ELEMENT_OPEN = 13,        // start tag or empty-element tag
  ELEMENT_CLOSE = 14,       // end tag
  PI = 15,                  // processing instruction
  REF_ENTITY = 16,          // reference other than the five predefined ones
  STRUCTURE = 17,           // dispatch at a "<", never the group of a token
  TEXT = 18,                // character data with the predefined references
  XML = 19,                 // XML declaration
  XMLModel = 20,            // "<?xml-model" instruction
  XMLStylesheet = 21,       // "<?xml-stylesheet" instruction
};
// The extra flag of a group cell.
constexpr Integer EXTRA = 32;
}  // namespace XMLParserGroup

namespace XMLParserSymbol {
enum : Integer {
  NONE = 0,
  OPEN = 1,             // opening delimiter of a construct
  OPEN_SLASH = 2,       // "</" of an end tag
  CLOSE = 3,            // closing delimiter
  CLOSE_SLASH = 4,      // "/>" of an empty-element tag
  BODY = 5,             // the inside of a construct
  TAG = 6,              // the name after the opening delimiter
  ATTRIBUTE_NAME = 7,   // a name inside a tag or declaration
  ATTRIBUTE_VALUE = 8,  // after "=", waiting for the value
  EQUALS = 9,
  BRACKET_N_OPEN = 10,   // "(" of a content or enumeration group
  BRACKET_N_CLOSE = 11,  // its ")" with an optional "*", "+" or "?"
  BRACKET_N = 12,
  BRACKET_R_OPEN = 13,  // "(" of a nested group
  BRACKET_R_CLOSE = 14,
  BRACKET_R = 15,
  STRING1_N_OPEN = 16,  // apostrophe literal of a declaration
  STRING1_N_CLOSE = 17,
  STRING1_N = 18,
  STRING2_N_OPEN = 19,  // quotation-mark literal of a declaration
  STRING2_N_CLOSE = 20,
  STRING2_N = 21,
  STRING1_V_OPEN = 22,  // apostrophe attribute value
  STRING1_V_CLOSE = 23,
  STRING1_V = 24,
  STRING2_V_OPEN = 25,  // quotation-mark attribute value
  STRING2_V_CLOSE = 26,
  STRING2_V = 27,
  WHITESPACE = 28,  // one whitespace character
};
// Added to a symbol code for its missing form.
constexpr Integer MISSING = 32;
}  // namespace XMLParserSymbol

// A cell of a state word (6 bits; the current level in the lowest), and the
// group code within a group cell.
constexpr unsigned XMLParserCellBits = 6;
constexpr NativeUInt XMLParserCell = 63;
constexpr NativeUInt XMLParserGroupCode = 31;

// Start states of the first line: an XML document (NEUTRAL/BODY) and a DTD
// (DT_DECL/BODY over TEXT/BODY, scanned as the inside of an internal subset).
constexpr NativeUInt XMLParserStartStackG = 1;
constexpr NativeUInt XMLParserStartStackS = 5;
constexpr NativeUInt DTDParserStartStackG = 1157;
constexpr NativeUInt DTDParserStartStackS = 325;

// Level 0 is the current token: the state in which it was scanned. Level 1 is
// the state after it; at the end of a line, the start state of the next one.
//
// Use: First, then while not getIsDone read the token and call Next. Scan and
// the state and extra operations are the building blocks of one step.
struct IxXMLParser : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{B5605ADA-E30B-46E4-9591-DB47F31B3467}");

  // Starts on the zero-terminated line XML in the state (StackG, StackS);
  // EndOfFile says that it is the document's last line. The line must stay
  // unchanged while the scanner is used. A start state that no rule accepts
  // raises CyXMLParserStateException.
  virtual void First(const Char* XML, bool EndOfFile, NativeUInt StackG, NativeUInt StackS) = 0;
  // Moves to the next token.
  virtual void Next() = 0;
  // One scanning step; its token may be empty.
  virtual void Scan() = 0;
  // Scans a whole line: the net nesting change and the lowest and highest
  // nesting within the line, relative to its start; StackG and StackS go in
  // as the start state and come out as the end state.
  virtual void ScanUntilEOL(const Char* XML, bool EndOfFile, Integer& Delta, Integer& DeltaMin, Integer& DeltaMax,
                            NativeUInt& StackG, NativeUInt& StackS) = 0;
  virtual void LowerExtra() = 0;
  virtual void RaiseExtra() = 0;
  // Group -1 keeps the level's group cell with its extra flag.
  virtual void GoToState(Integer Symbol, Integer Group) = 0;
  virtual void GoToStateForgetExtra(Integer Symbol) = 0;
  // Group -1 takes the current group code without its extra flag.
  virtual void PushState(Integer Symbol, Integer Group) = 0;
  virtual void PopState() = 0;
  virtual bool getIsDone() = 0;

  virtual NativeUInt getStackG0() = 0;
  virtual NativeUInt getStackS0() = 0;
  virtual Integer getGroup0() = 0;
  virtual Integer getGroupExtra0() = 0;
  virtual bool getExtra0() = 0;
  virtual Integer getSymbol0() = 0;
  virtual String getGroupStr0() = 0;
  virtual String getSymbolStr0() = 0;

  virtual NativeUInt getStackG1() = 0;
  virtual NativeUInt getStackS1() = 0;
  virtual Integer getGroup1() = 0;
  virtual Integer getGroupExtra1() = 0;
  virtual bool getExtra1() = 0;
  virtual Integer getSymbol1() = 0;
  virtual String getGroupStr1() = 0;
  virtual String getSymbolStr1() = 0;

  // The running nesting delta since the start of the line after the token;
  // DeltaNeg is one less when the token opened a level.
  virtual Int64 getDeltaPos() = 0;
  virtual Int64 getDeltaNeg() = 0;
  virtual bool getDeltaUp() = 0;
  virtual bool getDeltaDown() = 0;
  // 1-based columns of the token's first character and just after it.
  virtual Integer getOffset0() = 0;
  virtual Integer getOffset1() = 0;
  // A BODY token of DT_DECL or TEXT that holds whitespace only.
  virtual bool getIsWhitespace() = 0;
  virtual const Char* getText() = 0;
  virtual bool getTextIsMissing() = 0;
  virtual bool getTextWasMissing() = 0;
  virtual Integer getCount() = 0;
  // Since First: a parenthesised group nested deeper than the state words can
  // count was taken as text of its enclosing group.
  virtual bool getIsSaturated() = 0;
};
Y_REGISTER_INTERFACE(IxXMLParser);

// The name of a group or symbol code, padded with blanks to 17 characters;
// a code without a name ends the process as a state that must never occur.
String XMLParserGroupStr(Integer Group);
String XMLParserSymbolStr(Integer Symbol);
