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
// position the analysis does not find ends the rule silently. Main thread
// only.
//
// The pair of names the last rename wrote is kept: the next key in the same
// name writes the partner without walking to it again (a root's end tag is
// the whole document away). A watch selection on the document sees every
// edit; the pair holds only while each edit since lay on the edited name's
// line inside that name (its ends included) and left a valid XML name there,
// which changes no other tag, so the partner stays where it was. Any other
// edit, an undo, a load, a change of the line count or of the partner's line
// drops it, and the next key walks again.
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
  ~TxXMLSmartCompletion() override;
  void Before(StringView NewText) override;
  void After() override;
  bool FindKeptNames(Integer Line, Integer Linepos, TyKeptNames& Names) override;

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
  // With a kept pair and the caret in its edited name: writes the name
  // into the partner without parsing or walking; false otherwise.
  bool AfterKeptName_PRIVATE_ONLY_();
  // Writes Name over the partner's name (C1 .. C2 on line L) as the kept
  // pair's own edit, which the watch does not count.
  void WritePartner_PRIVATE_ONLY_(Integer C1, Integer L, Integer C2, StringView Name);
  // The kept pair, when it is one for the name (Line, Head .. Tail) of a
  // start tag (StartTag) or an end tag and still holds.
  bool PairHolds_PRIVATE_ONLY_(bool StartTag, Integer Line, Integer Head, Integer Tail);
  // Keeps the pair just written: the edited name and the partner's name.
  void KeepPair_PRIVATE_ONLY_(bool StartTag, Integer Line, Integer Head, Integer Tail, Integer PartnerLine,
                              Integer PartnerHead, StringView PartnerName);
  // The watch's view of an edit (old positions of the replaced range, the
  // new end).
  void WatchText_PRIVATE_ONLY_(const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& OldMPMax,
                               const Ref<IxMarkupPoint>& NewMPMax);

  TxEditor& _Editor;
  // The pair: the edited name on Line from column Head up to Tail
  // (exclusive), the partner's name PartnerName from PartnerHead on line
  // PartnerLine, whose identity was PartnerID, in a text of LineCount lines.
  struct TyTagPair {
    bool Valid = false;
    bool StartTag = false;
    Integer Line = 0, Head = 0, Tail = 0;
    Integer PartnerLine = 0, PartnerHead = 0;
    String PartnerName;
    Int64 PartnerID = 0, LineCount = 0;
  } _Pair;
  Ref<IxMarkupSelection> _Watch;
  // Where the user's selection goes back after a rule's edit.
  Ref<IxMarkupSelection> _Saved;
  // Set while the rule writes the partner it keeps: that edit is its own.
  bool _Writing = false;
};
