// Shared by the inspector tests: an XML editor with the caret at "^", its
// text, and a syntax finder over one small grammar.
#pragma once

#include "Editor/Editor_xT.h"
#include "Editor/EditorCMD_xT.h"
#include "Editor/EditorSupport.h"
#include "IO/URL_y.h"
#include "Markup/MarkupDocument_xI.h"
#include "System/Utf_y.h"
#include "Text/Blob_y.h"
#include "TextBuffer/TextItems_xT.h"
#include "XMLSyntax/XMLSyntax_xT.h"
#include "XMLSyntax/XMLSyntaxOfElement_y.h"

// An XML editor (over a recording canvas) over Marked with the caret at "^" (removed).
inline Ref<TxEditor> InspectorEditor(StringView Marked) {
  String Text;
  Integer C = 1, L = 1, CC = 1, CL = 1;
  for (Char Ch : Marked) {
    if (Ch == u'^') {
      CC = C, CL = L;
      continue;
    }
    Text += Ch;
    if (Ch == u'\n') ++L, C = 1;
    else ++C;
  }
  Ref<TxEditor> E = MakeTestEditor(Text, 800, 400);
  E->Exec(NewEditorCMD(TxEditorCommand::cmdMoveSelectionTo, {Int64(CC), Int64(CL), Int64(CC), Int64(CL)}));
  return E;
}

// The editor's lines joined by "\n", as UTF-8.
inline std::string InspectorText(TxEditor* E) {
  String R;
  const Ref<IxTextItems> Items = E->getTextItems();
  for (Integer L = 1; L <= static_cast<Integer>(Items->getCount()); ++L)
    R += (L > 1 ? u"\n" : u"") + String(Items->getItems(L)->TextUTF16.getAsView());
  return CharToUTF8Lenient(R);
}

inline Ref<TxXMLSyntax> InspectorSyntax(StringView Grammar) {
  const std::string Bytes = CharToUTF8Lenient(Grammar);
  const Ref<CyBlobByMemory> Blob = New<CyBlobByMemory>();
  Blob->Append(Bytes.data(), static_cast<Int64>(Bytes.size()));
  return New<TxXMLSyntax>(Ref<IyBlob>(Blob));
}

// Every element found by its name alone in one syntax; an element the
// syntax lacks has no grammar.
struct TyInspectorFinder final : CyObject, IyXMLSyntaxOfElementFinder {
  Ref<TxXMLSyntax> Syntax;
  explicit TyInspectorFinder(StringView Grammar) : Syntax(InspectorSyntax(Grammar)) {}
  bool TryFindXMLSyntaxOfElement(const Ref<IyXMLUAFront>&, const Ref<IyFiletype>& Filetype,
                                 const Ref<IxXMLNode>& XMLElement, bool, Ref<IxXMLSyntax>& XMLSyntax,
                                 Ref<IXMLDOMNode>& XMLSyntaxElement, Ref<IXMLDOMNode>& XMLSyntaxElementType,
                                 String& Error) override {
    XMLSyntax = nullptr;
    XMLSyntaxElementType = nullptr;
    try {
      XMLSyntaxElement = Syntax->FindElementWithoutContext(Filetype->getAsXML()->getXMLPrefixMappings(), XMLElement);
      XMLSyntaxElementType = Syntax->FindElementType(XMLSyntaxElement);
      XMLSyntax = Syntax;
      return true;
    } catch (const std::exception&) {
      Error = u"no declaration";
      return false;
    }
  }
};

// A complex type Name with the attribute declarations Attributes and the
// particle Model (may be empty).
inline String InspectorComplex(StringView Name, StringView Attributes, StringView Model) {
  return u"<complexType name='" + String(Name) + u"'><attributes>" + String(Attributes) +
         u"</attributes><model><complex elementsAllowed='true'>" + String(Model) +
         u"</complex><simple/></model></complexType>";
}

// The grammar of the inspector tests: e (id with default x, name, kind out
// of a, b, c with default b, many out of six values, fix fixed, must
// mandatory, u a union, l a list), f (only attributes), and the recursive
// r (a sequence of an optional r and s).
inline String InspectorGrammar() {
  return u"<syntax version='22.1' namespace='' schemaURL='' systemID=''><attributes/><elements>"
         u"<element name='e' type='E'/><element name='f' type='F'/><element name='r' type='R'/>"
         u"<element name='s' type='F'/>"
         u"</elements><types>" +
         InspectorComplex(u"E",
                          u"<attribute name='id' use='optional' type='S' default='x'/>"
                          u"<attribute name='name' use='optional' type='S'/>"
                          u"<attribute name='kind' use='optional' type='ABC' default='b'/>"
                          u"<attribute name='many' use='optional' type='Six'/>"
                          u"<attribute name='fix' use='fixed' type='S' default='1'/>"
                          u"<attribute name='must' use='mandatory' type='S'/>"
                          u"<attribute name='u' use='optional' type='U'/>"
                          u"<attribute name='l' use='optional' type='L'/>",
                          u"") +
         InspectorComplex(u"F", u"<attribute name='only' use='optional' type='S'/>", u"") +
         InspectorComplex(u"R", u"<attribute name='ra' use='optional' type='S'/>",
                          u"<sequence><optional><elementRef name='r'/></optional><elementRef name='s'/></sequence>") +
         u"<simpleType name='ABC'><enumeratedType><enumeration value='a'/><enumeration value='b'/>"
         u"<enumeration value='c'/></enumeratedType></simpleType>"
         u"<simpleType name='Six'><enumeratedType><enumeration value='1'/><enumeration value='2'/>"
         u"<enumeration value='3'/><enumeration value='4'/><enumeration value='5'/><enumeration value='6'/>"
         u"</enumeratedType></simpleType>"
         u"<simpleType name='U'><unionType><simpleType><enumeratedType><enumeration value='q'/></enumeratedType>"
         u"</simpleType></unionType></simpleType>"
         u"<simpleType name='L'><listType><simpleType><enumeratedType><enumeration value='q'/></enumeratedType>"
         u"</simpleType></listType></simpleType>"
         u"<simpleType name='S'><unknownType/></simpleType>"
         u"</types><entities><entity name='copy' value='(c)'/><entity name='lt' value='&amp;#60;'/>"
         u"<entity name='Copy' value='C'/></entities>"
         u"<namespaces/><namespacePrefixes/><schemas/><xslt/></syntax>";
}

// Installs the finder over InspectorGrammar for a test's life.
struct TyInspectorGrammarScope {
  TyInspectorGrammarScope() { SetXMLSyntaxOfElementFinder(New<TyInspectorFinder>(InspectorGrammar())); }
  ~TyInspectorGrammarScope() { SetXMLSyntaxOfElementFinder(nullptr); }
};
