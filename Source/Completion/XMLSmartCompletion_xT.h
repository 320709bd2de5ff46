// The smart completion of XML documents: keeps a start tag and its end tag
// in step around the user's own edit. The editing interpreter calls Before
// with the text about to replace the selection (typed characters, a paste,
// a cut or a deletion) and After once it is in.
//
// Before: deleting the "/" of an empty-element tag adds the end tag
// ("<a/>" becomes "<a></a>"); typing "/" just before the ">" of a start
// tag removes its end tag ("<a>x</a>" becomes "<a/>x"); deleting whole
// start tags deletes the end tags that lie beyond the deleted range.
// After: with the caret in a start tag's name, the end tag takes that name
// (when it is empty or a valid XML name), and the other way round.
//
// Nothing happens while the document is in panic or its tags do not
// balance (the lines' nesting deltas do not sum to zero). Every edit goes
// through the editor's selection, which is put back where it was; a node or
// position the analysis does not find ends the rule silently. Nothing is
// kept between calls. Main thread only.
#pragma once

#include "Editor/Editor_xT.h"
#include "Editor/XMLCompletion_xI.h"

// Whether the caret at (C, L) may stand in a tag's name, read from the
// caret's line alone: false when the nearest "<" or ">" before the caret
// on its line is a ">". A name follows its "<" (or "</") at once and holds
// no ">", so a caret in one always finds its "<" first; true where the line
// holds neither (the front decides). A letter typed in character data thus
// skips the walk to the element's head.
bool SmartCaretMayBeInTagName(const Ref<IxTextItems>& Items, Integer C, Integer L);

class TxXMLSmartCompletion final : public TxObject, public virtual IxXMLSmartCompletion {
 public:
  explicit TxXMLSmartCompletion(TxEditor& Editor) : _Editor(Editor) {}
  void Before(StringView NewText) override;
  void After() override;

 private:
  // Not in panic and with a scanner: the rules may look at the text.
  bool Usable_PRIVATE_ONLY_();
  // The document's nesting total is zero. It needs the states of every
  // line: each rule asks only once its own cheap tests passed, so a key
  // that no rule concerns never waits for the states of a large document.
  bool Balanced_PRIVATE_ONLY_();
  bool BeforeDeleteSlash_PRIVATE_ONLY_(StringView NewText);
  bool BeforeTypeSlash_PRIVATE_ONLY_(StringView NewText);
  bool BeforeDeleteStartTags_PRIVATE_ONLY_(StringView NewText);
  // With the caret in the name of a start tag (StartTag) or an end tag,
  // writes that name into the partner tag; false when it did not apply.
  bool AfterTagName_PRIVATE_ONLY_(bool StartTag);
  // Replaces the text from (C1, L1) to (C2, L2) through the editor's
  // selection and puts the selection back.
  void ReplaceArea_PRIVATE_ONLY_(Integer C1, Integer L1, Integer C2, Integer L2, StringView Text);

  TxEditor& _Editor;
};
