// The XML token mapper, the XML line colouring (line states, rescans, the
// whole-document scan) and the embedded XPath of attribute values.
#include <map>

#include "Coloring/XMLLineColoring_y.h"
#include "Coloring/XMLParserColoring_y.h"
#include "Coloring/XPath31Painters_y.h"
#include "LineColoringTestSupport.h"
#include "Text/Encodings_y.h"
#include "XPath31/XPath31AttributeRules_y.h"

namespace {

// Short labels of the items the XML mapper hands out.
std::map<IyColoringManagerItemMarkup*, std::string> XMLItemLabels() {
  const Ref<IyXMLColoring> X = GetXMLColoring();
  const Ref<IyDTDColoring> D = GetDTDColoring();
  std::map<IyColoringManagerItemMarkup*, std::string> L;
  // The map is keyed by the item's address, so a label identifies the entry itself and not merely
  // its colours. If two getters return the same item, the first label put in wins.
  auto Put = [&](const TyColorItem& Item, const char* Label) {
    if (!L.count(Item.get())) L[Item.get()] = Label;
  };
  Put(GetEditorColoring()->getTextNormal(), "normal");
  Put(X->getCDATAMarker(), "cdm");
  Put(X->getCDATAText(), "cdt");
  Put(X->getCommentMarker(), "cm");
  Put(X->getCommentText(), "ct");
  Put(X->getDOCTYPEMarker(), "dm");
  Put(X->getDOCTYPEExternalID(), "dx");
  Put(X->getDOCTYPEDeclarationMarker(), "ddm");
  Put(X->getEndTagMarker(), "em");
  Put(X->getEndTagNameWithPrefix(), "enp");
  Put(X->getEndTagNameWithoutPrefix(), "en");
  Put(X->getEntity(), "ent");
  Put(X->getPIMarker(), "pm");
  Put(X->getPITag(), "pt");
  Put(X->getPIDefinition(), "pd");
  Put(X->getStartTagMarker(), "sm");
  Put(X->getStartTagNameWithPrefix(), "snp");
  Put(X->getStartTagNameWithoutPrefix(), "sn");
  Put(X->getStartTagAttributeName(), "an");
  Put(X->getStartTagAttributeEquals(), "ae");
  Put(X->getStartTagAttributeQuote(), "aq");
  Put(X->getStartTagAttributeValue(), "av");
  Put(X->getText(), "text");
  Put(X->getXMLMarker(), "xm");
  Put(X->getXMLTag(), "xt");
  Put(X->getXMLAttributeName(), "xan");
  Put(X->getXMLAttributeEquals(), "xae");
  Put(X->getXMLAttributeQuote(), "xaq");
  Put(X->getXMLAttributeValue(), "xav");
  // Labels beginning with "d:" belong to the DTD colouring, which the mapper uses inside an
  // internal subset.
  Put(D->getELEMENTMarker(), "d:em");
  Put(D->getELEMENTDefinition(), "d:ed");
  Put(D->getENTITYMarker(), "d:nm");
  Put(D->getENTITYDefinition(), "d:nd");
  Put(D->getEntity(), "d:ent");
  Put(D->getText(), "d:text");
  Put(D->getCommentMarker(), "d:cm");
  Put(D->getCommentText(), "d:ct");
  Put(D->getATTLISTMarker(), "d:am");
  Put(D->getATTLISTDefinition(), "d:ad");
  return L;
}

// "text:label" for every non-empty token of every line of the document.
std::vector<std::string> MappedTokens(StringView Text) {
  const TyColoringDoc Doc = LoadColoringDoc(Text);
  // Gives the start state of each line, so that the loop below can map every line by itself, as an
  // editor does when it paints.
  const std::vector<TyLineState> States = SerialStates(Doc.Items);
  const auto Labels = XMLItemLabels();
  const Ref<TxXMLParser> Parser = New<TxXMLParser>();
  const Ref<CyXMLParserColoring> Mapper = New<CyXMLParserColoring>();
  std::vector<std::string> R;
  for (Integer L = 1; L <= Doc.Items->getCount(); ++L) {
    // Lines count from 1 and the vector from 0.
    const TyLineState& S = States[static_cast<size_t>(L - 1)];
    Parser->First(Doc.Items->getItems(L)->TextUTF16.getAsText(), L == Doc.Items->getCount(),
                  static_cast<NativeUInt>(S.StackG), static_cast<NativeUInt>(S.StackS));
    std::string Line;
    for (; !Parser->getIsDone(); Parser->Next()) {
      // Empty tokens are left out of the text; continue still runs the loop's Next.
      if (Parser->getCount() == 0) continue;
      const TyColorItem Item = Mapper->GetMarkup(Parser);
      const auto Found = Labels.find(Item.get());
      // A question mark in the output means the mapper returned an item that has no label in the
      // table.
      std::string Label = Found != Labels.end() ? Found->second : "?";
      // An unnamed item that is red on red is the mapper's default for tokens it doesn't cover.
      if (Item->getName().empty() && Item->getBackgroundColor() == 0x0000FF && Item->getForegroundColor() == 0x0000FF)
        Label = "red";
      if (!Line.empty()) Line += ' ';
      Line += CharToUTF8Lenient(String(Parser->getText(), static_cast<size_t>(Parser->getCount()))) + ":" + Label;
    }
    // A line without tokens adds an empty string, so the result has one entry for each line of the
    // document.
    R.push_back(Line);
  }
  return R;
}

TEST(XMLParserColoring, EveryTokenGroupTakesItsItem) {
  using Lines = std::vector<std::string>;
  struct TyCase {
    const char16_t* Text;
    Lines Expected;
  };
  // The label follows the last colon, so "p:a:snp" is the token p:a with the label snp, and two
  // blanks before ":normal" are the separator and a blank token. The lower-case public is labelled
  // sn like a name, while PUBLIC is taken as the keyword.
  const TyCase Cases[] = {
      {u"<?xml version=\"1.0\"?>", {"<?:xm xml:xt  :normal version:xan =:xae \":xaq 1.0:xav \":xaq ?>:xm"}},
      {u"<p:a b='v'>x &amp; &e;</p:a>",
       {"<:sm p:a:snp  :normal b:an =:ae ':aq v:av ':aq >:sm x &amp; :text &:ent e:ent ;:ent </:em p:a:enp >:em"}},
      {u"<a/><!--c--><![CDATA[d]]><?t d?>",
       {"<:sm a:sn />:sm <!--:cm c:ct -->:cm <![CDATA[:cdm d:cdt ]]>:cdm <?:pm t:pt  :normal d:pd ?>:pm"}},
      {u"<!DOCTYPE r PUBLIC \"p\" 's'>",
       {"<!DOCTYPE:dm  :normal r:sn  :normal PUBLIC:dx  :normal \":dx p:dx \":dx  "
        ":normal ':dx s:dx ':dx >:dm"}},
      {u"<!DOCTYPE r public>", {"<!DOCTYPE:dm  :normal r:sn  :normal public:sn >:dm"}},
      {u"<r>\n  <a/>\n x  <b/></r>",
       {"<:sm r:sn >:sm", "  :normal <:sm a:sn />:sm", " x  :text <:sm b:sn />:sm </:em r:en >:em"}},
      {u"<!DOCTYPE r [\n<!ELEMENT r ANY>\n<!-- c -->\n]>",
       {"<!DOCTYPE:dm  :normal r:sn  :normal [:ddm", "<!ELEMENT:d:em  :d:ed r:d:ed  :d:ed ANY:d:ed >:d:em",
        "<!--:d:cm  c :d:ct -->:d:cm", "]:ddm >:dm"}},
  };
  for (const TyCase& C : Cases) {
    const std::vector<std::string> Got = MappedTokens(C.Text);
    const std::string Text = CharToUTF8Lenient(C.Text);
    // Stops the test on differing line counts, since the loop below indexes both lists together.
    ASSERT_EQ(Got.size(), C.Expected.size()) << Text;
    for (size_t I = 0; I < Got.size(); ++I) EXPECT_EQ(Got[I], C.Expected[I]) << Text;
  }
}

// An end-tag token that is neither the slash, the close nor the name takes
// the default red item; so does a token of the structure group.
// An end-tag token that is neither the slash, the close nor the name (here
// the missing close of a cut end tag) takes the default red item.
TEST(XMLParserColoring, UncoveredPairsTakeTheDefaultItem) {
  const Ref<TxXMLParser> Parser = New<TxXMLParser>();
  const Ref<CyXMLParserColoring> Mapper = New<CyXMLParserColoring>();
  std::vector<std::pair<Integer, bool>> Got;
  // The text ends within the end tag and is marked as the last line, which makes the parser report
  // the absent ">" as a token. Unlike MappedTokens, this loop doesn't skip empty tokens.
  for (Parser->First(u"</a", true, XMLParserStartStackG, XMLParserStartStackS); !Parser->getIsDone(); Parser->Next()) {
    const TyColorItem Item = Mapper->GetMarkup(Parser);
    Got.emplace_back(Parser->getSymbol0(), Item->getName().empty() && Item->getBackgroundColor() == 0x0000FF &&
                                               Item->getForegroundColor() == 0x0000FF);
  }
  // A missing token keeps its own symbol with MISSING added, so the mapper sees a value that is
  // not plain CLOSE.
  EXPECT_EQ(Got, (std::vector<std::pair<Integer, bool>>{{XMLParserSymbol::OPEN_SLASH, false},
                                                        {XMLParserSymbol::TAG, false},
                                                        {XMLParserSymbol::CLOSE + XMLParserSymbol::MISSING, true}}));
}

TEST(XMLLineColoring, LineStatesOfARescanAndTheCachedBackground) {
  const TyColoringDoc Doc = LoadColoringDoc(u"<a>word\nword</a>\n<b/>");
  const Ref<CyXMLLineColoring> C = New<CyXMLLineColoring>(Doc.Items, nullptr);
  // Before the first call of First the cached background still holds red; First then loads the
  // real one, as checked further down.
  EXPECT_EQ(C->getEditorColoringTextNormalBackgroundColor(), 0x0000FF);
  EXPECT_EQ(C->getStartStackG(), 1);
  EXPECT_EQ(C->getStartStackS(), 5);
  Int64 G = C->getStartStackG(), S = C->getStartStackS();
  const std::vector<TyLineState> Expected = {{1, 5, 2, 0, 2}, {114, 325, -2, -2, 0}, {1, 5, 0, 0, 1}};
  for (Integer L = 1; L <= 3; ++L) {
    const PxItem Item = Doc.Items->getItems(L);
    // The caller stores the start state in the item; the scan fills in the deltas and moves G and
    // S on to the start of the next line.
    Item->StackG = G;
    Item->StackS = S;
    C->ScanUntilEndOfLine(Item, L == 3, G, S);
    EXPECT_EQ((TyLineState{Item->StackG, Item->StackS, Item->Delta, Item->DeltaMin, Item->DeltaMax}),
              Expected[static_cast<size_t>(L - 1)])
        << L;
    // The zero after the last character must still be there once the line has been scanned.
    EXPECT_EQ(Item->TextUTF16.P[Item->TextUTF16.Count], 0) << L;
  }
  // All elements are closed at the end, so the state is back at the start value.
  EXPECT_EQ((std::pair<Int64, Int64>{G, S}), (std::pair<Int64, Int64>{1, 5}));
  C->First(1, false, 1, 5);
  EXPECT_EQ(C->getEditorColoringTextNormalBackgroundColor(),
            GetEditorColoring()->getTextNormal()->getBackgroundColor());

  Int64 Total = -1;
  C->UpdateAllLines__PARALLEL__(Total);
  // The parallel scan agrees with the serial one, and thus with the line-by-line scan above.
  EXPECT_EQ(StoredStates(Doc.Items), SerialStates(Doc.Items));
  EXPECT_EQ(Total, 0);
}

constexpr StringView XSLT = u"http://www.w3.org/1999/XSL/Transform";

// Attributes of the XSLT namespace that hold XPath: select and test.
struct TyTestRUNO final : CyObject, IyRUNO {
  // Goes by the literal prefix xsl and ignores the mappings, so test documents have to use exactly
  // that prefix.
  TyXPath31ParserRule GetXPath31ParserRule(const Ref<IxXMLNode>& Element, const Ref<IxXMLNode>& Attribute,
                                           const Ref<IyXMLPrefixMappings>&) override {
    if (Element->getPrefix() != u"xsl") return xprERROR;
    const String Name = Attribute->getLocalName();
    return Name == u"select" || Name == u"test" ? xprExpr : xprERROR;
  }
};

// Replaces the global attribute table and restores it in the destructor, however the test ends.
struct TyRUNOGuard {
  Ref<IyRUNO> Old = GetRUNO();
  TyRUNOGuard() { SetRUNO(New<TyTestRUNO>()); }
  ~TyRUNOGuard() { SetRUNO(Old); }
};

// The namespace is the one thing that varies: a stylesheet can hold XPath in its attribute values,
// a plain XML file can't.
Ref<IyFiletype> XMLFiletype(TyFiletypeIDNamespace Namespace) {
  return New<CyFiletype>(nullptr, false, idXML, Namespace, idsXMLFileWithoutSchema, false, UTF8Encoding(), false, -1,
                         nullptr);
}

// The columns of one painted line.
struct TyPainted {
  // Arrays from PaintLine are indexed by column, so entry 0 belongs to no character and the size
  // is the line length plus one. Those from PaintXPath start at 0 with the first character of the
  // expression.
  TyArrayOfColor BG, FG;
  TyArrayOfFontStyles Styles;
};

TyPainted PaintLine(const Ref<IyLineColoring>& C, const Ref<IxTextItems>& Items, Integer Line) {
  TyPainted P;
  // 1 and 2 are the fill colours for entries that no item covers; WalkLine uses the same two, so
  // its arrays can be compared directly.
  PaintLineColumns(C, Items, Line, 1, 2, P.BG, P.FG, P.Styles);
  return P;
}

// Paints an expression outside any document, as the reference for the embedded one. Missing
// backgrounds are replaced by the normal one, because the painted line holds real colours there.
TyPainted PaintXPath(StringView Text) {
  TyPainted P;
  New<CyXPath31Painter>()->PaintXPath31(Text, xprExpr, P.BG, P.FG, P.Styles);
  const TColor Normal = GetEditorColoring()->getTextNormal()->getBackgroundColor();
  for (TColor& C : P.BG)
    if (C == NoneColorValue) C = Normal;
  return P;
}

// Compares Count entries, starting at Column in the line and at From in the reference. Both ranges
// must lie inside their arrays, as nothing checks this. Font styles are not compared.
void ExpectColumns(const TyPainted& Line, size_t Column, const TyPainted& Part, size_t From, size_t Count,
                   const std::string& What) {
  for (size_t K = 0; K < Count; ++K) {
    EXPECT_EQ(Line.BG[Column + K], Part.BG[From + K]) << What << " column " << Column + K;
    EXPECT_EQ(Line.FG[Column + K], Part.FG[From + K]) << What << " column " << Column + K;
  }
}

TEST(XMLLineColoring, XPathInAttributeValuesTakesXPathColours) {
  // Must come before any painting, since the painting asks the global table which attributes hold
  // XPath.
  const TyRUNOGuard Guard;
  const TyColoringDoc Doc =
      LoadColoringDoc(String(u"<xsl:stylesheet xmlns:xsl=\"") + String(XSLT) +
                      u"\">\n<xsl:value-of select=\"@a + 1\"/>\n<xsl:if test=\"count(x)\n  > 2\" other=\"@a + 1\">\n"
                      u"<xsl:value-of select=\"@b");
  Int64 Total = 0;
  const Ref<IyLineColoring> C = New<CyXMLLineColoring>(Doc.Items, XMLFiletype(idnXSLTStylesheet));
  C->UpdateAllLines__PARALLEL__(Total);

  // One line: the value's columns are the expression painted alone.
  const TyPainted Line2 = PaintLine(C, Doc.Items, 2);
  // The tag name, select, the equals sign and the quote fill columns 1 to 22, so the six
  // characters of the value start at 23.
  ExpectColumns(Line2, 23, PaintXPath(u"@a + 1"), 0, 6, "one line");
  // The quote and the @ beside it differ, which shows that the XPath colours begin exactly at the
  // value.
  EXPECT_NE(Line2.FG[23], Line2.FG[22]);

  // Two lines: the second line's part starts after the first part and CR LF.
  const TyPainted Whole = PaintXPath(u"count(x)\r\n  > 2");
  // The value starts at column 15 and its first part, "count(x)", is eight characters long.
  ExpectColumns(PaintLine(C, Doc.Items, 3), 15, Whole, 0, 8, "first line");
  const TyPainted Line4 = PaintLine(C, Doc.Items, 4);
  // Eight characters and the two of the line break put the second part at index 10 of the
  // reference; in the document it starts at column 1.
  ExpectColumns(Line4, 1, Whole, 10, 5, "second line");
  // The other attribute holds no XPath: plain value colours.
  const TColor Value = GetXMLColoring()->getStartTagAttributeValue()->getForegroundColor();
  EXPECT_EQ(Line4.FG[15], Value);

  // A value still being typed (no closing quote) paints without reading
  // outside the document, at the end of the text and before other lines.
  const TColor Marker = GetXMLColoring()->getStartTagMarker()->getForegroundColor();
  EXPECT_EQ(PaintLine(C, Doc.Items, 5).FG[1], Marker);
  // The open value runs on through an empty line and over text that looks like a tag.
  const TyColoringDoc Open =
      LoadColoringDoc(String(u"<xsl:stylesheet xmlns:xsl=\"") + String(XSLT) + u"\">\n<xsl:if test=\"a and\n\n<x/>");
  const Ref<IyLineColoring> OpenColoring = New<CyXMLLineColoring>(Open.Items, XMLFiletype(idnXSLTStylesheet));
  OpenColoring->UpdateAllLines__PARALLEL__(Total);
  for (Integer L = 1; L <= 4; ++L)
    EXPECT_EQ(PaintLine(OpenColoring, Open.Items, L).BG.size(),
              static_cast<size_t>(Open.Items->getItems(L)->TextUTF16.Count) + 1);

  // The same attribute in a file type without XPath is a plain value.
  const Ref<IyLineColoring> Plain = New<CyXMLLineColoring>(Doc.Items, XMLFiletype(idnXMLFile));
  // This colouring needs no scan, because C has already stored the line states in the shared
  // items.
  EXPECT_EQ(PaintLine(Plain, Doc.Items, 2).FG[23], Value);
}

// The columns as the walk over the items gives them, one call per item.
TyPainted WalkLine(const Ref<IyLineColoring>& C, const Ref<IxTextItems>& Items, Integer Line) {
  const PxItem Item = Items->getItems(Line);
  const size_t Size = static_cast<size_t>(Item->TextUTF16.Count) + 1;
  // Entries that no item reaches keep these values, entry 0 among them.
  TyPainted P{TyArrayOfColor(Size, 1), TyArrayOfColor(Size, 2), TyArrayOfFontStyles(Size, 0)};
  for (C->First(Line, Line == Items->getCount(), Item->StackG, Item->StackS); !C->getIsDone(); C->Next()) {
    const Integer Linepos = C->getItemLinepos();
    // Null for an ordinary item. Otherwise the embedded colouring paints the whole value on this
    // line, and the item's own colours are not used.
    if (const Ref<IyEmbeddedLineColoring> Embedded = C->CreateEmbeddedLineColoring()) {
      Embedded->Dump(Line, Linepos, P.BG, P.FG, P.Styles);
      continue;
    }
    // Stops at the array's end even if an item claims more columns than the line has.
    for (size_t K = static_cast<size_t>(Linepos); K < Size && K < static_cast<size_t>(Linepos + C->getItemTextCount());
         ++K) {
      P.BG[K] = C->getItemBackgroundColor();
      P.FG[K] = C->getItemForegroundColor();
      P.Styles[K] = C->getItemStyles();
    }
  }
  return P;
}

TEST(XMLLineColoring, TheDirectFillEqualsTheWalkOverTheItemsBeforeAndAfterASchemeReset) {
  const TyRUNOGuard Guard;
  // Every kind of token: declaration, DOCTYPE with an internal subset,
  // comment, PI, CDATA, prefixed names, indentation, entity references, an
  // XPath-bearing value over two lines, a value left open.
  const TyColoringDoc Doc = LoadColoringDoc(
      String(u"<?xml version=\"1.0\"?>\n<!DOCTYPE r [\n  <!ELEMENT r (#PCDATA)>\n  <!ENTITY e \"v\">\n]>\n"
             u"<xsl:stylesheet xmlns:xsl=\"") +
      String(XSLT) +
      u"\">\n  <!-- note -->\n  <?pi data?>\n\t<a:b c=\"1\" d='2'>t &e; &#x41;<![CDATA[x<y]]></a:b>\n"
      u"<xsl:if test=\"count(x)\n  > 2\"/>\n   \n<open v=\"abc");
  Int64 Total = 0;
  const Ref<IyLineColoring> C = New<CyXMLLineColoring>(Doc.Items, XMLFiletype(idnXSLTStylesheet));
  C->UpdateAllLines__PARALLEL__(Total);
  // Compares the fast painting with the walk line by line; the text in When tells the two rounds
  // apart in a failure.
  const auto ExpectSame = [&](const std::string& When) {
    for (Integer L = 1; L <= Doc.Items->getCount(); ++L) {
      const TyPainted Fast = PaintLine(C, Doc.Items, L), Walk = WalkLine(C, Doc.Items, L);
      EXPECT_EQ(Fast.BG, Walk.BG) << When << " line " << L;
      EXPECT_EQ(Fast.FG, Walk.FG) << When << " line " << L;
      EXPECT_EQ(Fast.Styles, Walk.Styles) << When << " line " << L;
    }
  };
  ExpectSame("before");
  // After a reset the mapper is made again and still agrees (the scheme's
  // change itself: ColorCategories.ALineColouringPaintsTheNewScheme...).
  const TColor Before = PaintLine(C, Doc.Items, 10).FG[2];
  EXPECT_EQ(Before, GetXMLColoring()->getStartTagNameWithPrefix()->getForegroundColor());
  // The resets drop the colour entries, not the line states, so the second round needs no new
  // scan.
  ResetXMLColorings();
  ResetEditorColoring();
  ExpectSame("after a reset");
  // The colouring entry is fetched again, so the painted colour is compared with the one valid
  // after the reset.
  EXPECT_EQ(PaintLine(C, Doc.Items, 10).FG[2], GetXMLColoring()->getStartTagNameWithPrefix()->getForegroundColor());
}

TEST(XMLLineColoring, EmbeddedDumpStaysInsideTheCallersArrays) {
  const Ref<CyXPathEmbeddedLineColoring> E =
      New<CyXPathEmbeddedLineColoring>(3, std::vector<String>{u"1 +", u"2"}, xprExpr);
  // Four entries filled with 7, so a painted entry can be told from an untouched one.
  TyArrayOfColor BG(4, 7), FG(4, 7);
  TyArrayOfFontStyles Styles(4, 0);
  E->Dump(3, 2, BG, FG, Styles);  // room for 2 of 3 characters
  // From column 2 the first two characters land in entries 2 and 3; the third would need entry 4,
  // which doesn't exist.
  EXPECT_NE(BG[2], 7);
  EXPECT_NE(BG[3], 7);
  E->Dump(9, 1, BG, FG, Styles);  // a line outside the expression
  E->Dump(3, 10, BG, FG, Styles);
  // Dump must clip to the arrays it is given and not enlarge them.
  EXPECT_EQ(BG.size(), 4u);
}

}  // namespace
