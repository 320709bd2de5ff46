// The JSON scanner: JSON text in a JSON memory block to tokens with exact
// positions. Tokens are not copied: a token is the text from Head.P up to,
// not including, Tail.P. Strings are validated, not decoded. Whitespace is
// a token of its own, so a colouring consumer gets every character covered.
// Every error raises JSONException at the position where scanning stopped.
//
// Columns are computed from the token's two pointers, in UTF-16 code units.
// A memory read piece by piece is followed to its next piece at the end of
// a line; the locations of earlier tokens point into pieces that are gone.
// Every error raises JSONException at the offending character.
#pragma once

#include "XMLProcessor/JSONException_y.h"
#include "XMLProcessor/JSONLocation_y.h"
#include "XMLProcessor/JSONMemory_y.h"
#include "XMLProcessor/JSONTokens_y.h"

struct IyJSONScanner : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0E4B7A92-6C1D-4F38-B5A2-9D7E3F1C8B46}");
  // Scans the next token; raises JSONException on bad input. After
  // jsonEOI it answers jsonEOI again at the same place.
  virtual void Next() = 0;
  virtual bool getIsDone() = 0;
  // Valid until the next call of Next.
  virtual PyJSONLocation getHead() = 0;
  virtual PyJSONLocation getTail() = 0;
  virtual TyJSONToken getToken() = 0;
};
Y_REGISTER_INTERFACE(IyJSONScanner);

class CyJSONScanner : public CyObject, public virtual IyJSONScanner {
 public:
  // Stands before the input: Head and Tail at the first character, line 1,
  // token jsonBOI.
  explicit CyJSONScanner(const Ref<IyJSONMemory>& Memory);
  void Next() override;
  bool getIsDone() override { return _Token == jsonEOI; }
  PyJSONLocation getHead() override { return &_Head; }
  PyJSONLocation getTail() override { return &_Tail; }
  TyJSONToken getToken() override { return _Token; }

 protected:
  virtual void ScanNumber();
  virtual void ScanString();
  virtual void ScanWhitespace();
  virtual void MatchText(StringView ExpectedText);
  [[noreturn]] virtual void Error(StringView Format, TyFormatArgs Args);
  // JSONCharToStr of the character at P; a U+0000 before the end of the
  // block is a character, not the end of the input.
  String Describe(const Char* P) const;

 private:
  // After a line break that ends before P: where the new line begins, in
  // the memory's next piece when P ends the current one.
  const Char* NextLine(const Char* P);
  Ref<IyJSONMemory> _Memory;
  const Char* _End;
  TyJSONLocation _Head, _Tail;
  TyJSONToken _Token = jsonBOI;
};
