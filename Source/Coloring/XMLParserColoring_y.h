// The XML token mapper: the scanner's current token (group and symbol of
// level 0) to one of the 28 XML colour items, the DTD mapper's item inside
// the internal subset, or the editor's normal-text item for blanks inside
// tags and for indentation; a pair that no row covers takes the default
// item (red on red). It takes every item at creation, so a mapper made per
// painted line shows a scheme change from the next line on.
#pragma once

#include "Coloring/TokenColorings_y.h"
#include "Coloring/XMLLineColoring_y.h"
#include "Drawing/EditorColoring_y.h"
#include "XML/XMLParser_xT.h"

class CyXMLParserColoring final : public CyObject, public virtual IyXMLParserColoring {
 public:
  CyXMLParserColoring();
  Ref<IyColoringManagerItemMarkup> GetMarkup(const Ref<IxXMLParser>& XMLParser) override;
  // The same item without counting a reference (the line colouring asks
  // once per token): valid while this mapper lives.
  const TyColorItem& MarkupOf(TxXMLParser& XMLParser);

 private:
  template <class P>
  const TyColorItem& Markup(P* XMLParser);

  Ref<CyDTDParserColoring> _DTDParserColoring;
  Ref<IyEditorColoring> _EditorColoring;
  TyColorItem _TextNormal;
  TyColorItem _, _CDATAMarker, _CDATAText, _CommentMarker, _CommentText, _DOCTYPEMarker, _DOCTYPEExternalID,
      _DOCTYPEDeclarationMarker, _EndTagMarker, _EndTagNameWithPrefix, _EndTagNameWithoutPrefix, _Entity, _PIMarker,
      _PITag, _PIDefinition, _StartTagMarker, _StartTagNameWithPrefix, _StartTagNameWithoutPrefix,
      _StartTagAttributeName, _StartTagAttributeEquals, _StartTagAttributeQuote, _StartTagAttributeValue, _Text,
      _XMLDeclarationMarker, _XMLDeclarationTag, _XMLDeclarationAttributeName, _XMLDeclarationAttributeEquals,
      _XMLDeclarationAttributeQuote, _XMLDeclarationAttributeValue;
};
