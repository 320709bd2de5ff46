// The editor's search and replace: the interfaces of the line searcher, the
// find-next and replace commands and replace all / replace rest, and the
// reports the editor's Search, Replace, ReplaceAll and ReplaceRest fill for
// the find and replace dialogs. The classes are in EditorSearch_xT.h.
//
// Positions: lines count from 1, a linepos from 1 (before that character
// of the line; count + 1 is the line's end).
#pragma once

#include "System/FIFO_y.h"
#include "System/Object_xT.h"

// The options byte of every search and replacement.
enum : uint8_t {
  soCaseSensitive = 1,
  soForward = 2,    // absent: backward
  soRegExpr = 4,    // absent: plain text
  soWholeWord = 8,  // plain text only
  soWrapAround = 16
};
using TxSearchOptions = uint8_t;

struct TxEditorSearchReport {
  String SearchWhatErrorMessage;
  Integer SearchWhatErrorOffset = -1;
  bool WrappedAround = false;
};

struct TxEditorReplaceReport {
  String SearchWhatErrorMessage;
  Integer SearchWhatErrorOffset = -1;
  String ReplaceWithErrorMessage;
  Integer ReplaceWithErrorOffset = -1;
  Integer ReplaceCount = 0;
};

// Searches the editor's lines one at a time, or a block of consecutive
// lines when the search text spans lines ("\n" in it).
struct IxEuroSearcher40 : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{63DE3BCE-40D9-4C0F-9F4A-B5B01FB53D4E}");
  // Whether the selection (LineMin, LineposMin) .. (LineMax, LineposMax) is
  // exactly a match of MatchWhat.
  virtual bool Match(Integer LineMin, Integer LineposMin, Integer LineMax, Integer LineposMax, StringView MatchWhat,
                     TxSearchOptions Options) = 0;
  // The next match after (forward) or before (backward) the selection; all
  // four outputs -1 and WrappedAround false when there is none.
  virtual bool Search(Integer LineMin, Integer LineposMin, Integer LineMax, Integer LineposMax, StringView SearchWhat,
                      TxSearchOptions Options, Integer& NewLineMin, Integer& NewLineposMin, Integer& NewLineMax,
                      Integer& NewLineposMax, bool& WrappedAround) = 0;
  // The replacement text for the last match of the last Match or Search.
  virtual String Translate(StringView ReplaceWith) = 0;
};
Y_REGISTER_INTERFACE(IxEuroSearcher40);

struct IxEditorSearcher : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0C40385C-CFFA-4223-8C01-A16398EE8564}");
  virtual bool Search(StringView SearchWhat, TxSearchOptions Options, bool& WrappedAround) = 0;
  virtual bool Replace(StringView SearchWhat, StringView ReplaceWith, TxSearchOptions Options, bool& WrappedAround) = 0;
};
Y_REGISTER_INTERFACE(IxEditorSearcher);

struct IxEuroReplacer11 : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{21BF589B-2FF2-482B-91A1-3E3ED713717D}");
  virtual bool ReplaceAll(StringView SearchWhat, StringView ReplaceWith, StringView NL, TxSearchOptions Options,
                          Ref<IyFIFO>& FIFO, TyArrayOfInt64& Markers, Int64& ReplaceCount) = 0;
  virtual bool ReplaceRest(StringView SearchWhat, StringView ReplaceWith, Integer Line, Integer Linepos, StringView NL,
                           TxSearchOptions Options, Ref<IyFIFO>& FIFO, TyArrayOfInt64& Markers,
                           Int64& ReplaceCount) = 0;
};
Y_REGISTER_INTERFACE(IxEuroReplacer11);

struct IxEditorReplacer : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{40FB7075-0E1D-409F-A753-B8C6AC4A36FD}");
  virtual bool ReplaceAll(StringView SearchWhat, StringView ReplaceWith, TxSearchOptions Options,
                          Int64& ReplaceCount) = 0;
  virtual bool ReplaceRest(StringView SearchWhat, StringView ReplaceWith, TxSearchOptions Options,
                           Int64& ReplaceCount) = 0;
};
Y_REGISTER_INTERFACE(IxEditorReplacer);
