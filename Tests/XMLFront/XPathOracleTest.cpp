// The XPath and node address of the caret at every position of a few
// documents, checked against a DOM of the same text: the XPath, evaluated by
// the reference engine, must select the node that contains the position,
// and the address must lead to it. Which node contains a position comes
// from a small markup reader of the test's own (start inclusive, end
// exclusive; an attribute from its name to just after its closing quote).
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <map>
#include <string>
#include <vector>

#include "System/Utf_y.h"
#include "UATestSupport.h"
#include "XML/XMLNames_y.h"
#include "XMLFront/XMLUAEditor_y.h"

namespace {

// The declaration has a kind of its own because libxml2 makes no node for it; counted as kPI it
// would shift the ordinals of the real instructions.
enum TyKind { kElement, kComment, kPI, kXMLDecl, kCDATA };

struct TyAttr {
  String Name;
  size_t Start, End;  // the caret is in it for Start <= p <= End
};

struct TyNode {
  TyKind Kind;
  String Name;
  size_t Start, End;  // [Start, End)
  size_t TagEnd;      // end of the start tag (elements)
  // Counted from 0, it is also the index of the same node in the DOM's list for that kind.
  Integer Ordinal;    // among the nodes of its kind, in document order
  std::vector<TyAttr> Attrs;
};

// A reader for well-formed test documents.
class TyMarkupReader {
 public:
  // Keeps a reference to T, so the string has to outlive the reader.
  explicit TyMarkupReader(const String& T) : _T(T) { Read(); }

  std::vector<TyNode> Nodes;
  // One entry more than the text has characters, so the caret after the last one can be looked up
  // too.
  std::vector<bool> CharacterData;  // per position: inside character data of an element

  // The innermost element, comment or instruction around p (-1: none).
  int Innermost(size_t p) const {
    // Nodes are stored by rising start and nest properly, so the last match is the innermost. In
    // "<a><b>x</b></a>" position 6 lies in a (0 to 15) and in b (3 to 11), and b wins.
    int R = -1;
    for (size_t K = 0; K < Nodes.size(); ++K)
      if (Nodes[K].Kind != kCDATA && Nodes[K].Start <= p && p < Nodes[K].End) R = static_cast<int>(K);
    return R;
  }
  // Passes over comments and instructions as well, since a text address leads to the enclosing
  // element.
  int InnermostElement(size_t p) const {
    int R = -1;
    for (size_t K = 0; K < Nodes.size(); ++K)
      if (Nodes[K].Kind == kElement && Nodes[K].Start <= p && p < Nodes[K].End) R = static_cast<int>(K);
    return R;
  }

 private:
  bool At(size_t i, const char* S) const {
    for (size_t K = 0; S[K]; ++K)
      if (i + K >= _T.size() || _T[i + K] != static_cast<Char>(S[K])) return false;
    return true;
  }
  // Answers the size of the text when S does not occur. Callers add the length of the marker to
  // the result, so they count on it being there.
  size_t Find(size_t i, const char* S) const {
    while (i < _T.size() && !At(i, S)) ++i;
    return i;
  }
  static bool IsBlank(Char C) { return C == u' ' || C == u'\t' || C == u'\n' || C == u'\r'; }
  size_t Name(size_t i) const {
    while (i < _T.size() && !IsBlank(_T[i]) && _T[i] != u'=' && _T[i] != u'>' && _T[i] != u'/' && _T[i] != u'?') ++i;
    return i;
  }
  // Attributes from i to the tag's end; answers the position of the end.
  size_t Attributes(size_t i, std::vector<TyAttr>& Attrs) const {
    for (;;) {
      while (i < _T.size() && IsBlank(_T[i])) ++i;
      // Stops on the first character of ">", "/>" or "?>", which lets the caller tell an
      // empty-element tag from a start tag.
      if (i >= _T.size() || _T[i] == u'>' || _T[i] == u'/' || _T[i] == u'?') return i;
      const size_t S = i;
      i = Name(i);
      TyAttr At{_T.substr(S, i - S), S, 0};
      while (_T[i] != u'\'' && _T[i] != u'"') ++i;
      // Only the same quote ends the value, so the other quote, ">" or "/" may stand inside it.
      // For "<b id='1'>" the attribute gets Start 3 and End 9, the position of the ">".
      const Char Q = _T[i++];
      while (_T[i] != Q) ++i;
      At.End = ++i;
      Attrs.push_back(At);
    }
  }

  void Add(TyNode N) {
    // A kind not met before starts at 0 in the map. Elements are added at their start tag, which
    // makes the ordinals follow document order.
    N.Ordinal = _Count[N.Kind]++;
    Nodes.push_back(N);
  }

  void Read() {
    CharacterData.assign(_T.size() + 1, false);
    // Indices into Nodes rather than pointers, because Nodes may move its elements as it grows.
    std::vector<size_t> Open;
    size_t i = 0;
    while (i < _T.size()) {
      // The longer openings are tested before the bare "<", which would otherwise take a comment
      // or an end tag for an element.
      if (At(i, "<!--")) {
        const size_t E = Find(i, "-->") + 3;
        Add({kComment, u"", i, E, E, 0, {}});
        i = E;
      } else if (At(i, "<![CDATA[")) {
        const size_t E = Find(i, "]]>") + 3;
        Add({kCDATA, u"", i, E, E, 0, {}});
        // The delimiters and line ends of the section count as character data too, unlike line
        // ends in plain text.
        for (size_t K = i; K < E; ++K) CharacterData[K] = true;
        i = E;
      } else if (At(i, "<!DOCTYPE")) {
        int Depth = 0;
        for (;; ++i) {
          // Comments and quoted strings are skipped to their last character, and the loop's own
          // step then leaves them. A ">" inside them or inside the brackets therefore doesn't end
          // the declaration.
          if (At(i, "<!--")) i = Find(i, "-->") + 2;
          else if (_T[i] == u'"' || _T[i] == u'\'') i = _T.find(_T[i], i + 1);
          else if (_T[i] == u'[') ++Depth;
          else if (_T[i] == u']') --Depth;
          else if (_T[i] == u'>' && Depth == 0) break;
        }
        ++i;
      } else if (At(i, "<?")) {
        const size_t E = Find(i, "?>") + 2;
        const size_t NameEnd = Name(i + 2);
        TyNode N{kPI, _T.substr(i + 2, NameEnd - i - 2), i, E, E, 0, {}};
        if (N.Name == u"xml") N.Kind = kXMLDecl;
        // Other instructions hold free text: <?page break="yes"?> gets no attributes, however much
        // its content looks like one.
        if (N.Name == u"xml" || N.Name == u"xml-stylesheet" || N.Name == u"xml-model") Attributes(NameEnd, N.Attrs);
        Add(N);
        i = E;
      } else if (At(i, "</")) {
        const size_t E = Find(i, ">") + 1;
        Nodes[Open.back()].End = E;
        Open.pop_back();
        i = E;
      } else if (_T[i] == u'<') {
        const size_t NameEnd = Name(i + 1);
        TyNode N{kElement, _T.substr(i + 1, NameEnd - i - 1), i, 0, 0, 0, {}};
        size_t E = Attributes(NameEnd, N.Attrs);
        const bool Empty = _T[E] == u'/';
        E += Empty ? 2 : 1;
        N.TagEnd = E;
        // Provisional for an element with content; its end tag puts the real end in through the
        // index on the Open stack.
        N.End = Empty ? E : _T.size();
        Add(N);
        if (!Empty) Open.push_back(Nodes.size() - 1);
        i = E;
      } else {
        // A caret on a line feed stands behind the last character of its line, and a text run that
        // ends at the caret is left. Blanks between tags do count, but text outside the root
        // doesn't.
        if (!Open.empty() && _T[i] != u'\n') CharacterData[i] = true;
        ++i;
      }
    }
  }

  const String& _T;
  std::map<TyKind, Integer> _Count;
};

// The DOM's elements, comments and instructions by kind in document order.
void CollectDOM(xmlNodePtr N, std::map<TyKind, std::vector<xmlNodePtr>>& ByKind) {
  for (; N; N = N->next) {
    // A node is listed before its children, the same order in which the reader adds its nodes.
    // Only elements are descended into, so a comment inside the DTD is left out, as it is by the
    // reader.
    if (N->type == XML_ELEMENT_NODE) {
      ByKind[kElement].push_back(N);
      CollectDOM(N->children, ByKind);
    } else if (N->type == XML_COMMENT_NODE) {
      ByKind[kComment].push_back(N);
    } else if (N->type == XML_PI_NODE) {
      ByKind[kPI].push_back(N);
    }
  }
}

// libxml2 keeps the prefix apart from the local name. Attribute nodes are passed here as well, to
// compare names such as "q:k".
std::string QNameOf(xmlNodePtr N) {
  std::string R = N->ns && N->ns->prefix ? std::string(reinterpret_cast<const char*>(N->ns->prefix)) + ":" : "";
  return R + reinterpret_cast<const char*>(N->name);
}

// The child at a position among the children that are not character data.
xmlNodePtr AddressedChild(xmlNodePtr Parent, Integer Position) {
  for (xmlNodePtr N = Parent->children; N; N = N->next) {
    // Text, CDATA and the doctype take no position: in <r><a/>text<!--c--><b/></r> the b is child
    // 3. Positions start at 1, and one beyond the last child gives null.
    if (N->type != XML_ELEMENT_NODE && N->type != XML_COMMENT_NODE && N->type != XML_PI_NODE) continue;
    if (--Position == 0) return N;
  }
  return nullptr;
}

struct TyOracleDocument {
  const char* Name;
  const char* Text;
  // The prefixes the root element declares ("" for the default namespace).
  std::vector<std::pair<const char*, const char*>> Namespaces;
};

void CheckEveryPosition(const TyOracleDocument& Doc) {
  SCOPED_TRACE(Doc.Name);
  const String Text = UTF8ToCharStrict(Doc.Text);
  const TyUADocument D = LoadUADocument(Text);
  const TyMarkupReader Reader(Text);
  // libxml2 reads bytes, while positions and columns count the characters of Text, where an
  // accented letter is one.
  const std::string UTF8 = CharToUTF8Lenient(Text);
  xmlDocPtr Dom = xmlReadMemory(UTF8.data(), static_cast<int>(UTF8.size()), "oracle.xml", nullptr, 0);
  ASSERT_TRUE(Dom);
  std::map<TyKind, std::vector<xmlNodePtr>> ByKind;
  CollectDOM(Dom->children, ByKind);
  // Equal counts are what makes it valid to index the DOM's lists by Ordinal further down.
  for (TyKind K : {kElement, kComment, kPI}) {
    Integer Count = 0;
    for (const TyNode& N : Reader.Nodes) Count += N.Kind == K;
    ASSERT_EQ(static_cast<Integer>(ByKind[K].size()), Count) << "the reader and the DOM disagree";
  }
  xmlXPathContextPtr Context = xmlXPathNewContext(Dom);
  const Ref<IyXMLPrefixMappings> Mappings = New<CyXMLPrefixMappings>();
  for (const auto& [Prefix, URI] : Doc.Namespaces) {
    Mappings->setNamespaceURIByPrefix(U(Prefix), U(URI));
    // In XPath 1.0 a name without a prefix means no namespace, so the default one is registered as
    // "d", the prefix that GetXPath is also given.
    xmlXPathRegisterNs(Context, BAD_CAST(*Prefix ? Prefix : "d"), BAD_CAST URI);
  }
  auto DomNode = [&](const TyNode& N) { return ByKind[N.Kind == kXMLDecl ? kPI : N.Kind][N.Ordinal]; };

  Integer Line = 1, Column = 1, Checked = 0;
  // Runs one past the last character to cover the caret at the very end; Line and Column are moved
  // along at the foot of the loop.
  for (size_t p = 0; p <= Text.size(); ++p) {
    const std::string Where = std::to_string(Line) + "." + std::to_string(Column);
    const Ref<IyXMLUAFront> F = New<CyXMLUAEditorFront>(D.XMLParser, D.TextItems, Column, Line);
    String XPathText;
    F->GetXPath(Mappings, u"d", XPathText);
    std::string XPath = A(XPathText);
    Ref<IyXMLAddress> Address;
    F->GetXMLAddressWithoutText(Address);

    const int K = Reader.Innermost(p);
    const TyNode* N = K < 0 ? nullptr : &Reader.Nodes[static_cast<size_t>(K)];
    // The attribute or pseudo-attribute under the caret.
    const TyAttr* Attr = nullptr;
    if (N && (N->Kind != kElement || p < N->TagEnd))
      for (const TyAttr& At : N->Attrs)
        if (At.Start <= p && p <= At.End) Attr = &At;
    // The attribute step is checked and cut off, so that "/book/@id" leaves "/book" for the node
    // itself. For an instruction this is essential: it has no attributes in the DOM, and the full
    // path would select nothing.
    if (Attr) {
      const std::string Step = "/@" + A(Attr->Name);
      ASSERT_GE(XPath.size(), Step.size()) << Where;
      EXPECT_EQ(XPath.substr(XPath.size() - Step.size()), Step) << Where;
      XPath.resize(XPath.size() - Step.size());
    }
    if (!N || N->Kind == kXMLDecl) {
      // No node, or the declaration, which contributes no step.
      EXPECT_EQ(XPath, "") << Where;
      EXPECT_EQ(Address->getAddress()->getCount(), 0) << Where;
    } else {
      xmlXPathObjectPtr R = xmlXPathEvalExpression(BAD_CAST XPath.c_str(), Context);
      ASSERT_TRUE(R && R->nodesetval) << Where << " " << XPath;
      const xmlNodePtr Expected = DomNode(*N);
      // The path carries no positions, so "/book/chapter" selects both chapters; it is enough that
      // the expected node is among them.
      bool Selected = false;
      for (int J = 0; J < R->nodesetval->nodeNr; ++J) Selected |= R->nodesetval->nodeTab[J] == Expected;
      EXPECT_TRUE(Selected) << Where << " " << XPath;
      // An attribute of an element is selected too, unless it declares a
      // namespace, which is no attribute in the DOM.
      if (Attr && N->Kind == kElement && A(Attr->Name).rfind("xmlns", 0) != 0) {
        xmlXPathObjectPtr RA = xmlXPathEvalExpression(BAD_CAST(XPath + "/@" + A(Attr->Name)).c_str(), Context);
        ASSERT_TRUE(RA && RA->nodesetval) << Where;
        bool Found = false;
        for (int J = 0; J < RA->nodesetval->nodeNr; ++J)
          Found |=
              RA->nodesetval->nodeTab[J]->parent == Expected && QNameOf(RA->nodesetval->nodeTab[J]) == A(Attr->Name);
        EXPECT_TRUE(Found) << Where << " " << XPath;
        xmlXPathFreeObject(RA);
      }
      xmlXPathFreeObject(R);
      ++Checked;

      // The address: to the node, or for character data to its element.
      const bool InRoot = Reader.InnermostElement(p) >= 0;
      // Outside the root element the flag isn't compared; there only the node that the address
      // leads to is checked.
      if (InRoot) {
        EXPECT_EQ(Address->getIsTextNode(), bool(Reader.CharacterData[p])) << Where;
      }
      const Ref<IyFastIntegerList> List = Address->getAddress();
      // The last number of a text address is no child position and can be 0, as in "1,0", so the
      // walk stops one level earlier, at the element.
      const Integer Levels = List->getCount() - (Address->getIsTextNode() ? 1 : 0);
      // The document structure starts with the same fields as a node, so its children can be
      // walked in the same way.
      xmlNodePtr At = reinterpret_cast<xmlNodePtr>(Dom);
      for (Integer L = 0; L < Levels && At; ++L) At = AddressedChild(At, List->getValues(L));
      if (Address->getIsTextNode()) {
        const int E = Reader.InnermostElement(p);
        EXPECT_EQ(At, E < 0 ? reinterpret_cast<xmlNodePtr>(Dom) : DomNode(Reader.Nodes[static_cast<size_t>(E)]))
            << Where;
      } else {
        EXPECT_EQ(At, Expected) << Where << " " << A(Address->getToStr());
      }
    }
    if (p < Text.size() && Text[p] == u'\n') {
      ++Line;
      Column = 1;
    } else {
      ++Column;
    }
  }
  // Guards against a run in which no position had a node and nothing was evaluated.
  EXPECT_GT(Checked, 0);
  xmlXPathFreeContext(Context);
  xmlFreeDoc(Dom);
}

}  // namespace

// The accented letters come before other markup on their line, so mixing up bytes and characters
// would shift the columns after them.
TEST(XPathOracle, NestedElementsAttributesCommentsCDATAAndInstructions) {
  CheckEveryPosition({"nested",
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<?xml-stylesheet type=\"text/xsl\"\n    href=\"s.xsl\"?>\n"
                      "<!-- before the root -->\n"
                      "<book id=\"b1\"\n      lang='fr'>\n"
                      "  <title>Caf\xc3\xa9 &amp; <em>cr\xc3\xa8me</em>&#160;!</title>\n"
                      "  <chapter n=\"1\"><para>one</para><para\n    n=\"2\">two<br/>three</para></chapter>\n"
                      "  <?page break=\"yes\"?>\n"
                      "  <code><![CDATA[if (a < b) { x(); }\n  ]]></code>\n"
                      "  <!-- a\n       long comment -->\n"
                      "  <chapter><para/><para>x</para></chapter>\n"
                      "</book>\n"
                      "<!-- after -->",
                      {}});
}

// The subset holds a ">" in a comment, in its declarations and after its bracket; only the last
// ends the doctype. Positions within it expect an empty XPath and address.
TEST(XPathOracle, DoctypeWithInternalSubset) {
  CheckEveryPosition({"doctype",
                      "<!DOCTYPE r [\n"
                      "  <!ELEMENT r (#PCDATA|a)*>\n"
                      "  <!-- a comment in the subset, with > inside -->\n"
                      "  <!ENTITY e \"entity text\">\n"
                      "  <!ATTLIST a k CDATA \"v\">\n"
                      "]>\n"
                      "<r>x &e; y<a k='1'/><a>&e;</a>\n"
                      "</r>",
                      {}});
}

// Mixes default and prefixed names on one path, so inner has to come out as
// "/d:doc/p:item/d:inner", and puts prefixed attributes on elements of another namespace.
TEST(XPathOracle, Namespaces) {
  CheckEveryPosition({"namespaces",
                      "<doc xmlns=\"urn:d\" xmlns:p=\"urn:p\"\n     xmlns:q='urn:q'>\n"
                      "  <p:item q:k=\"1\">\n    <inner>t</inner>\n  </p:item>\n"
                      "  <item><p:x/><q:y\n   p:a='2'/></item>\n"
                      "</doc>",
                      {{"", "urn:d"}, {"p", "urn:p"}, {"q", "urn:q"}}});
}
