// The XML refactoring of one editor (IxXMLRefactory): structural edits of
// the XML text that never build a tree, so they also work on documents
// that are not well-formed.
//
// The document-wide and line-wise commands (the renames, commenting and
// the character data of a selection) scan the lines with the editor's XML
// line scanner, each from the state stored for its start, and change each
// line with one marker array; they run in one block update (one undo step,
// painting and recolouring held to the end) and put the selection back.
// The commands on the element at the caret (join, split, delete
// attributes, surround, remove tags) ask the cursor analysis for the one or
// two nodes they need (join and remove tags within the visible lines) and
// replace one selected range through the selection itself, not the typing
// commands, so an inserted "<" never opens the element list.
//
// Commenting inserts "<!--" and "-->" around the text between existing
// comments; the delimiters alternate over the whole range, and an opening
// and its closing one that would meet at one place are both left out (no
// empty comment). Copying the character data joins each line's character
// data with single spaces and puts it on the clipboard as Unicode text.
//
// Every command shares one routine with its Can… test: the test is the
// command's own decision, so a command does nothing exactly when its test
// is false. Every test needs an XML document that is not in panic. Case
// changes use ICU's full mapping in the root locale, so a part may change
// its length ("ß" upper-cases to "SS"). Main thread only.
#pragma once

#include "Editor/Editor_xT.h"
#include "Editor/XMLCompletion_xI.h"
#include "XML/XMLNode_xI.h"

class TxXMLRefactory final : public TxObject, public virtual IxXMLRefactory {
 public:
  explicit TxXMLRefactory(TxEditor& Editor);

  void RenameElements(StringView OldElementName, StringView NewElementName, Integer& RenameElementsCount) override;
  void RenameNamespacePrefix(StringView OldNamespacePrefix, StringView NewNamespacePrefix, Integer& RenameDeclCount,
                             Integer& RenameElementsCount) override;
  bool CanRenameElements() override;
  bool CanRenameNamespacePrefix() override;
  void CommentSelection() override;
  void UncommentSelection() override;
  bool CanCommentSelection() override;
  bool CanUncommentSelection() override;
  void JoinElements() override;
  void SplitElement() override;
  bool CanJoinElements() override;
  bool CanSplitElement() override;
  void DeleteAttributes() override;
  void DeleteAttribute() override;
  bool CanDeleteAttributes() override;
  bool CanDeleteAttribute() override;
  void SurroundWithElementTags(StringView NewElementName) override;
  void RemoveElementTags() override;
  bool CanSurroundWithElementTags() override;
  bool CanRemoveElementTags() override;
  void CopyTextInSelection() override;
  void DeleteTextInSelection() override;
  void LowercaseTextInSelection() override;
  void UppercaseTextInSelection() override;
  bool CanCopyTextInSelection() override;
  bool CanDeleteTextInSelection() override;
  bool CanLowercaseTextInSelection() override;
  bool CanUppercaseTextInSelection() override;

 private:
  enum class TyTextCommand : uint8_t { tcCopy, tcDelete, tcLower, tcUpper };

  bool Allowed_PRIVATE_ONLY_();
  bool Rename_PRIVATE_ONLY_(bool CheckOnly, StringView OldElementName, StringView NewElementName, Integer& Count);
  bool RenamePrefix_PRIVATE_ONLY_(bool CheckOnly, StringView OldPrefix, StringView NewPrefix, Integer& DeclCount,
                                  Integer& ElementsCount);
  bool Comment_PRIVATE_ONLY_(bool CheckOnly, bool Uncomment);
  bool Text_PRIVATE_ONLY_(bool CheckOnly, TyTextCommand Command);
  bool Join_PRIVATE_ONLY_(bool CheckOnly);
  bool Split_PRIVATE_ONLY_(bool CheckOnly);
  // The element at the caret when the end of its name and of its start
  // tag's interior are known (the attribute commands' condition); nil
  // otherwise.
  Ref<IxXMLNode> AttributesElement_PRIVATE_ONLY_();
  bool DeleteAttributes_PRIVATE_ONLY_(bool CheckOnly);
  bool DeleteAttribute_PRIVATE_ONLY_(bool CheckOnly);
  bool Surround_PRIVATE_ONLY_(bool CheckOnly, StringView NewElementName);
  bool RemoveTags_PRIVATE_ONLY_(bool CheckOnly);
  // The node at (C, L) with the given analysis settings; Bounded limits the
  // search to the visible lines.
  Ref<IxXMLNode> NodeAt_PRIVATE_ONLY_(Integer C, Integer L, bool AcceptText, bool StartTag, bool EndTag, bool Bounded);
  // Replaces the range (C1, L1) .. (C2, L2) by Text as one undo step and
  // puts the selection back from Saved (nil: a copy of the current one).
  void ReplaceRange_PRIVATE_ONLY_(Integer C1, Integer L1, Integer C2, Integer L2, StringView Text,
                                  Ref<IxMarkupSelection> Saved = nullptr);

  TxEditor& _Editor;
  Ref<IxMarkupDocument> _MarkupDocument;
  Ref<IxMarkupSelection> _MarkupSelection;
  Ref<IxTextListRD> _TextList;
  Ref<IxXMLParser> _XMLParser;
};
