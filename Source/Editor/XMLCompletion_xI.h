// What the editor's completion interpreters need of the completion engines:
// the automatic completion of a document (smart tags, smart newline,
// formatting, smart indentation), its code completion (the popup list of
// proposals at the caret) and the smart completion that repairs the other
// half of a tag around an edit. The engines implement these; until a kind
// has one, the editor keeps the do-nothing interpreters and the do-nothing
// smart completion. Main thread only.
#pragma once

#include "Editor/EditorCMD_xT.h"
#include "TextBuffer/XMLFormatter_y.h"
#include "XML/XMLFootprint_y.h"

// The completion context of Show: 0 ccAny, 1 ccAttributeName,
// 2 ccAttributeValue, 3 ccElementName, 4 ccEntity, 5 ccSyntax, 6 ccText.
enum class TxCC : uint8_t { ccAny, ccAttributeName, ccAttributeValue, ccElementName, ccEntity, ccSyntax, ccText };

// The XML completion options of a document, a set of 16 bits (bit n is the
// option of value n); the editor keeps it and passes it with every Show.
enum class TxXMLCompletionOption : uint8_t {
  coXMLCompletionEnabled,
  coAddClosingTag,
  coAutoCloseTag,
  coAddMandatoryAttributes,
  coAddMandatoryElements,
  coLearnStructure,
  coXPathCompletion,
  coXSLTCompletionAddDefaultNamespaces,
  coXSLTCompletionAddOutputNamespace
};
using TxXMLCompletionOptions = uint16_t;
constexpr TxXMLCompletionOptions XMLCompletionOptionBit(TxXMLCompletionOption O) {
  return static_cast<TxXMLCompletionOptions>(1u << static_cast<unsigned>(O));
}
constexpr bool HasXMLCompletionOption(TxXMLCompletionOptions S, TxXMLCompletionOption O) {
  return (S & XMLCompletionOptionBit(O)) != 0;
}

struct IxXMLSmartCompletion : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{0B7E5C23-8A14-4D96-B2F1-5E39C7A0D842}");
  // Just before the selection is replaced by NewText.
  virtual void Before(StringView NewText) = 0;
  // Just after the replacement.
  virtual void After() = 0;
  // The tag names it keeps in step, when (Linepos, Line) lies in one of them
  // (its ends included) and the pair still holds: the name under the caret
  // (Head .. Tail on Line, StartTag when a start tag's) and its partner's
  // (PartnerHead .. PartnerTail on PartnerLine); columns are 1-based, tails
  // exclusive. Readers that would walk to the partner ask first.
  struct TyKeptNames {
    bool StartTag = false;
    Integer Line = 0, Head = 0, Tail = 0;
    Integer PartnerLine = 0, PartnerHead = 0, PartnerTail = 0;
  };
  virtual bool FindKeptNames(Integer Line, Integer Linepos, TyKeptNames& Names) {
    (void)Line, (void)Linepos, (void)Names;
    return false;
  }
};
Y_REGISTER_INTERFACE(IxXMLSmartCompletion);

class TxXMLSmartCompletionNIL final : public TxObject, public virtual IxXMLSmartCompletion {
 public:
  void Before(StringView) override {}
  void After() override {}
};

// The XML refactoring of one editor: renames, comments, the character data
// of a selection and the edits of the element at the caret. Each command has
// a test of the same name with "Can", true exactly when the command would
// change something; a command whose test is false does nothing. A service
// object serves one request (TxEditor::getXMLRefactory makes a new one each
// time). Main thread only.
struct IxXMLRefactory : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{7C2E91A4-3B5D-4E08-9F16-A4D83B2C6E51}");
  // Renames the start and end tags written exactly OldElementName; Count is
  // the number of start tags (empty-element tags included) changed.
  virtual void RenameElements(StringView OldElementName, StringView NewElementName, Integer& RenameElementsCount) = 0;
  // Changes the prefix of element names and its declarations ("" is the
  // default namespace).
  virtual void RenameNamespacePrefix(StringView OldNamespacePrefix, StringView NewNamespacePrefix,
                                     Integer& RenameDeclCount, Integer& RenameElementsCount) = 0;
  virtual bool CanRenameElements() = 0;
  virtual bool CanRenameNamespacePrefix() = 0;
  virtual void CommentSelection() = 0;
  virtual void UncommentSelection() = 0;
  virtual bool CanCommentSelection() = 0;
  virtual bool CanUncommentSelection() = 0;
  virtual void JoinElements() = 0;
  virtual void SplitElement() = 0;
  virtual bool CanJoinElements() = 0;
  virtual bool CanSplitElement() = 0;
  virtual void DeleteAttributes() = 0;
  virtual void DeleteAttribute() = 0;
  virtual bool CanDeleteAttributes() = 0;
  virtual bool CanDeleteAttribute() = 0;
  virtual void SurroundWithElementTags(StringView NewElementName) = 0;
  virtual void RemoveElementTags() = 0;
  virtual bool CanSurroundWithElementTags() = 0;
  virtual bool CanRemoveElementTags() = 0;
  virtual void CopyTextInSelection() = 0;
  virtual void DeleteTextInSelection() = 0;
  virtual void LowercaseTextInSelection() = 0;
  virtual void UppercaseTextInSelection() = 0;
  virtual bool CanCopyTextInSelection() = 0;
  virtual bool CanDeleteTextInSelection() = 0;
  virtual bool CanLowercaseTextInSelection() = 0;
  virtual bool CanUppercaseTextInSelection() = 0;
};
Y_REGISTER_INTERFACE(IxXMLRefactory);

// The indentation options of an editor, a set of 8 bits (bit n is the
// option of value n): detect the unit from a loaded XML document, indent
// the line Enter makes like its partner line, and split a start tag from
// its end tag onto three lines on Enter.
enum class TxIndentationOption : uint8_t { ioAutoDetect, ioIndentOnEnter, ioSmartIndentOnEnter };
using TxIndentationOptions = uint8_t;
constexpr TxIndentationOptions IndentationOptionBit(TxIndentationOption O) {
  return static_cast<TxIndentationOptions>(1u << static_cast<unsigned>(O));
}

struct IxXMLAutoCompletion : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{9C31A7E4-2F58-4B0D-A6C9-D81E4B5F3A07}");
  // Formats the whole document; Changed tells whether the text changed,
  // Error is empty on success. Mappings may be nil (a kind without an XML
  // footprint).
  virtual bool FormatDocument(bool CheckXML, StringView Indentation, StringView NL,
                              TyXMLFormattingOptions XMLFormattingOptions, StringView XMLFormattingTextDefault,
                              StringView XMLFormattingTextPreserve, TyXMLLayoutOptions XMLLayoutOptions,
                              const Ref<IyXMLPrefixMappings>& XMLPrefixMappings, bool& Changed, String& Error) = 0;
  // The follow-up command for typed text, or nil.
  virtual Ref<IxEditorCMD> getMapKeyExecAfter(StringView Text) = 0;
  virtual void SmartBeginTag() = 0;
  virtual void SmartEndTag() = 0;
  virtual void SmartNewline() = 0;
  // True when the text changed.
  virtual bool SmartIndentDocument(StringView Indentation) = 0;
  virtual bool SmartIndentLines(StringView Indentation, Integer FirstLine, Integer LastLine) = 0;
  // Indents line Line, which Enter made, like its partner line.
  virtual void SmartIndentLineAfterUserPressedEnter(StringView Indentation, Integer Line) = 0;
  // The line above whose indentation Line follows (0: none; the strings
  // are then left as they were), the units Line goes deeper than it, and
  // the leading white space of Line and of the partner.
  virtual void FindLinePartner(Integer Line, bool IndentText, Integer& LinePartner, String& IndentationExtra,
                               String& IndentationLine, String& IndentationLinePartner) = 0;
};
Y_REGISTER_INTERFACE(IxXMLAutoCompletion);

struct IxXMLCodeCompletion : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{E4A90B61-7C2D-4F38-95E0-1B6D8C3A7F25}");
  // Closes the popup and opens the completion that follows the accepted
  // proposal.
  virtual Ref<IxXMLCodeCompletion> Cascade() = 0;
  // Accepts the highlighted proposal; Ch accepted it (#0 for Tab and Enter).
  virtual void Exec(Char Ch) = 0;
  virtual bool getIsVisible() = 0;
  virtual bool getIsXPathCompletion() = 0;
  // The follow-up command after a typed character, or nil.
  virtual Ref<IxEditorCMD> getMapKeyExecAfter(Char Ch) = 0;
  // The options of the last Show (empty before the first).
  virtual TxXMLCompletionOptions getOptions() = 0;
  virtual void Hide() = 0;
  virtual void SelectHome() = 0;
  virtual void SelectEnd() = 0;
  virtual void SelectPrev() = 0;
  virtual void SelectNext() = 0;
  virtual void SelectPageUp() = 0;
  virtual void SelectPageDown() = 0;
  // Opens the popup; false when nothing is shown (Error set when something
  // went wrong).
  virtual bool Show(TxCC CC, TxXMLCompletionOptions Options, bool ShowAllAlternatives, String& Error) = 0;
  virtual void SkipPrefix() = 0;
  // Re-filters the open popup; false (and closed) when nothing remains.
  virtual bool Update(bool Show, bool ShowAllAlternatives, String& Error) = 0;
};
Y_REGISTER_INTERFACE(IxXMLCodeCompletion);
