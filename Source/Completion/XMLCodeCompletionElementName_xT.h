// The element-name variant of the XML code completion: serves the caret in
// the name of a start tag (after "<") and in a declaration keyword of a DTD.
//
// Update fills the shared list with the names the parent's content model
// admits at the caret (its first particles without a preceding sibling,
// else what may follow that sibling), element names of other associated
// namespaces where the model holds a wildcard (and always inside a Relax
// NG schema), the DOCTYPE name for the root, and, unless alternatives are
// shown, the parent's end tag, a CDATA section and a comment. The grammar
// part stops at 500 rows. Only syntaxes already in memory are read.
//
// Exec writes the chosen name (with required attributes, content or end
// tag as the options ask) over the typed part and places the caret at the
// generated text's marker "|" - on the marker's own line and column when
// generated content put it after a line break. Main thread only.
#pragma once

#include "Completion/XMLCodeCompletionListVariant_xT.h"
#include "XML/XMLNode_xI.h"
#include "XMLFront/XMLUA_y.h"
#include "XMLSyntax/XMLSyntax_xI.h"
#include "XMLSyntax/XMLSyntaxItemDictionary_y.h"

// The most grammar rows one list holds.
inline constexpr Integer XMLCodeCompletionElementNameLimit = 500;

// Lists of namespace URIs separated by single blanks, "##local" for the
// empty namespace: true when Namespace passes a wildcard's include list
// ("##any": all but the exclude list) and exclude list.
bool IsNamespaceAllowedByWildcard(StringView ExcludeURI, StringView IncludeURI, StringView Namespace);

// Where the caret goes for a generated text with caret marker: Text without
// its markers, and the marker's line offset (0: the first line) and column
// (on the first line: C0 plus the characters before the marker; on a later
// line: 1 plus the characters after its last "\r\n"). No marker: the start.
void PlaceXMLCompletionCaretMarker(StringView MarkedText, Integer C0, Integer L0, String& Text, Integer& C, Integer& L);

class TxXMLCodeCompletionElementName final : public TxXMLCodeCompletionListVariant {
 public:
  explicit TxXMLCodeCompletionElementName(TxEditor& Editor) : TxXMLCodeCompletionListVariant(Editor) {}

  bool Show(TxCC CC, TxXMLCompletionOptions Options, bool ShowAllAlternatives, String& Error) override {
    return ShowList(CC, TxCC::ccElementName, Options, ShowAllAlternatives, Error);
  }
  // The head of the start tag (not for DTD keywords).
  TPoint ListAnchor() override;
  void SkipPrefix() override;
  // Attribute names after a plain name or an end tag, attribute values
  // after generated required attributes, text after an element closed here;
  // nil when that variant is not registered.
  Ref<IxXMLCodeCompletion> Cascade() override;
  bool Update(bool Show, bool ShowAllAlternatives, String& Error) override;
  void Exec(Char Ch) override;

  TxCC getCascade() const { return _Cascade; }

 private:
  bool UpdateRoot_PRIVATE_ONLY_();
  bool UpdateDTDKeywords_PRIVATE_ONLY_();
  // Fills Club (fresh and empty) or, without a preceding sibling, makes it
  // the shared read-only club of the model's first leaves.
  void AddContentModelCandidates_PRIVATE_ONLY_(const Ref<IXMLDOMNode>& Model, const Ref<IyXMLUAFront>& Front,
                                               Ref<IyXMLDOMNodeClubByName>& Club);
  void AddForeignElements_PRIVATE_ONLY_(StringView ExcludeURI, StringView IncludeURI, bool XSLT);
  void AddGlobalElements_PRIVATE_ONLY_(const Ref<IxXMLSyntax>& Syntax, bool XSLT);
  void AddElement_PRIVATE_ONLY_(const Ref<IxXMLSyntax>& Syntax, const Ref<IXMLDOMNode>& Node);
  Ref<IyXMLPrefixMappings> PrefixMappings_PRIVATE_ONLY_();
  void Write_PRIVATE_ONLY_(StringView MarkedText, bool Reindent);

  Ref<IxXMLSyntax> _XMLSyntax;
  Ref<IXMLDOMNode> _XMLSyntaxElement;
  Ref<IXMLDOMNode> _XMLSyntaxElementType;
  Ref<IxXMLNode> _XMLRoot;
  Ref<IxXMLNode> _XMLElement;
  Ref<IxXMLNode> _XMLAttribute;
  TxCC _Cascade = TxCC::ccAttributeName;
  // The element is a DTD keyword node made here (no tree around it).
  bool _IsDTDKeyword = false;
};
