// The text variant of the XML code completion: serves the caret in an
// element's text content, in a text node on one line or between the tags
// of an empty element that share a line. Update lists the values the
// element's grammar allows for that text, the enumerations of its simple
// type filtered by the typed text (at most 500), and its default value,
// marked as the default. Exec writes the chosen value over the whole text
// content. It names no successor. Main thread only.
#pragma once

#include "Completion/XMLCodeCompletionListVariant_xT.h"
#include "XML/XMLNode_xI.h"

inline constexpr Integer XMLCodeCompletionTextLimit = 500;

class TxXMLCodeCompletionText final : public TxXMLCodeCompletionListVariant {
 public:
  explicit TxXMLCodeCompletionText(TxEditor& Editor) : TxXMLCodeCompletionListVariant(Editor) {}

  bool Show(TxCC CC, TxXMLCompletionOptions Options, bool ShowAllAlternatives, String& Error) override {
    return ShowList(CC, TxCC::ccText, Options, ShowAllAlternatives, Error);
  }
  // The text's head.
  TPoint ListAnchor() override;
  void SkipPrefix() override {}
  Ref<IxXMLCodeCompletion> Cascade() override { return nullptr; }
  bool Update(bool Show, bool ShowAllAlternatives, String& Error) override;
  void Exec(Char Ch) override;

 private:
  Ref<IxXMLNode> _XMLRoot;
  Ref<IxXMLNode> _XMLElement;
  Ref<IxXMLNode> _XMLText;
};
