// The plain text, JSON, XPath, DTD and grammar line colourings, the token
// mappers and the XPath painters.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Coloring/LineColorings_y.h"
#include "Coloring/Syntax/GrammarLineColoring_y.h"
#include "Coloring/Syntax/Grammars_y.h"
#include "Coloring/XPath31Painters_y.h"
#include "LineColoringTestSupport.h"
#include "XPath31/XPath31CheckerWithCache_y.h"

namespace {

// One item of a line: column, length and colours.
struct TyItem {
  // Columns count from 1. Count can be 0: an empty line of plain text gives one item of length 0,
  // and the JSON and grammar colourings put out empty items as well.
  Integer Linepos, Count;
  // The low byte of a TColor is its red part, so 0x0000FF is pure red and 0xFFFFFF is white.
  TColor BG, FG;
  bool operator==(const TyItem&) const = default;
};
// GoogleTest finds this operator by argument-dependent lookup and prints failed comparisons with
// it. The hex flag stays set on a stream, hence the switch back to decimal at the end.
std::ostream& operator<<(std::ostream& O, const TyItem& I) {
  return O << "@" << I.Linepos << "+" << I.Count << " " << std::hex << I.BG << "/" << I.FG << std::dec;
}

// Walks one line from the state stored in its item and doesn't scan anything itself. For a
// colouring whose lines depend on earlier ones, the stored states must therefore be up to date,
// usually through UpdateAllLines__PARALLEL__, before this is called.
std::vector<TyItem> Items(const Ref<IyLineColoring>& C, const Ref<IxTextItems>& Items, Integer Line) {
  std::vector<TyItem> R;
  const PxItem Item = Items->getItems(Line);
  // The second argument tells the colouring whether this is the document's last line.
  for (C->First(Line, Line == Items->getCount(), Item->StackG, Item->StackS); !C->getIsDone(); C->Next())
    R.push_back({C->getItemLinepos(), C->getItemTextCount(), C->getItemBackgroundColor(), C->getItemForegroundColor()});
  return R;
}

// Builds the expected item from a colour entry. An entry without a background of its own holds
// NoneColorValue, while the colourings report the background really painted, so that value is
// replaced by the normal text background.
TyItem ItemOf(Integer Linepos, Integer Count, const TyColorItem& Color) {
  TColor BG = Color->getBackgroundColor();
  if (BG == NoneColorValue) BG = GetEditorColoring()->getTextNormal()->getBackgroundColor();
  return {Linepos, Count, BG, Color->getForegroundColor()};
}

// These four colourings carry nothing from line to line: the state is 99/99 everywhere and Delta
// is 0.
TEST(StatelessLineColorings, OneStateAndNoDelta) {
  // An empty line, a JSON array and an XPath sum; the checks at the end pick the line that suits
  // each colouring.
  const TyColoringDoc Doc = LoadColoringDoc(u"\n[1, 2]\n1 + 2");
  const Ref<IyLineColoring> Colorings[] = {New<CyTextLineColoring>(GetEditorColoring(), Doc.Items),
                                           New<CyTextLineColoringBlackOnWhite>(Doc.Items),
                                           New<CyJSONLineColoring>(Doc.Items), New<CyXPathLineColoring>(Doc.Items)};
  for (const Ref<IyLineColoring>& C : Colorings) {
    EXPECT_EQ(C->getStartStackG(), 99);
    EXPECT_EQ(C->getStartStackS(), 99);
    for (Integer L = 1; L <= 3; ++L) {
      const PxItem Item = Doc.Items->getItems(L);
      // The values 5 and 6 differ from the expected 99, so the check below fails if the scan
      // leaves G and S as they came in.
      Int64 G = 5, S = 6;
      C->ScanUntilEndOfLine(Item, L == 3, G, S);
      EXPECT_EQ((TyLineState{G, S, Item->Delta, Item->DeltaMin, Item->DeltaMax}), (TyLineState{99, 99, 0, 99, 99}));
      // Spoils the stored delta on purpose; the whole-document scan after the loop has to set it
      // back to 0.
      Item->Delta = 4;
    }
    // Starts at -1 so that the expected 0 can't be a leftover of the initial value.
    Int64 Total = -1;
    C->UpdateAllLines__PARALLEL__(Total);
    EXPECT_EQ(Total, 0);
    EXPECT_EQ(Doc.Items->getItems(2)->Delta, 0);
    EXPECT_EQ(Doc.Items->getItems(2)->DeltaMax, 99);
  }
  const TColor NormalBG = GetEditorColoring()->getTextNormal()->getBackgroundColor();
  const TColor NormalFG = GetEditorColoring()->getTextNormal()->getForegroundColor();
  // Plain text shows an empty line as one item of length 0 at column 1, whereas the XPath
  // colouring gives no item at all for the same line.
  EXPECT_EQ(Items(Colorings[0], Doc.Items, 1), (std::vector<TyItem>{{1, 0, NormalBG, NormalFG}}));
  // "[1, 2]" has six characters, all in a single item, black on white.
  EXPECT_EQ(Items(Colorings[1], Doc.Items, 2), (std::vector<TyItem>{{1, 6, 0xFFFFFF, 0}}));
  EXPECT_TRUE(Items(Colorings[3], Doc.Items, 1).empty());
  // Three tokens and the two blanks between them make the five items.
  EXPECT_EQ(Items(Colorings[3], Doc.Items, 3).size(), 5u);
}

TEST(JSONLineColoring, TokensAndAnErrorToTheEndOfTheLine) {
  const TyColoringDoc Doc = LoadColoringDoc(u"{\"a\": [1, true]}\n[1, @x y]");
  const Ref<IyLineColoring> C = New<CyJSONLineColoring>(Doc.Items);
  const Ref<IyJSONColoring> J = GetJSONColoring();
  const TyColorItem Normal = GetEditorColoring()->getTextNormal();
  const TyColorItem Error = GetEditorColoring()->getValidationError();
  // The line opens with an item of length 0 in the normal colour. The blanks at columns 6 and 10
  // take the comment entry, and the string item covers its quotes, so "a" in quotes spans columns
  // 2 to 4.
  EXPECT_EQ(Items(C, Doc.Items, 1),
            (std::vector<TyItem>{
                ItemOf(1, 0, Normal), ItemOf(1, 1, J->getObject_()), ItemOf(2, 3, J->getString_()),
                ItemOf(5, 1, J->getSymbol()), ItemOf(6, 1, J->getComment()), ItemOf(7, 1, J->getArray_()),
                ItemOf(8, 1, J->getNumber()), ItemOf(9, 1, J->getSymbol()), ItemOf(10, 1, J->getComment()),
                ItemOf(11, 4, J->getLiteral()), ItemOf(15, 1, J->getArray_()), ItemOf(16, 1, J->getObject_())}));
  const std::vector<TyItem> Bad = Items(C, Doc.Items, 2);
  ASSERT_FALSE(Bad.empty());
  // The second line has nine characters, so the last item has to end at column 10, one past the
  // closing bracket.
  EXPECT_EQ(Bad.back().Linepos + Bad.back().Count, 10);
  // Position and length are taken from the item itself, so this compares the colours alone and
  // leaves open where the error begins.
  EXPECT_EQ(Bad.back(), ItemOf(Bad.back().Linepos, Bad.back().Count, Error));
}

TEST(DTDLineColoring, LineByLineEqualsTheWholeDocumentScan) {
  const TyColoringDoc Doc =
      LoadColoringDoc(u"<!ELEMENT r (a|b)*>\n<!-- a\ncomment -->\n<!ATTLIST r\n  x CDATA #IMPLIED>\n<!ENTITY e \"v\">");
  const Ref<IyLineColoring> C = New<CyDTDLineColoring>(Doc.Items);
  Int64 Total = -1;
  C->UpdateAllLines__PARALLEL__(Total);
  const std::vector<TyLineState> Whole = StoredStates(Doc.Items);
  // The parallel scan must store the same states and deltas as one serial pass from the DTD start
  // state.
  EXPECT_EQ(Whole, SerialStates(Doc.Items, DTDParserStartStackG, DTDParserStartStackS));
  Int64 G = C->getStartStackG(), S = C->getStartStackS();
  // Pins the numbers of the DTD start state, which differ from the 1/5 that an XML document starts
  // with.
  EXPECT_EQ((std::pair<Int64, Int64>{G, S}), (std::pair<Int64, Int64>{1157, 325}));
  for (Integer L = 1; L <= Doc.Items->getCount(); ++L) {
    const PxItem Item = Doc.Items->getItems(L);
    EXPECT_EQ((std::pair<Int64, Int64>{Item->StackG, Item->StackS}), (std::pair<Int64, Int64>{G, S})) << L;
    C->ScanUntilEndOfLine(Item, L == Doc.Items->getCount(), G, S);
  }
  // The line scans have written into the items again, and the result must not differ from the
  // whole-document scan.
  EXPECT_EQ(StoredStates(Doc.Items), Whole);
  const Ref<IyDTDColoring> D = GetDTDColoring();
  const std::vector<TyItem> Line1 = Items(C, Doc.Items, 1);
  ASSERT_GE(Line1.size(), 2u);
  // Column 1 with length 9 is the text "<!ELEMENT".
  EXPECT_EQ(Line1[0], ItemOf(1, 9, D->getELEMENTMarker()));
  const std::vector<TyItem> Line2 = Items(C, Doc.Items, 2);
  ASSERT_GE(Line2.size(), 2u);
  // "<!-- a" splits into the marker in columns 1 to 4 and the text " a" in columns 5 and 6.
  EXPECT_EQ(Line2[0], ItemOf(1, 4, D->getCommentMarker()));
  EXPECT_EQ(Line2[1], ItemOf(5, 2, D->getCommentText()));
}

// The colour of a token the DTD mapper does not know: what a DTD shows as
// an error (text outside any declaration after a stray "]]>").
bool IsErrorItem(const TyItem& I) { return I.BG == 0x0000FF && I.FG == 0x0000FF; }

// The lines of a DTD that carry the error colour, scanned as the editor does.
std::vector<Integer> ErrorLines(const TyColoringDoc& Doc) {
  const Ref<IyLineColoring> C = New<CyDTDLineColoring>(Doc.Items);
  Int64 Total = 0;
  C->UpdateAllLines__PARALLEL__(Total);
  std::vector<Integer> R;
  for (Integer L = 1; L <= Doc.Items->getCount(); ++L)
    for (const TyItem& I : Items(C, Doc.Items, L))
      if (IsErrorItem(I)) {
        // One red item is enough, so the line is listed once and the rest of its items are
        // skipped.
        R.push_back(L);
        break;
      }
  return R;
}

// Nested conditional sections: a nested "]]>" closes only its own section,
// so the lines after it keep the DTD's colours, and the declarations of an
// included section are coloured as declarations.
TEST(DTDLineColoring, NestedConditionalSectionsShowNoErrorColour) {
  const TyColoringDoc Doc = LoadColoringDoc(
      u"<!ENTITY % outer \"INCLUDE\">\n"
      u"<![%outer;[\n"
      u"<![IGNORE[\n"
      u"<!ELEMENT old (#PCDATA)>\n"
      u"]]>\n"
      u"<![ INCLUDE [\n"
      u"<!ELEMENT para (#PCDATA|emphasis)*>\n"
      u"]]>\n"
      u"<!ATTLIST para role CDATA #IMPLIED>\n"
      u"]]>\n"
      u"<!ELEMENT emphasis (#PCDATA)>");
  // Comparing lists of line numbers makes a failure name the lines that turned red.
  EXPECT_EQ(ErrorLines(Doc), std::vector<Integer>{});
  // ErrorLines has already stored the line states in Doc.Items, so this second colouring can read
  // lines at once without a scan of its own.
  const Ref<IyLineColoring> C = New<CyDTDLineColoring>(Doc.Items);
  const Ref<IyDTDColoring> D = GetDTDColoring();
  // Inside the included sections, at depth two and one.
  const std::vector<TyItem> Para = Items(C, Doc.Items, 7);
  // An assertion rather than an expectation, because the next line indexes the vector.
  ASSERT_FALSE(Para.empty());
  EXPECT_EQ(Para[0], ItemOf(1, 9, D->getELEMENTMarker()));
  const std::vector<TyItem> Attlist = Items(C, Doc.Items, 9);
  ASSERT_FALSE(Attlist.empty());
  EXPECT_EQ(Attlist[0], ItemOf(1, 9, D->getATTLISTMarker()));
  // The ignored section's declaration is its text; the markers are markers.
  EXPECT_EQ(Items(C, Doc.Items, 4), (std::vector<TyItem>{ItemOf(1, 24, D->getConditionalText())}));
  // "<![IGNORE[" gives two marker items: three characters for the opening and seven for the
  // keyword with its bracket.
  EXPECT_EQ(Items(C, Doc.Items, 3),
            (std::vector<TyItem>{ItemOf(1, 3, D->getConditionalMarker()), ItemOf(4, 7, D->getConditionalMarker())}));
  EXPECT_EQ(Items(C, Doc.Items, 10), (std::vector<TyItem>{ItemOf(1, 3, D->getConditionalMarker())}));
  // After the outer section the DTD goes on in its start state.
  EXPECT_EQ((std::pair<Int64, Int64>{Doc.Items->getItems(11)->StackG, Doc.Items->getItems(11)->StackS}),
            (std::pair<Int64, Int64>{DTDParserStartStackG, DTDParserStartStackS}));
}

// DocBook 4.5's DTD modules nest conditional sections five deep: every line
// is coloured without the error colour and each module ends where it began.
TEST(DTDLineColoring, DocBook45ModulesShowNoErrorColour) {
  const std::filesystem::path Folder = "/usr/share/xml/docbook/schema/dtd/4.5";
  // Without the installed DTD the test is reported as skipped, not as failed.
  if (!std::filesystem::exists(Folder / "docbookx.dtd")) GTEST_SKIP() << "docbook-xml is not installed";
  int Files = 0;
  for (const char* Name : {"docbookx.dtd", "dbpoolx.mod", "dbhierx.mod", "dbcentx.mod", "dbgenent.mod", "dbnotnx.mod",
                           "calstblx.dtd", "htmltblx.mod", "soextblx.dtd"}) {
    // Binary mode passes the line ends through unchanged, so the document loader sees them as they
    // are in the file.
    std::ifstream In(Folder / Name, std::ios::binary);
    // A module that can't be opened is passed over; the check on Files after the loop keeps the
    // test from succeeding with hardly anything read.
    if (!In) continue;
    ++Files;
    const std::string Bytes{std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
    String Text;
    // Reading the bytes as unsigned keeps 0xE9 at 0xE9; a signed char would be extended to 0xFFE9
    // when widened.
    for (unsigned char B : Bytes) Text.push_back(Char(B));  // the modules are ASCII and Latin-1 comments
    const TyColoringDoc Doc = LoadColoringDoc(Text);
    // Adds the module's name to any failure reported in the rest of this pass.
    SCOPED_TRACE(Name);
    EXPECT_EQ(ErrorLines(Doc), std::vector<Integer>{});
    // The last line's start state is the DTD's own (all sections closed).
    const PxItem Last = Doc.Items->getItems(Doc.Items->getCount());
    EXPECT_EQ((std::pair<Int64, Int64>{Last->StackG, Last->StackS}),
              (std::pair<Int64, Int64>{DTDParserStartStackG, DTDParserStartStackS}));
  }
  // At least five of the nine names must have been opened.
  EXPECT_GE(Files, 5);
}

TEST(GrammarLineColoring, StatesDeltasAndTokenColours) {
  const TyColoringDoc Doc = LoadColoringDoc(u"a {\n  color: red; }\n/* x\ny */ p { }");
  const Ref<IyLineColoring> C = New<CyGrammarLineColoring>(CSSSyntax(), Doc.Items);
  Int64 Total = -1;
  C->UpdateAllLines__PARALLEL__(Total);
  EXPECT_EQ(
      StoredStates(Doc.Items),
      (std::vector<TyLineState>{{0, 99, 1, 99, 99}, {2, 99, -1, 99, 99}, {0, 99, 0, 99, 99}, {1, 99, 0, 99, 99}}));
  // The deltas 1, -1, 0 and 0 add up to 0 as well.
  EXPECT_EQ(Total, 0);
  Int64 G = 0, S = 0;
  C->ScanUntilEndOfLine(Doc.Items->getItems(1), false, G, S);
  EXPECT_EQ((std::pair<Int64, Int64>{G, S}), (std::pair<Int64, Int64>{2, 99}));

  const Ref<IyGrammarColoring> CSS = GrammarColoringByName(u"CSS");
  const TColor Normal = GetEditorColoring()->getTextNormal()->getBackgroundColor();
  const TyItem WS2{1, 2, Normal, Normal};
  auto Blank = [&](Integer Linepos) { return TyItem{Linepos, 1, Normal, Normal}; };
  // Items of length 0 stand at columns 1, 9, 14 and 15, ahead of the blanks and the closing brace.
  // They are part of the expected sequence, so the order of items sharing a column matters too.
  EXPECT_EQ(
      Items(C, Doc.Items, 2),
      (std::vector<TyItem>{
          ItemOf(1, 0, CSS->getToken()), WS2, ItemOf(3, 5, CSS->getKeyword()), ItemOf(8, 1, CSS->getSymbol()),
          ItemOf(9, 0, CSS->getToken()), Blank(9), ItemOf(10, 3, CSS->getKeyword()), ItemOf(13, 1, CSS->getSymbol()),
          ItemOf(14, 0, CSS->getToken()), Blank(14), ItemOf(15, 0, CSS->getToken()), ItemOf(15, 1, CSS->getSymbol())}));
  const std::vector<TyItem> Comment = Items(C, Doc.Items, 4);
  ASSERT_GE(Comment.size(), 2u);
  EXPECT_EQ(Comment[0], ItemOf(1, 2, CSS->getCommentText()));
  EXPECT_EQ(Comment[1], ItemOf(3, 2, CSS->getCommentMarker()));

  // PHP takes the Java colours; the error context is red on white.
  const TyColoringDoc Php = LoadColoringDoc(u"ECHO");
  const Ref<IyLineColoring> P = New<CyGrammarLineColoring>(PHPSyntax(), Php.Items);
  P->UpdateAllLines__PARALLEL__(Total);
  EXPECT_EQ(Items(P, Php.Items, 1), (std::vector<TyItem>{ItemOf(1, 4, GrammarColoringByName(u"Java")->getKeyword())}));
  // Changing the stored state is enough, since Items starts from it and no scan runs in between to
  // overwrite it.
  Php.Items->getItems(1)->StackG = 7;  // PHP's error context
  EXPECT_EQ(Items(P, Php.Items, 1), (std::vector<TyItem>{{1, 4, 0xFFFFFF, 0x0000FF}}));
}

// The item the XPath mapper gives the step whose text is Name.
TyColorItem ItemOfStep(StringView Expression, StringView Name) {
  Ref<IyXMLErr> Err;
  TyXPath31Steps Steps;
  // Check fills Steps with the tokens of the expression; the error it may report in Err is not
  // looked at here.
  GetXPath31CheckerWithCache()->Check(u"", u"", Expression, xprExpr, Err, Steps);
  const std::vector<TyColorItem> Items = GetXPath31TokenizerColoring()->GetMarkup(Steps);
  // Markup and steps are matched by index, so the two lists must have equal length before the
  // search below.
  EXPECT_EQ(Items.size(), Steps.size());
  // The search starts at index 3 and returns the first match, so a token text that occurs twice
  // gives the item of its earlier place.
  for (size_t I = 3; I < Steps.size(); ++I)
    if (Steps[I].XPath31TokenText == Name) return Items[I];
  // ADD_FAILURE records the failure and carries on, so the function still has to return something.
  ADD_FAILURE() << CharToUTF8Lenient(Name) << " not in " << CharToUTF8Lenient(Expression);
  return nullptr;
}

TEST(XPath31TokenizerColoring, NameTestsTakeXMLColoursByWhatPrecedesThem) {
  const Ref<IyXMLColoring> X = GetXMLColoring();
  const Ref<IyXPathColoring> P = GetXPathColoring();
  struct TyCase {
    const char16_t* Expression;
    const char16_t* Token;
    TyColorItem Item;
  };
  // The same name a takes the attribute colour after @, after attribute:: and inside attribute(),
  // the prefixed colour after namespace::, and the unprefixed colour inside element(). Two cases
  // go against the look of the token: default:a counts as unprefixed despite its colon, and the 1
  // of f#1 is no number but takes the constructor colour.
  const TyCase Cases[] = {
      {u"@a", u"a", X->getStartTagAttributeName()},
      {u"attribute::a", u"a", X->getStartTagAttributeName()},
      {u"attribute(a)", u"a", X->getStartTagAttributeName()},
      {u"namespace::a", u"a", X->getStartTagNameWithPrefix()},
      {u"element(p:a)", u"p:a", X->getStartTagNameWithPrefix()},
      {u"element(a)", u"a", X->getStartTagNameWithoutPrefix()},
      {u"default:a", u"default:a", X->getStartTagNameWithoutPrefix()},
      {u"p:a/b", u"p:a", X->getStartTagNameWithPrefix()},
      {u"p:a/b", u"b", X->getStartTagNameWithoutPrefix()},
      {u"f#1", u"1", P->getConstructor_()},
      {u"1 + 2", u"2", P->getNumber()},
      {u"$v", u"v", P->getVariable()},
      {u"'s'", u"'s'", P->getString_()},
  };
  for (const TyCase& C : Cases)
    EXPECT_EQ(ItemOfStep(C.Expression, C.Token), C.Item)
        << CharToUTF8Lenient(C.Expression) << " " << CharToUTF8Lenient(C.Token);
}

TEST(XPath31Painters, EmptyErrorsAndStrikeOut) {
  // The arrays start with stale entries of differing lengths, so the painter must empty them even
  // when there is nothing to paint.
  TyArrayOfColor BG{1, 2}, FG{3};
  TyArrayOfFontStyles Styles{4};
  New<CyXPath31Painter>()->PaintXPath31(u"", xprExpr, BG, FG, Styles);
  EXPECT_TRUE(BG.empty() && FG.empty() && Styles.empty());

  const TyColorItem Comment = GetXPathColoring()->getComment();
  for (const char16_t* Bad : {u"1 + + (: c :) ]", u"count(", u")"}) {
    const std::string Shown = CharToUTF8Lenient(Bad);
    // With false, even a faulty expression must come back without any font style.
    New<CyXPath31TextPainter>(false)->PaintText(Bad, BG, FG, Styles);
    // The painter gives one entry for each character, counted from 0.
    ASSERT_EQ(Styles.size(), String(Bad).size()) << Shown;
    for (TyArrayOfFontStyles::value_type S : Styles) EXPECT_EQ(S, 0) << Shown;
    New<CyXPath31TextPainter>(true)->PaintText(Bad, BG, FG, Styles);
    ASSERT_EQ(Styles.size(), String(Bad).size()) << Shown;
    bool Struck = false;
    // Styles are bit flags, so strike-out is tested with a mask instead of by equality.
    for (TyArrayOfFontStyles::value_type S : Styles) Struck = Struck || (S & fsStrikeOut);
    // "count(" may come back unstruck; the other two must have at least one struck character.
    EXPECT_TRUE(Struck || String(Bad) == u"count(") << Shown;
  }
  New<CyXPath31TextPainter>(true)->PaintText(u"1 + (: c :) 2", BG, FG, Styles);
  // Index 5 is the colon of "(:", since the comment opens at index 4.
  EXPECT_EQ(FG[5], Comment->getForegroundColor());
  // Strike-out is switched on here as well, but a valid expression gets none.
  for (TyArrayOfFontStyles::value_type S : Styles) EXPECT_EQ(S, 0);
}

}  // namespace
