// The automatic completion of XML documents: what the editor does by itself
// right after a key was typed, and the two document-wide operations.
//
// After ">" closed a start tag it writes the end tag (and, with a grammar
// and the option, the element's required content on lines of their own)
// and leaves the caret after the ">"; after "/" it finishes an end tag
// ("</" becomes "</a>") or an empty-element tag ("<br/" becomes "<br/>");
// after Enter it splits "<a>|</a>" onto three lines or indents the new
// line like its partner line. Everything it writes goes straight to the
// editing interpreter inside one block update with the undo grouping, so
// the key and what followed are one undo step and nothing triggers
// automatic completion again. The typing operations never report errors:
// a missing node, an unknown position or a failed syntax lookup leaves the
// text as typed.
//
// FormatDocument rewrites the whole document through the XML formatter in
// one undo step and keeps the selection on the same content (the caret
// mapping below); SmartIndentLines recomputes the leading white space of
// lines from the element nesting. Grammars are read only from syntaxes
// already in memory. Main thread only.
#pragma once

#include "Editor/Editor_xT.h"
#include "Editor/XMLCompletion_xI.h"

// Maps two offsets of Old into Formatted, a text that differs from Old
// only in white space and in the form of empty elements ("<a/>" against
// "<a></a>"): a position inside a run of white space keeps its relative
// place in the run that replaced it, a position inside an empty-element
// end maps to the start of the other form. The two are mapped in ascending
// order along one walk and handed back in their own order. Where the texts
// differ otherwise the mapping is approximate; it never reads past either
// text and answers offsets within 0 .. Formatted's length.
void MapXMLFormattingOffsets(StringView Old, StringView Formatted, Int64 Offset1, Int64 Offset2, Int64& Mapped1,
                             Int64& Mapped2);

// The element names of List (Clark names joined by "|") as this document
// writes them: for every mapping (in order) the entries of its namespace
// with its prefix (none for the default namespace); an entry without a
// namespace stands for itself. Empty entries are dropped.
// MoreMappings (prefix, namespace) are taken after XMLPrefixMappings, the
// same way.
TyArrayOfString TranslateXMLFormattingNames(StringView List, const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                                            const std::vector<std::pair<String, String>>& MoreMappings = {});

// The text "Cannot format document because it's not well-formed.".
extern const StringView XMLAutoCompletionNotWellFormed;

class TxXMLAutoCompletion final : public TxObject, public virtual IxXMLAutoCompletion {
 public:
  explicit TxXMLAutoCompletion(TxEditor& Editor) : _Editor(Editor) {}

  // Formats the whole document (NL is not used: the text is formatted with
  // CR LF line ends). With CheckXML a document the checker finds not
  // well-formed is left alone: false with the error text.
  bool FormatDocument(bool CheckXML, StringView Indentation, StringView NL, TyXMLFormattingOptions XMLFormattingOptions,
                      StringView XMLFormattingTextDefault, StringView XMLFormattingTextPreserve,
                      TyXMLLayoutOptions XMLLayoutOptions, const Ref<IyXMLPrefixMappings>& XMLPrefixMappings,
                      bool& Changed, String& Error) override;
  // "\r" (Enter), "/" and ">" as the first character ask for the smart
  // newline, end tag and begin tag; anything else for nothing.
  Ref<IxEditorCMD> getMapKeyExecAfter(StringView Text) override;
  void SmartBeginTag() override;
  void SmartEndTag() override;
  void SmartNewline() override;
  bool SmartIndentDocument(StringView Indentation) override;
  // An empty Indentation has no depth to count in units: nothing changes.
  bool SmartIndentLines(StringView Indentation, Integer FirstLine, Integer LastLine) override;
  void SmartIndentLineAfterUserPressedEnter(StringView Indentation, Integer Line) override;
  void FindLinePartner(Integer Line, bool IndentText, Integer& LinePartner, String& IndentationExtra,
                       String& IndentationLine, String& IndentationLinePartner) override;

 private:
  bool HasOption_PRIVATE_ONLY_(TxXMLCompletionOption Option);
  // The text of line L (empty outside the document).
  String LineText_PRIVATE_ONLY_(Integer L);
  // The nesting delta the colouring keeps for line L.
  Integer LineDelta_PRIVATE_ONLY_(Integer L);
  bool IndentationOfLine_PRIVATE_ONLY_(Integer L, bool IndentText, Integer& Column, Integer& Nesting);
  // The split test of the smart newline: Enter at line L split a start tag
  // ending line L - 1 from its end tag starting line L.
  bool EnterSplitElement_PRIVATE_ONLY_(Integer L);
  void Insert_PRIVATE_ONLY_(StringView Text);
  void MoveCaret_PRIVATE_ONLY_(Integer C, Integer L);

  TxEditor& _Editor;
};
