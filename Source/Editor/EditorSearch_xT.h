// The editor's search and replace over its lines.
//
// TxEuroSearcher40 makes a new searcher for every Match and Search (regular
// expression or plain text with the editor's newline) and scans the lines on
// their own storage: forward from the selection's larger end to the last
// line, then (with wrap-around) from line 1 back to the start line; backward
// from the selection's smaller end to line 1, then from the last line down.
// A search text holding "\n" k times is matched against blocks of k + 1
// lines joined by the newline, each block first filtered by a partial match
// of its first line. An empty match is stepped past, never tried again at
// the same offset. The joined block stays with the searcher until the next
// search, because Translate reads the last match's groups from it.
//
// TxEditorSearcher moves the selection to the match (cmdMoveSelectionToWith
// Scroll through Exec) and replaces a selection that is a match before
// moving on. TxEuroReplacer11 replaces over the whole text (joined by NL);
// TxEditorReplacer puts the result back with ReplaceEditorText in one change
// of the document, the selection ends moved along with the replacements.
// Errors of the search or replacement text raise before the editor is
// touched.
#pragma once

#include "Editor/EditorSearch_xI.h"
#include "System/Searcher_y.h"
#include "TextBuffer/TextItems_xT.h"

class TxEditor;

class TxEuroSearcher40 final : public CyObject, public virtual IxEuroSearcher40 {
 public:
  explicit TxEuroSearcher40(TxEditor* Editor) : _Editor(Editor) {}

  bool Match(Integer LineMin, Integer LineposMin, Integer LineMax, Integer LineposMax, StringView MatchWhat,
             TxSearchOptions Options) override;
  bool Search(Integer LineMin, Integer LineposMin, Integer LineMax, Integer LineposMax, StringView SearchWhat,
              TxSearchOptions Options, Integer& NewLineMin, Integer& NewLineposMin, Integer& NewLineMax,
              Integer& NewLineposMax, bool& WrappedAround) override;
  String Translate(StringView ReplaceWith) override;

 protected:
  ~TxEuroSearcher40() override = default;

 private:
  // A match: start line and offset (0-based), end line and offset.
  struct TyHit {
    Integer Line = -1, Offset = -1, EndLine = -1, EndOffset = -1;
  };
  void CreateSearcher(StringView SearchWhat, TxSearchOptions Options);
  Integer LineCount();
  // The first match on line L starting at or after Offset.
  bool ScanForward(Integer L, Integer Offset, TyHit& Hit);
  // The last match on line L starting before Limit.
  bool ScanBackward(Integer L, Integer Limit, TyHit& Hit);
  // The block match of line L (single match of the joined block): false
  // when the line is rejected.
  bool ScanBlock(Integer L, Int64& Offset, Int64& Count);
  void CarryEnd(Integer L, Int64 Offset, Int64 Count, TyHit& Hit);
  // The first line of From .. To that holds one of the units every match
  // starts with (To + 1 when none does; From when the units are unknown or
  // matches span lines). Lines that share a loaded block and follow each
  // other in it are scanned as one run of text.
  Integer NextCandidateLine(Integer From, Integer To);

  TxEditor* _Editor;
  Ref<IySearcher> _Searcher;
  Integer _SearcherLineCount = -1;
  String _Block;  // the joined lines of the last block scan
  Ref<IxTextItems> _Items;
  Char _Unit1 = 0, _Unit2 = 0;  // the units every match starts with (0: unknown)
};

class TxEditorSearcher final : public CyObject, public virtual IxEditorSearcher {
 public:
  explicit TxEditorSearcher(TxEditor* Editor);
  bool Search(StringView SearchWhat, TxSearchOptions Options, bool& WrappedAround) override;
  bool Replace(StringView SearchWhat, StringView ReplaceWith, TxSearchOptions Options, bool& WrappedAround) override;
  const Ref<IxEuroSearcher40>& getEuroSearcher() const { return _EuroSearcher; }

 protected:
  ~TxEditorSearcher() override = default;

 private:
  TxEditor* _Editor;
  Ref<IxEuroSearcher40> _EuroSearcher;
};

class TxEuroReplacer11 final : public TxObject, public virtual IxEuroReplacer11 {
 public:
  explicit TxEuroReplacer11(TxEditor* Editor) : _Editor(Editor) {}
  bool ReplaceAll(StringView SearchWhat, StringView ReplaceWith, StringView NL, TxSearchOptions Options,
                  Ref<IyFIFO>& FIFO, TyArrayOfInt64& Markers, Int64& ReplaceCount) override;
  bool ReplaceRest(StringView SearchWhat, StringView ReplaceWith, Integer Line, Integer Linepos, StringView NL,
                   TxSearchOptions Options, Ref<IyFIFO>& FIFO, TyArrayOfInt64& Markers, Int64& ReplaceCount) override;

 protected:
  ~TxEuroReplacer11() override = default;

 private:
  bool Run(StringView SearchWhat, StringView ReplaceWith, StringView NL, TxSearchOptions Options, bool Rest,
           Integer Line, Integer Linepos, Ref<IyFIFO>& FIFO, TyArrayOfInt64& Markers, Int64& ReplaceCount);
  TxEditor* _Editor;
};

class TxEditorReplacer final : public TxObject, public virtual IxEditorReplacer {
 public:
  explicit TxEditorReplacer(TxEditor* Editor);
  bool ReplaceAll(StringView SearchWhat, StringView ReplaceWith, TxSearchOptions Options, Int64& ReplaceCount) override;
  bool ReplaceRest(StringView SearchWhat, StringView ReplaceWith, TxSearchOptions Options,
                   Int64& ReplaceCount) override;

 protected:
  ~TxEditorReplacer() override = default;

 private:
  TxEditor* _Editor;
  Ref<IxEuroReplacer11> _EuroReplacer;
};

// Puts the text of FIFO (UTF-16, lines joined by the editor's newline) into
// Editor in place of the whole document, as one change that undoes in one
// step; keeps the first fully visible line and selects from Marker1 (the
// caret) to Marker2, both offsets into the new text.
void ReplaceEditorText(TxEditor* Editor, const Ref<IyFIFO>& FIFO, Int64 Marker1, Int64 Marker2);

// A report's error text: the first character upper-cased and a full stop at
// the end.
String NormalizeSearchError(StringView Message);
