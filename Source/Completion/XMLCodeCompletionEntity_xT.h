// The entity variant of the XML code completion: serves the caret in an
// entity reference ("&" and a name) inside an element. Update lists the
// fourteen fixed references (the five predefined entities and nine
// character references) and the general entities of the element's grammar,
// each filtered by the typed name, with its replacement text or a
// description beside it; at most 500 rows. Exec writes "&name;" over the
// whole reference. Its successor is the attribute-name variant. A document
// without a grammar keeps the fixed references; the failed lookup is not
// reported. Main thread only.
#pragma once

#include "Completion/XMLCodeCompletionListVariant_xT.h"
#include "XML/XMLNode_xI.h"

inline constexpr Integer XMLCodeCompletionEntityLimit = 500;

// One fixed reference: the name written between "&" and ";" and the text
// shown beside it.
struct TyXMLFixedEntityReference {
  const char16_t* Caption;
  const char16_t* Value;
};
// The fixed references in the order they are added.
extern const TyXMLFixedEntityReference XMLFixedEntityReferences[14];

class TxXMLCodeCompletionEntity final : public TxXMLCodeCompletionListVariant {
 public:
  explicit TxXMLCodeCompletionEntity(TxEditor& Editor) : TxXMLCodeCompletionListVariant(Editor) {}

  bool Show(TxCC CC, TxXMLCompletionOptions Options, bool ShowAllAlternatives, String& Error) override {
    return ShowList(CC, TxCC::ccEntity, Options, ShowAllAlternatives, Error);
  }
  // The reference's head.
  TPoint ListAnchor() override;
  void SkipPrefix() override {}
  // The attribute-name variant (it shows only in a start tag).
  Ref<IxXMLCodeCompletion> Cascade() override;
  bool Update(bool Show, bool ShowAllAlternatives, String& Error) override;
  // Writes "&" + the selected name + ";" over the reference, then Ch unless
  // it is #0; the caret ends after the written text.
  void Exec(Char Ch) override;

 private:
  Ref<IxXMLNode> _XMLRoot;
  Ref<IxXMLNode> _XMLElement;
  Ref<IxXMLNode> _XMLEntity;
};
