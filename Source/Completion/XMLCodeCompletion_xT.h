// The XML code completion of an editor: the dispatcher that, for each
// request, makes the variant fitting the caret (attribute name, attribute
// value, element name, entity, text) current and forwards every later
// operation to it until the completion ends; and the do-nothing variant
// that is current while no completion is active.
//
// Variants are made through a per-kind table (SetXMLCodeCompletionVariant);
// a kind without an entry gets the do-nothing variant, which shows nothing.
// Main thread only.
#pragma once

#include <functional>

#include "Editor/Editor_xT.h"
#include "Editor/XMLCompletion_xI.h"
#include "System/Exceptions_y.h"

// Raised inside a variant to end a completion attempt; every variant
// catches it itself and shows nothing, silently.
class TxXMLCodeCompletionException : public CyException {
 public:
  using CyException::CyException;
};

// Shows nothing and does nothing: Show and Update answer false, Cascade and
// getMapKeyExecAfter nil, the options are empty.
class TxXMLCodeCompletionNIL final : public TxObject, public virtual IxXMLCodeCompletion {
 public:
  explicit TxXMLCodeCompletionNIL(TxEditor& Editor) : _Editor(Editor) {}
  Ref<IxXMLCodeCompletion> Cascade() override { return nullptr; }
  void Exec(Char) override {}
  bool getIsVisible() override { return false; }
  bool getIsXPathCompletion() override { return false; }
  Ref<IxEditorCMD> getMapKeyExecAfter(Char) override { return nullptr; }
  TxXMLCompletionOptions getOptions() override { return 0; }
  void Hide() override {}
  void SelectHome() override {}
  void SelectEnd() override {}
  void SelectPrev() override {}
  void SelectNext() override {}
  void SelectPageUp() override {}
  void SelectPageDown() override {}
  bool Show(TxCC, TxXMLCompletionOptions, bool, String& Error) override {
    Error.clear();
    return false;
  }
  void SkipPrefix() override {}
  bool Update(bool, bool, String& Error) override {
    Error.clear();
    return false;
  }
  TxEditor& getEditor() { return _Editor; }

 private:
  TxEditor& _Editor;
};

// Makes the variant of one kind for an editor.
using TxXMLCodeCompletionVariantFactory = std::function<Ref<IxXMLCodeCompletion>(TxEditor& Editor)>;
// Sets the factory of a kind (ccAttributeName, ccAttributeValue,
// ccElementName, ccEntity or ccText; nil removes it). Any other kind is an
// internal error.
void SetXMLCodeCompletionVariant(TxCC CC, TxXMLCodeCompletionVariantFactory Factory);
// Removes every factory.
void ClearXMLCodeCompletionVariants();
// The variant of kind CC for Editor by its factory; nil when none is set.
Ref<IxXMLCodeCompletion> CreateXMLCodeCompletionVariant(TxCC CC, TxEditor& Editor);

class TxXMLCodeCompletion final : public TxObject, public virtual IxXMLCodeCompletion {
 public:
  explicit TxXMLCodeCompletion(TxEditor& Editor);

  // ccAny tries attribute name, attribute value, element name, entity and
  // text in this order, the first that shows proposals stays current; a
  // single kind makes that variant current. ccSyntax and values outside
  // the enumeration are internal errors.
  bool Show(TxCC CC, TxXMLCompletionOptions Options, bool ShowAllAlternatives, String& Error) override;
  // Hides the current variant; the do-nothing variant becomes current.
  void Hide() override;
  // Hides the current variant, makes its successor current and shows it
  // (unless the editor is in panic); answers the new current variant.
  Ref<IxXMLCodeCompletion> Cascade() override;
  // False without a visible variant; a variant with nothing left is hidden.
  bool Update(bool Show, bool ShowAllAlternatives, String& Error) override;
  // Inserts the proposal and cascades, in one block update (one undo step).
  void Exec(Char Ch) override;
  void SkipPrefix() override { _XMLCodeCompletion->SkipPrefix(); }
  void SelectHome() override { _XMLCodeCompletion->SelectHome(); }
  void SelectEnd() override { _XMLCodeCompletion->SelectEnd(); }
  void SelectPrev() override { _XMLCodeCompletion->SelectPrev(); }
  void SelectNext() override { _XMLCodeCompletion->SelectNext(); }
  void SelectPageUp() override { _XMLCodeCompletion->SelectPageUp(); }
  void SelectPageDown() override { _XMLCodeCompletion->SelectPageDown(); }
  bool getIsVisible() override { return _XMLCodeCompletion->getIsVisible(); }
  bool getIsXPathCompletion() override { return _XMLCodeCompletion->getIsXPathCompletion(); }
  TxXMLCompletionOptions getOptions() override { return _Options; }
  // The command to run after Ch was typed: inside the value of an
  // attribute the XPath completor registry knows, an update of the visible
  // list or a new list, whatever Ch; otherwise Enter and space ask for
  // attribute names, "&" for entities, "<" for element names; otherwise an
  // update of the visible popup, or the alternatives when Ch begins a name
  // inside a start tag or an entity reference.
  Ref<IxEditorCMD> getMapKeyExecAfter(Char Ch) override;

  // The current variant (never nil).
  Ref<IxXMLCodeCompletion> getCurrent() const { return _XMLCodeCompletion; }

 private:
  Ref<IxXMLCodeCompletion> MakeVariant_PRIVATE_ONLY_(TxCC CC);
  void MakeNIL_PRIVATE_ONLY_();
  // The caret stands inside the value of an XPath-bearing attribute.
  bool CaretInXPathAttribute_PRIVATE_ONLY_();

  TxEditor& _Editor;
  TxXMLCompletionOptions _Options = 0;
  Ref<IxXMLCodeCompletion> _XMLCodeCompletion;
};
