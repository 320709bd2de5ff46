#include <functional>
#include <thread>
#include <vector>

#include "FrontTestSupport.h"
#include "System/Exceptions_y.h"

namespace {

using G = TyFrontEntries;

Ref<IyXMLFront> NewFront() { return New<CyXMLFront>(New<TxXMLParser>()); }

// The whole line's entries.
G ScanLine(const TyFrontDoc& D, Integer Line) {
  G E;
  NewFront()->GetLPlusMinusRPlusMinus(D.Items->getItems(Line), Line == D.Items->getCount(), Line, E.PlusMinus, E.Chars,
                                      E.Lines, E.Missings, E.NodeNames, E.NodeTypes, E.NodeValues);
  return E;
}

// Both parts of the line at the cursor, fast and slow.
struct TyParts {
  G FastL, SlowL, SlowR;
};
TyParts ScanParts(const TyFrontDoc& D, Integer Line, Integer Col) {
  TyParts P;
  const Ref<IyXMLFront> F = NewFront();
  const PxItem Item = D.Items->getItems(Line);
  const bool Last = Line == D.Items->getCount();
  F->GetLPlusMinusAtCursor_FASTER_(Item, Last, Col, Line, P.FastL.PlusMinus, P.FastL.Chars, P.FastL.Lines,
                                   P.FastL.NodeNames, P.FastL.NodeTypes, P.FastL.NodeValues);
  F->GetLPlusMinusRPlusMinusAtCursor_SLOWER_BUT_NOT_OBSOLETE_(
      Item, Last, Col, Line, P.SlowL.PlusMinus, P.SlowL.Chars, P.SlowL.Lines, P.SlowL.Missings, P.SlowL.NodeNames,
      P.SlowL.NodeTypes, P.SlowL.NodeValues, P.SlowR.PlusMinus, P.SlowR.Chars, P.SlowR.Lines, P.SlowR.Missings,
      P.SlowR.NodeNames, P.SlowR.NodeTypes, P.SlowR.NodeValues);
  return P;
}

G HeadPath(const Ref<IyXMLFront>& F, const TyFrontDoc& D, Integer Line, Integer Col, bool Accept, Integer MinHead = -1,
           Integer MinPathCount = -1) {
  G P;
  F->GetPathHeadToCursor_FASTER_(MinHead, Accept, D.Items, Col, Line, MinPathCount, P.Chars, P.Lines, P.NodeNames,
                                 P.NodeTypes, P.NodeValues);
  return P;
}

G TailPath(const Ref<IyXMLFront>& F, const TyFrontDoc& D, Integer Line, Integer Col, bool Accept, Integer MaxTail = -1,
           Integer MinPathCount = -1) {
  G P;
  F->GetPathCursorToTail(MaxTail, Accept, D.Items, Col, Line, MinPathCount, P.Chars, P.Lines, P.Missings, P.NodeNames,
                         P.NodeTypes, P.NodeValues);
  return P;
}

// "line:char name/type", or "-" for none.
std::string EntryText(Integer Char, Integer Line, const String& Name, Integer Type) {
  if (Char == -1 && Line == -1) return Type == -1 && Name.empty() ? "-" : "?";
  return std::to_string(Line) + ":" + std::to_string(Char) + " " + CharToUTF8Lenient(Name) + "/" + std::to_string(Type);
}

// Every head, tail and test of the front at one position, in one line.
std::string Summary(const TyFrontDoc& D, Integer Line, Integer Col, bool Accept, Integer MinHead = -1,
                    Integer MaxTail = -1) {
  const Ref<IyXMLFront> F = NewFront();
  Integer C, L, T;
  String N;
  bool V;
  std::string R;
  F->GetHeadOfCurrentElement(MinHead, Accept, D.Items, Col, Line, C, L, N, T, V);
  R += "H=" + EntryText(C, L, N, T);
  F->GetTailOfCurrentElement(MaxTail, Accept, D.Items, Col, Line, C, L, N, T, V);
  R += " T=" + EntryText(C, L, N, T);
  F->GetHeadOfCurrentParentElement(MinHead, Accept, D.Items, Col, Line, C, L, N, T, V);
  R += " PH=" + EntryText(C, L, N, T);
  F->GetTailOfCurrentParentElement(MaxTail, Accept, D.Items, Col, Line, C, L, N, T, V);
  R += " PT=" + EntryText(C, L, N, T);
  R += std::string(" IH=") + (F->IsHeadOfCurrentElement(Accept, D.Items, Col, Line) ? "1" : "0");
  R += std::string(" IT=") + (F->IsTailOfCurrentElement(Accept, D.Items, Col, Line) ? "1" : "0");
  return R;
}

// --- The brute-force oracle: every line from the top (or to the bottom) ---

void Push(G& P, const G& E, Integer I) {
  P.Chars->InsertAtEnd(E.Chars->getValues(I));
  P.Lines->InsertAtEnd(E.Lines->getValues(I));
  P.Missings->InsertAtEnd(E.Missings ? E.Missings->getValues(I) : false);
  P.NodeNames->InsertAtEnd(E.NodeNames->getValues(I));
  P.NodeTypes->InsertAtEnd(E.NodeTypes->getValues(I));
  P.NodeValues->InsertAtEnd(E.NodeValues->getValues(I));
}
void Pop(G& P) {
  P.Chars->RemoveAtEnd();
  P.Lines->RemoveAtEnd();
  P.Missings->RemoveAtEnd();
  P.NodeNames->RemoveAtEnd();
  P.NodeTypes->RemoveAtEnd();
  P.NodeValues->RemoveAtEnd();
}
G EmptyPath() {
  G P;
  P.Chars = New<CyFastIntegerList>();
  P.Lines = New<CyFastIntegerList>();
  P.Missings = New<CyFastBooleanList>();
  P.NodeNames = New<CyFastStringList>();
  P.NodeTypes = New<CyFastIntegerList>();
  P.NodeValues = New<CyFastBooleanList>();
  return P;
}
bool TextOrRef(const G& P) {
  const Integer N = P.Count();
  return N > 0 && (P.NodeTypes->getValues(N - 1) == 16 || P.NodeTypes->getValues(N - 1) == 18);
}

// The nodes open at the cursor: a stack over every entry from line 1 up to
// the cursor, a close of nothing ignored.
G OracleHead(const TyFrontDoc& D, Integer Line, Integer Col, bool Accept) {
  G P = EmptyPath();
  for (Integer L = 1; L <= Line; ++L) {
    const G E = L < Line ? ScanLine(D, L) : ScanParts(D, L, Col).FastL;
    for (Integer I = 0; I < E.Count(); ++I) {
      if (E.PlusMinus[static_cast<size_t>(I)] == u'+') Push(P, E, I);
      else if (P.Count() > 0) Pop(P);
    }
  }
  if (!Accept && TextOrRef(P)) Pop(P);
  P.Missings = nullptr;  // a head path carries no missing flags
  return P;
}

// Their closes: a stack over every entry from the last line back to the
// cursor, an open of nothing ignored; outermost first.
G OracleTail(const TyFrontDoc& D, Integer Line, Integer Col, bool Accept) {
  G P = EmptyPath();
  for (Integer L = static_cast<Integer>(D.Items->getCount()); L >= Line; --L) {
    const G E = L > Line ? ScanLine(D, L) : ScanParts(D, L, Col).SlowR;
    for (Integer I = E.Count() - 1; I >= 0; --I) {
      if (E.PlusMinus[static_cast<size_t>(I)] == u'-') Push(P, E, I);
      else if (P.Count() > 0) Pop(P);
    }
  }
  if (!Accept && TextOrRef(P)) Pop(P);
  return P;
}

// The entry Need places before the end of a path, as EntryText.
std::string Nth(const G& P, Integer Need) {
  const Integer I = P.Count() - Need;
  if (I < 0) return "-";
  return EntryText(P.Chars->getValues(I), P.Lines->getValues(I), P.NodeNames->getValues(I), P.NodeTypes->getValues(I));
}

const char16_t* const RichDocument =
    u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    u"<?xml-stylesheet type=\"text/xsl\" href=\"s.xsl\"?>\n"
    u"<!DOCTYPE r [\n"
    u"  <!ENTITY e \"entity\">\n"
    u"  <!ELEMENT r ANY>\n"
    u"  <!-- inside the subset <x> -->\n"
    u"]>\n"
    u"<r xmlns=\"urn:r\" xmlns:p=\"urn:p\">\n"
    u"  <!-- a comment\n"
    u"       over two lines -->\n"
    u"  <p:a x=\"1\"\n"
    u"       y='2'>text &e; &amp; &#160; m\u00e4hr</p:a>\n"
    u"  <b><c/><d>d1<![CDATA[ <x> \n"
    u" ]]>d2</d></b>\n"
    u"  <?pi data?>\n"
    u"  <e\n"
    u"  />\n"
    u"  <f>line one\n"
    u"line two</f></r>\n"
    u"<!-- after -->";

// While typing: stray end tags before and after, an unclosed tag, an
// unfinished end tag and a reference cut by a blank.
const char16_t* const TypingDocument =
    u"</x>\n"
    u"<a>\n"
    u"  </a></b>\n"
    u"<c k='v\n"
    u"  w'>t &ref more\n"
    u"  <d></\n"
    u"</c>";

}  // namespace

// Table of lines: the plus-minus string and entries of the whole line.
TEST(XMLFrontLine, EntriesOfWholeLines) {
  struct Row {
    const char16_t* Doc;
    Integer Line;
    const char* Expected;
  };
  const Row Rows[] = {
      // A start tag opens at its "<" with the tag name; "/>" closes with 13.
      {u"<a/>", 1, "+a/13@1:1 -/13@1:5"},
      // An end tag closes just after its ">" with 14; a close and an open at
      // the same token: the close first.
      {u"</a><b>", 1, "-/14@1:5 +b/13@1:5"},
      // Attributes open nothing; the name is the prefixed name as written.
      {u"<p:a x=\"1\" y='2'>t</p:a>", 1, "+p:a/13@1:1 +#text/18@1:18 -/18@1:19!* -/14@1:25"},
      // A text run always closes as missing ("!"); blank text with NodeValues
      // false, other text with true ("*").
      {u"<a> </a><b>ab</b>", 1,
       "+a/13@1:1 +#text/18@1:4 -/18@1:5! -/14@1:9 +b/13@1:9 +#text/18@1:12 -/18@1:14!* -/14@1:18"},
      // The predefined references belong to the text; a character reference
      // opens a node named by its body.
      {u"<a>&amp;&#160;</a>", 1, "+a/13@1:1 +#text/18@1:4 -/18@1:9!* +#160/16@1:9 -/16@1:15 -/14@1:19"},
      // A reference ended by a blank is closed as missing.
      {u"<a>&foo bar</a>", 1, "+a/13@1:1 +foo/16@1:4 -/16@1:8! +#text/18@1:8 -/18@1:12!* -/14@1:16"},
      // Comment, CDATA and instructions carry their fixed names or targets.
      {u"<!--c--><![CDATA[d]]><?pi x?>", 1,
       "+#comment/3@1:1 -/3@1:9 +#cdata-section/2@1:9 -/2@1:22 +pi/15@1:22 -/15@1:30"},
      {u"<?xml version=\"1.0\"?><r/>", 1, "+xml/19@1:1 -/19@1:22 +r/13@1:22 -/13@1:26"},
      {u"<?xml-model href=\"m\"?>\n<?xml-stylesheet href=\"s\"?>", 1, "+xml-model/20@1:1 -/20@1:23"},
      {u"<?xml-model href=\"m\"?>\n<?xml-stylesheet href=\"s\"?>", 2, "+xml-stylesheet/21@2:1 -/21@2:28"},
      // A start tag over several lines: its continuation lines hold nothing
      // until the "/>".
      {u"<a\n  x='1'\n  y='2'/>", 2, ""},
      {u"<a\n  x='1'\n  y='2'/>", 3, "-/13@3:10"},
      // The document type declaration and its subset open nothing.
      {u"<!DOCTYPE r [\n<!ENTITY e 'x'>\n]>\n<r>&e;</r>", 2, ""},
      {u"<!DOCTYPE r [\n<!ENTITY e 'x'>\n]>\n<r>&e;</r>", 4, "+r/13@4:1 +e/16@4:4 -/16@4:7 -/14@4:11"},
      // A line that starts by closing an element opened above.
      {u"<a>\n</a>", 2, "-/14@2:5"},
  };
  for (const Row& R : Rows) {
    const TyFrontDoc D = LoadFrontDoc(R.Doc);
    const G E = ScanLine(D, R.Line);
    EXPECT_EQ(R.Expected, E.Text()) << CharToUTF8Lenient(R.Doc) << " line " << R.Line;
    // The stored counts agree with the string.
    Integer Sum = 0, Min = 0, Max = 0;
    for (const Char C : E.PlusMinus) {
      Sum += C == u'+' ? 1 : -1;
      Min = std::min(Min, Sum);
      Max = std::max(Max, Sum);
    }
    const PxItem Item = D.Items->getItems(R.Line);
    EXPECT_EQ(Sum, Item->Delta) << CharToUTF8Lenient(R.Doc) << " line " << R.Line;
    EXPECT_EQ(Min, Item->DeltaMin) << CharToUTF8Lenient(R.Doc) << " line " << R.Line;
    EXPECT_EQ(Max, Item->DeltaMax) << CharToUTF8Lenient(R.Doc) << " line " << R.Line;
  }
}

// Table of cuts: the part before the cursor (fast), and both parts (slow).
TEST(XMLFrontLine, CutAtTheCursor) {
  struct Row {
    const char16_t* Doc;
    Integer Col;
    const char* FastL;
    const char* SlowR;
    Integer Line = 0;  // 0: the last line
  };
  const Row Rows[] = {
      // Between x and y: a, b and the text are open.
      {u"<a><b>xy", 8, "+a/13@1:1 +b/13@1:4 +#text/18@1:7", "-/18@1:9!*"},
      // Before "<": a node that starts at the cursor counts as entered.
      {u"<a/>", 1, "+a/13@1:1", "-/13@1:5"},
      // At the line's end a node that ended there is closed.
      {u"<a/>", 5, "+a/13@1:1 -/13@1:5", ""},
      // Inside a start tag's name, attribute or value: the element is open.
      {u"<a x=\"1\">", 3, "+a/13@1:1", ""},
      {u"<a x=\"1\">", 7, "+a/13@1:1", ""},
      // Inside an end tag the element is open; after its ">" it is closed.
      {u"<a></a>", 6, "+a/13@1:1", "-/14@1:8"},
      {u"<a></a>t", 8, "+a/13@1:1 -/14@1:8 +#text/18@1:8", "-/18@1:9!*"},
      // A reference cut by a blank at the cursor stays open; a text run
      // that ends at the cursor is closed.
      {u"<a>&foo bar</a>", 8, "+a/13@1:1 +foo/16@1:4", "-/16@1:8! +#text/18@1:8 -/18@1:12!* -/14@1:16"},
      {u"<a>ab<b/></a>", 6, "+a/13@1:1 +#text/18@1:4 -/18@1:6* +b/13@1:6", "-/13@1:10 -/14@1:14"},
      // A reference that ends the line, cursor at the end: it is cut short
      // there and stays open, at the text's end and on an inner line alike,
      // while the text run before it is closed.
      {u"<a>\nx &foo", 7, "+#text/18@2:1 -/18@2:3* +foo/16@2:3", "-/16@2:7!"},
      {u"<a>\nx &foo\n</a>", 7, "+#text/18@2:1 -/18@2:3* +foo/16@2:3", "-/16@2:7!", 2},
      // At the text's end the scanner ends every open node: a comment and an
      // end tag cut short there are open at the cursor, a text run is not.
      {u"<a><!--c", 9, "+a/13@1:1 +#comment/3@1:4", "-/3@1:9!"},
      {u"<a>t", 5, "+a/13@1:1 +#text/18@1:4 -/18@1:5*", ""},
  };
  for (const Row& R : Rows) {
    const TyFrontDoc D = LoadFrontDoc(R.Doc);
    const Integer Line = R.Line ? R.Line : static_cast<Integer>(D.Items->getCount());
    const TyParts P = ScanParts(D, Line, R.Col);
    EXPECT_EQ(R.FastL, P.FastL.Text()) << CharToUTF8Lenient(R.Doc) << " col " << R.Col;
    EXPECT_EQ(R.SlowR, P.SlowR.Text()) << CharToUTF8Lenient(R.Doc) << " col " << R.Col;
    // The slow left part and the right part together are the whole line.
    G Whole = ScanLine(D, Line);
    EXPECT_EQ(Whole.PlusMinus, P.SlowL.PlusMinus + P.SlowR.PlusMinus);
  }
}

TEST(XMLFrontLine, CountsAndPathsWithinOneLine) {
  const TyFrontDoc D = LoadFrontDoc(u"<r>\n</r><a><b>x</b><c>y");
  const Ref<IyXMLFront> F = NewFront();
  Integer LCount, LCountMin, RCount, RCountMin;
  bool LOK, ROK;
  G L, R;
  // Cursor before "y": r closes, a and c stay open, and the text run that
  // starts at the cursor counts as entered.
  F->GetLCountRCountAtCursor_SLOWER_BUT_NOT_OBSOLETE_(
      D.Items->getItems(2), true, 19, 2, LCount, LCountMin, LOK, L.PlusMinus, L.Chars, L.Lines, L.Missings, L.NodeNames,
      L.NodeTypes, L.NodeValues, RCount, RCountMin, ROK, R.PlusMinus, R.Chars, R.Lines, R.Missings, R.NodeNames,
      R.NodeTypes, R.NodeValues);
  EXPECT_EQ(u"-+++--++", L.PlusMinus);
  EXPECT_EQ(-3, LCountMin);  // a, c and the text opened here and open at the cursor
  EXPECT_EQ(-2, LCount);     // net change +2
  EXPECT_TRUE(LOK);
  G Head;
  F->GetPathL2R_FASTER_(L.PlusMinus, L.Chars, L.Lines, L.NodeNames, L.NodeTypes, L.NodeValues, Head.Chars, Head.Lines,
                        Head.NodeNames, Head.NodeTypes, Head.NodeValues);
  EXPECT_EQ("a/13@2:5 c/13@2:16 #text/18@2:19", Head.Text());  // the close of r is ignored
  // Right of the cursor the text closes: one node open at the cursor.
  EXPECT_EQ(u"-", R.PlusMinus);
  EXPECT_EQ(-1, RCountMin);
  EXPECT_EQ(-1, RCount);
  EXPECT_TRUE(ROK);
  // The tail path of a line that closes more than it opens.
  const TyFrontDoc D2 = LoadFrontDoc(u"x</a><b/></c>");
  G E = ScanLine(D2, 1), Tail;
  F->GetPathR2L(E.PlusMinus, E.Chars, E.Lines, E.Missings, E.NodeNames, E.NodeTypes, E.NodeValues, Tail.Chars,
                Tail.Lines, Tail.Missings, Tail.NodeNames, Tail.NodeTypes, Tail.NodeValues);
  EXPECT_EQ("/14@1:14 /14@1:6", Tail.Text());
  // Scanning a line stores its counts and hands on its end state.
  const TyFrontDoc D3 = LoadFrontDoc(u"<a><!-- open\nstill --><b>");
  Int64 SG = XMLParserStartStackG, SS = XMLParserStartStackS;
  PxItem Item = D3.Items->getItems(1);
  Item->Delta = Item->DeltaMin = Item->DeltaMax = 99;
  F->ScanUntilEOL(Item, false, SG, SS);
  EXPECT_EQ(2, Item->Delta);
  EXPECT_EQ(0, Item->DeltaMin);
  EXPECT_EQ(2, Item->DeltaMax);
  EXPECT_EQ(D3.Items->getItems(2)->StackG, SG);
  EXPECT_EQ(D3.Items->getItems(2)->StackS, SS);
}

// The walks against a brute-force rescan from the top (or to the bottom)
// at every position of documents of several shapes.
TEST(XMLFrontWalk, PathsEqualAFullRescanEverywhere) {
  String Deep;
  for (int I = 0; I < 12; ++I) Deep += u"<n" + String(1, static_cast<Char>(u'a' + I)) + u">\n";
  Deep += u"<leaf a='1'/>text\n";
  for (int I = 11; I >= 0; --I) Deep += u"</n" + String(1, static_cast<Char>(u'a' + I)) + u">" + (I ? u"\n" : u"");
  const String Docs[] = {RichDocument, TypingDocument, Deep, u"<a><b>xy</b></a>", u""};
  for (const String& Doc : Docs) {
    const TyFrontDoc D = LoadFrontDoc(Doc);
    const Ref<IyXMLFront> F = NewFront();
    const Integer Count = static_cast<Integer>(D.Items->getCount());
    for (Integer Line = 1; Line <= Count; ++Line) {
      const Integer Len = D.Items->getItems(Line)->TextUTF16.Count;
      for (Integer Col = 1; Col <= Len + 2; ++Col) {
        for (const bool Accept : {false, true}) {
          SCOPED_TRACE(CharToUTF8Lenient(LineText(D, Line)) + " @" + std::to_string(Line) + ":" + std::to_string(Col) +
                       (Accept ? " text" : ""));
          const G OH = OracleHead(D, Line, Col, Accept), OT = OracleTail(D, Line, Col, Accept);
          ASSERT_EQ(OH.Text(), HeadPath(F, D, Line, Col, Accept).Text());
          ASSERT_EQ(OT.Text(), TailPath(F, D, Line, Col, Accept).Text());
          Integer C, L, T;
          String N;
          bool V;
          F->GetHeadOfCurrentElement(Accept, D.Items, Col, Line, C, L, N, T, V);
          ASSERT_EQ(Nth(OH, 1), EntryText(C, L, N, T));
          F->GetHeadOfCurrentParentElement(Accept, D.Items, Col, Line, C, L, N, T, V);
          ASSERT_EQ(Nth(OH, 2), EntryText(C, L, N, T));
          F->GetTailOfCurrentElement(Accept, D.Items, Col, Line, C, L, N, T, V);
          ASSERT_EQ(Nth(OT, 1), EntryText(C, L, N, T));
          F->GetTailOfCurrentParentElement(Accept, D.Items, Col, Line, C, L, N, T, V);
          ASSERT_EQ(Nth(OT, 2), EntryText(C, L, N, T));
        }
      }
    }
  }
}

// On a document of many blocks of lines the walks pass whole blocks by
// their nesting sums: the paths still equal a full rescan at lines inside,
// on and beside block edges, after the document was edited in its middle
// (the edited blocks' sums are taken anew, those before it kept) and while
// only part of it is scanned.
TEST(XMLFrontWalk, PathsOverManyBlocksEqualAFullRescan) {
  String Doc = u"<root>\n";
  for (int I = 0; I < 300; ++I) {
    Doc += u"  <s n='" + UTF8ToCharStrict(std::to_string(I)) + u"'>\n";
    if (I % 7 == 0) Doc += u"    <!-- a comment\n    over lines -->\n";
    if (I % 5 == 0) Doc += u"    <deep><er><est>x</est>\n    </er></deep>\n";
    Doc += u"    <t\n     a='1'>text</t>\n";
    if (I % 11 != 10) Doc += u"  </s>\n";  // every eleventh stays open until the end
  }
  for (int I = 0; I < 300 / 11; ++I) Doc += u"  </s>\n";
  Doc += u"</root>";
  TyFrontDoc D = LoadFrontDoc(Doc);
  const Ref<IyXMLFront> F = NewFront();
  const auto Check = [&](const char* Stage) {
    const Integer Count = static_cast<Integer>(D.Items->getCount());
    ASSERT_GT(Count, 4 * 256) << "too few lines for several blocks";
    for (Integer Line = 2; Line <= Count; Line += Line % 256 == 255 ? 1 : (Line % 256 == 0 ? 1 : 61)) {
      const Integer Len = D.Items->getItems(Line)->TextUTF16.Count;
      for (const Integer Col : {Integer(1), Integer(Len / 2 + 1), Integer(Len + 1)}) {
        SCOPED_TRACE(std::string(Stage) + " @" + std::to_string(Line) + ":" + std::to_string(Col));
        ASSERT_EQ(OracleHead(D, Line, Col, false).Text(), HeadPath(F, D, Line, Col, false).Text());
        ASSERT_EQ(OracleTail(D, Line, Col, false).Text(), TailPath(F, D, Line, Col, false).Text());
      }
    }
  };
  Check("loaded");
  // Edits in the middle that change the nesting of the lines after them.
  D.Document->InsertBefore(700, u"  <open-here>");
  D.Document->InsertBefore(300, u"  </s></s>");
  D.Document->Remove(1000, 3);
  D.Document->ScanStatesUpTo(static_cast<Integer>(D.Document->getCount()), New<TxXMLParser>());
  Check("edited");
  // Part scanned only: the lines past the mark hold their old counts until
  // scanned, and the sums never run ahead of the mark.
  D.Document->InsertBefore(520, u"<x>");
  D.Document->ScanStatesUpTo(600, New<TxXMLParser>());
  D.Document->ScanStatesUpTo(static_cast<Integer>(D.Document->getCount()), New<TxXMLParser>());
  Check("rescanned");
}

// The head paths at the probes (line, column), sorted by line, in one pass
// from line First down: the stack over every entry from First up to the
// cursor, as OracleHead keeps it for each probe alone.
// Scans: the whole line's entries by line number.
std::vector<std::string> OracleHeads(const TyFrontDoc& D, const std::vector<std::pair<Integer, Integer>>& Probes,
                                     const std::vector<G>& Scans, Integer First = 1) {
  std::vector<std::string> R;
  G P = EmptyPath();
  Integer L = First;
  const auto Apply = [](G& Path, const G& E) {
    for (Integer I = 0; I < E.Count(); ++I) {
      if (E.PlusMinus[static_cast<size_t>(I)] == u'+') Push(Path, E, I);
      else if (Path.Count() > 0) Pop(Path);
    }
  };
  for (const auto& [Line, Col] : Probes) {
    for (; L < Line; ++L) Apply(P, Scans[static_cast<size_t>(L)]);
    G Q = EmptyPath();
    for (Integer I = 0; I < P.Count(); ++I) Push(Q, P, I);
    Apply(Q, ScanParts(D, Line, Col).FastL);
    if (TextOrRef(Q)) Pop(Q);
    Q.Missings = nullptr;
    R.push_back(Q.Text());
  }
  return R;
}

// The tail paths at the probes, sorted by line, in one pass from line Last
// up: OracleTail's stack for each.
std::vector<std::string> OracleTails(const TyFrontDoc& D, const std::vector<std::pair<Integer, Integer>>& Probes,
                                     const std::vector<G>& Scans, Integer Last) {
  std::vector<std::string> R(Probes.size());
  G P = EmptyPath();
  Integer L = Last;
  const auto Apply = [](G& Path, const G& E) {
    for (Integer I = E.Count() - 1; I >= 0; --I) {
      if (E.PlusMinus[static_cast<size_t>(I)] == u'-') Push(Path, E, I);
      else if (Path.Count() > 0) Pop(Path);
    }
  };
  for (size_t K = Probes.size(); K-- > 0;) {
    const auto& [Line, Col] = Probes[K];
    for (; L > Line; --L) Apply(P, Scans[static_cast<size_t>(L)]);
    G Q = EmptyPath();
    for (Integer I = 0; I < P.Count(); ++I) Push(Q, P, I);
    Apply(Q, ScanParts(D, Line, Col).SlowR);
    if (TextOrRef(Q)) Pop(Q);
    R[K] = Q.Text();
  }
  return R;
}

// Over several groups of blocks the walks pass whole groups by their sums
// where no line of the group holds a wanted start or end, and stop inside
// the one that does: the paths equal a full rescan at group and block
// edges, inside regions whose sections stay open and inside balanced ones,
// after edits that open and close nodes in a group's middle and at its
// edge, after a partial rescan, and with bounds that cut a group.
TEST(XMLFrontWalk, PathsOverGroupsOfBlocksEqualAFullRescan) {
  constexpr Integer GL = TxTextItems::NestingGroupLines;
  String Doc = u"<root>\n";
  Integer Open = 0;
  for (int I = 0; I < 16000; ++I) {
    Doc += u"  <s n='" + UTF8ToCharStrict(std::to_string(I)) + u"'>\n";
    if (I % 7 == 0) Doc += u"    <!-- a comment\n    over lines -->\n";
    Doc += u"    <t\n     a='1'>text</t>\n";
    // Sections in the first and the last quarter stay open now and then;
    // those between are balanced over whole groups.
    if (I % 150 == 149 && (I / 4000) % 3 == 0) ++Open;
    else Doc += u"  </s>\n";
  }
  for (Integer I = 0; I < Open; ++I) Doc += u"  </s>\n";
  Doc += u"</root>";
  TyFrontDoc D = LoadFrontDoc(Doc);
  const Ref<IyXMLFront> F = NewFront();
  const auto Check = [&](const char* Stage) {
    const Integer Count = static_cast<Integer>(D.Items->getCount());
    ASSERT_GT(Count, 4 * GL) << "too few lines for several groups";
    std::vector<Integer> Lines = {2, 300, Count - 1, Count};
    for (Integer E = GL; E < Count; E += GL)
      for (const Integer Near : {-256, -1, 0, 1, 2, 257, GL / 2})
        if (E + Near <= Count) Lines.push_back(E + Near);
    std::sort(Lines.begin(), Lines.end());
    std::vector<std::pair<Integer, Integer>> Probes;
    for (const Integer Line : Lines) {
      const Integer Len = D.Items->getItems(Line)->TextUTF16.Count;
      for (const Integer Col : {Integer(1), Integer(Len / 2 + 1), Integer(Len + 1)}) Probes.emplace_back(Line, Col);
    }
    std::vector<G> Scans(static_cast<size_t>(Count) + 1);
    for (Integer L = 1; L <= Count; ++L) {
      G& E = Scans[static_cast<size_t>(L)];
      F->GetLPlusMinusRPlusMinus(D.Items->getItems(L), L == Count, L, E.PlusMinus, E.Chars, E.Lines, E.Missings,
                                 E.NodeNames, E.NodeTypes, E.NodeValues);
    }
    const std::vector<std::string> Heads = OracleHeads(D, Probes, Scans), Tails = OracleTails(D, Probes, Scans, Count);
    for (size_t K = 0; K < Probes.size(); ++K) {
      const auto& [Line, Col] = Probes[K];
      SCOPED_TRACE(std::string(Stage) + " @" + std::to_string(Line) + ":" + std::to_string(Col));
      ASSERT_EQ(Heads[K], HeadPath(F, D, Line, Col, false).Text());
      ASSERT_EQ(Tails[K], TailPath(F, D, Line, Col, false).Text());
    }
    // Bounds on a group's edges and inside it: the walks read nothing
    // beyond them.
    const Integer Low = Count - 10, High = 20, Len = D.Items->getItems(Low)->TextUTF16.Count;
    for (const Integer Bound : {GL, GL + 1, GL + 2, GL + 5}) {
      SCOPED_TRACE(std::string(Stage) + " head bound " + std::to_string(Bound));
      ASSERT_EQ(OracleHeads(D, {{Low, Len + 1}}, Scans, Bound)[0], HeadPath(F, D, Low, Len + 1, false, Bound).Text());
    }
    for (const Integer Bound : {2 * GL - 1, 2 * GL, 2 * GL + 1, 3 * GL + 5}) {
      SCOPED_TRACE(std::string(Stage) + " tail bound " + std::to_string(Bound));
      ASSERT_EQ(OracleTails(D, {{High, 1}}, Scans, Bound)[0], TailPath(F, D, High, 1, false, Bound).Text());
    }
  };
  Check("loaded");
  // Nodes opened and closed where the walks passed whole groups: in a
  // group's middle, on the lines just after a group's first line and at a
  // group's last line; lines removed across a group edge.
  D.Document->InsertBefore(GL + GL / 2, u"  <open-here>");
  D.Document->InsertBefore(GL + 3, u"  <open-too>");
  D.Document->InsertBefore(2 * GL, u"  </s></s>");
  D.Document->Remove(3 * GL - 2, 5);
  D.Document->ScanStatesUpTo(static_cast<Integer>(D.Document->getCount()), New<TxXMLParser>());
  Check("edited");
  // The first edits undone, another one scanned in two steps: the sums never
  // run ahead of the mark.
  D.Document->Remove(GL + 3);
  D.Document->Remove(GL + GL / 2);
  D.Document->InsertBefore(2 * GL + 7, u"<x>");
  D.Document->ScanStatesUpTo(2 * GL, New<TxXMLParser>());
  D.Document->ScanStatesUpTo(static_cast<Integer>(D.Document->getCount()), New<TxXMLParser>());
  Check("rescanned");
}

// The head path kept per cursor never outlives the text it was walked on:
// at cursors asked just before a change (in an element, after a text run,
// in a comment, CDATA, an instruction and a reference), every head question
// after it (any bound, count and text flag) equals a full rescan. The
// changes: a line retyped in place (as typing does), a line inserted above
// and one removed, an edit and its undo, a reload, an exchange of every
// line with another store, the states rescanned after a lowering; and
// another store at the same cursor.
TEST(XMLFrontWalk, AKeptPathNeverOutlivesTheText) {
  const String Doc =
      u"<?xml version=\"1.0\"?>\n<book>\n<chapter id=\"c\">\n<para>text <emphasis>x</emphasis>\n"
      u"y <!-- a <b> comment --> <![CDATA[<c>]]> <?pi <d>?> &ent; z</para>\n</chapter>\n</book>";
  const String Other =
      u"<?xml version=\"1.0\"?>\n<article>\n<section>\n<para>tex <quote>x</quote>\n"
      u"y <!-- a <b> comment --> <![CDATA[<c>]]> <?pi <d>?> &ent; z</para>\n</section>\n</article>";
  // Line 5: in the text run, in the comment, in the CDATA, in the
  // instruction, in the reference; line 4: after the emphasis' start.
  const std::pair<Integer, Integer> Cursors[] = {{5, 2}, {5, 12}, {5, 34}, {5, 45}, {5, 52}, {4, 22}};
  const auto Ask = [](const Ref<IyXMLFront>& F, const TyFrontDoc& D, Integer Line, Integer Col) {
    std::string R;
    for (const bool Accept : {false, true})
      for (const Integer MinHead : {-1, 3, 5})
        for (const Integer Need : {-1, 0, 1, 2}) R += HeadPath(F, D, Line, Col, Accept, MinHead, Need).Text() + "|";
    return R;
  };
  const auto Retype = [](Integer Line, const char16_t* Text) {
    return [Line, Text](TyFrontDoc& D) {
      D.Document->LowerScannedLine(Line);
      D.Document->MarkEdited(Line, Line);
      D.Items->getItems(Line)->TextUTF16.Replace(Text);
    };
  };
  struct TyCase {
    const char* Name;
    std::function<void(TyFrontDoc&)> Change;
  };
  const TyCase Cases[] = {
      {"a line retyped", Retype(3, u"<chapter id=\"c\"><sect1>")},
      {"the line of the cursor retyped", Retype(5, u"y <!-- a <b> comment -->< ![CDATA[<c>]]> <?pi <d>?> z</para>")},
      {"a line inserted", [](TyFrontDoc& D) { D.Document->InsertBefore(4, u"<sect1><title>"); }},
      {"a line removed", [](TyFrontDoc& D) { D.Document->Remove(3); }},
      {"an edit and its undo",
       [&](TyFrontDoc& D) {
         // The paths of the edited text kept at the same cursors.
         D.Document->InsertBefore(4, u"<sect1>");
         for (const auto& [Line, Col] : Cursors) Ask(NewFront(), D, Line, Col);
         D.Document->Remove(4);
       }},
      {"a reload",
       [&](TyFrontDoc& D) {
         String NL;
         D.Document->LoadFromText__PARALLEL__(Other, NL);
       }},
      {"every line exchanged",
       [&](TyFrontDoc& D) {
         const TyFrontDoc O = LoadFrontDoc(Other);
         dynamic_cast<TxTextList&>(*D.Document).ExchangeLines(dynamic_cast<TxTextList&>(*O.Document));
       }},
      {"the states rescanned",
       [](TyFrontDoc& D) {
         D.Items->getItems(3)->TextUTF16.Replace(u"<chapter><sect1>");
         D.Document->LowerScannedLine(2);
       }},
  };
  // What a walk without the kept path finds: from lines MinHead on, and
  // with MinPathCount the innermost nodes line by line until that many.
  const auto Oracle = [](const TyFrontDoc& D, Integer Line, Integer Col) {
    std::string R;
    for (const bool Accept : {false, true}) {
      const G Full = OracleHead(D, Line, Col, true);
      for (const Integer MinHead : {-1, 3, 5}) {
        const Integer First = std::min<Integer>(std::max<Integer>(MinHead, 1), Line);
        const Integer N = Full.Count();
        const bool Drop = !Accept && TextOrRef(Full);
        Integer From = N;
        const auto LineOf = [&](Integer I) { return Full.Lines->getValues(I); };
        for (const Integer Need : {-1, 0, 1, 2}) {
          From = N;
          while (From > 0 && LineOf(From - 1) >= Line) --From;
          while (From > 0 && LineOf(From - 1) >= First &&
                 (Need == -1 || N - From < Need + (Drop && N - From > 0 ? 1 : 0))) {
            const Integer At = LineOf(From - 1);
            while (From > 0 && LineOf(From - 1) == At) --From;
          }
          G P = EmptyPath();
          for (Integer I = From; I < (Drop ? N - 1 : N); ++I) Push(P, Full, I);
          P.Missings = nullptr;
          R += P.Text() + "|";
        }
      }
    }
    return R;
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TyFrontDoc D = LoadFrontDoc(Doc);
    const Ref<IyXMLFront> F = NewFront();
    for (const auto& [Line, Col] : Cursors) ASSERT_EQ(Oracle(D, Line, Col), Ask(F, D, Line, Col)) << "before";
    // The last cursors asked are kept; the change comes right after them.
    for (size_t K = 0; K < std::size(Cursors); ++K) {
      TyFrontDoc E = LoadFrontDoc(Doc);
      for (size_t J = 0; J < 4; ++J) {
        const auto& [Line, Col] = Cursors[(K + J) % std::size(Cursors)];
        Ask(F, E, Line, Col);
      }
      C.Change(E);
      E.Document->ScanStatesUpTo(static_cast<Integer>(E.Document->getCount()), New<TxXMLParser>());
      for (size_t J = 0; J < 4; ++J) {
        const auto& [Line, Col] = Cursors[(K + J) % std::size(Cursors)];
        if (Line > E.Items->getCount()) continue;
        ASSERT_EQ(Oracle(E, Line, Col), Ask(F, E, Line, Col)) << "after, @" << Line << ":" << Col;
      }
    }
  }
  // Another store at the same cursor: its own path.
  const TyFrontDoc A = LoadFrontDoc(Doc), B = LoadFrontDoc(Other);
  const Ref<IyXMLFront> F = NewFront();
  EXPECT_EQ(Oracle(A, 4, 22), Ask(F, A, 4, 22));
  EXPECT_EQ(Oracle(B, 4, 22), Ask(F, B, 4, 22));
  EXPECT_NE(Ask(F, A, 4, 22), Ask(F, B, 4, 22));
}

// A line of thousands of characters is scanned once for the questions asked
// at places along it: the paths equal those a fresh thread finds (which
// scans anew), also after the line's text changes at its old length and
// place, and after a caller changed the entry lists it was handed.
TEST(XMLFrontWalk, PathsOnALongLineFollowItsText) {
  String Long = u"<r>";
  while (Long.size() < 6000) Long += u"<a>x</a>";
  Long += u"<b><c>y</c></b></r>";
  TyFrontDoc D = LoadFrontDoc(u"<doc>\n" + Long + u"\n</doc>");
  const Ref<IyXMLFront> F = NewFront();
  const auto Check = [&](const char* Stage) {
    const Integer Len = D.Items->getItems(2)->TextUTF16.Count;
    for (const Integer Col : {1, 4, 7, 3000, 3001, Len - 13, Len - 12, Len - 8, Len - 4, Len + 1}) {
      for (const bool Accept : {false, true}) {
        SCOPED_TRACE(std::string(Stage) + " @2:" + std::to_string(Col) + (Accept ? " text" : ""));
        std::string Head, Tail;
        std::thread([&] {
          Head = OracleHead(D, 2, Col, Accept).Text();
          Tail = OracleTail(D, 2, Col, Accept).Text();
        }).join();
        ASSERT_EQ(Head, HeadPath(F, D, 2, Col, Accept).Text());
        ASSERT_EQ(Tail, TailPath(F, D, 2, Col, Accept).Text());
      }
    }
  };
  Check("loaded");
  // The nesting changes at the line's end, its length stays.
  const Integer Len = D.Items->getItems(2)->TextUTF16.Count;
  String Edited = Long;
  Edited.replace(Edited.size() - 11, 4, u"<cc>");
  ASSERT_EQ(Edited.size(), Long.size());
  D.Document->Remove(2);
  D.Document->InsertBefore(2, Edited);
  D.Document->ScanStatesUpTo(static_cast<Integer>(D.Document->getCount()), New<TxXMLParser>());
  ASSERT_EQ(D.Items->getItems(2)->TextUTF16.Count, Len);
  Check("edited");
  // What a caller does with its lists stays with it.
  G Mine = ScanLine(D, 2);
  Mine.Chars->Clear(0);
  Mine.NodeNames->Clear(0);
  EXPECT_EQ(ScanLine(D, 2).Count(), static_cast<Integer>(ScanLine(D, 2).PlusMinus.size()));
  EXPECT_GT(ScanLine(D, 2).Chars->getCount(), 1000);
  Check("lists changed");
}

// The walk reads the cursor line and the lines of the wanted start or end
// only: the counts of the lines between decide alone. The head path at a
// cursor is walked whole once per state of the text: every further head
// question there reads no line.
TEST(XMLFrontWalk, SkipsTheLinesBetween) {
  String Doc = u"<root>\n";
  for (int I = 0; I < 400; ++I) Doc += u"  <x a='1'>t<!-- c --></x>\n  <y\n   b='2'/>\n";
  Doc += u"  <m>cursor</m>\n";
  for (int I = 0; I < 400; ++I) Doc += u"  <x>t</x>\n";
  Doc += u"</root>";
  const TyFrontDoc D = LoadFrontDoc(Doc);
  const Integer Line = 1202, Count = static_cast<Integer>(D.Items->getCount());
  ASSERT_EQ(u"  <m>cursor</m>", LineText(D, Line));
  const Ref<TxCountingXMLParser> P = New<TxCountingXMLParser>();
  const Ref<IyXMLFront> F = New<CyXMLFront>(P);
  Integer C, L, T;
  String N;
  bool V;
  // Parent of the text: m; the whole path read from the cursor line and
  // line 1, the root's, 1201 lines above.
  F->GetHeadOfCurrentParentElement(true, D.Items, 8, Line, C, L, N, T, V);
  EXPECT_EQ("1202:3 m/13", EntryText(C, L, N, T));
  EXPECT_EQ(2, P->Starts);
  // Parent of m and the whole path: no line read.
  P->Starts = 0;
  F->GetHeadOfCurrentParentElement(false, D.Items, 8, Line, C, L, N, T, V);
  EXPECT_EQ("1:1 root/13", EntryText(C, L, N, T));
  EXPECT_EQ("root/13@1:1 m/13@1202:3", HeadPath(F, D, Line, 8, false).Text());
  EXPECT_EQ(0, P->Starts);
  // The root's end, 401 lines below; again two lines.
  P->Starts = 0;
  F->GetTailOfCurrentParentElement(false, D.Items, 8, Line, C, L, N, T, V);
  EXPECT_EQ(std::to_string(Count) + ":8 /14", EntryText(C, L, N, T));
  EXPECT_EQ(2, P->Starts);
  // Bounds: nothing above MinHead and nothing below MaxTail is found; the
  // bounded head is cut from the path kept at this cursor (no line read),
  // the tail reads its lines.
  P->Starts = 0;
  EXPECT_EQ("m/13@1202:3", HeadPath(F, D, Line, 8, false, 2).Text());
  EXPECT_EQ(0, P->Starts);
  EXPECT_EQ("/14@1202:16", TailPath(F, D, Line, 8, false, Count - 1).Text());
  EXPECT_EQ(1, P->Starts);
  // A bounded head at a cursor without a kept path reads its lines itself
  // and keeps nothing: the unbounded question after it walks.
  P->Starts = 0;
  EXPECT_EQ("m/13@1202:3", HeadPath(F, D, Line, 7, false, 2).Text());
  EXPECT_EQ(1, P->Starts);
  P->Starts = 0;
  EXPECT_EQ("root/13@1:1 m/13@1202:3", HeadPath(F, D, Line, 7, false).Text());
  EXPECT_EQ(2, P->Starts);
  // Another cursor is walked anew, as is the same one once the text changed.
  P->Starts = 0;
  EXPECT_EQ("root/13@1:1 m/13@1202:3", HeadPath(F, D, Line, 9, false).Text());
  EXPECT_EQ(2, P->Starts);
  D.Document->LowerScannedLine(Line);
  D.Document->ScanStatesUpTo(Line, New<TxXMLParser>());
  P->Starts = 0;
  EXPECT_EQ("root/13@1:1 m/13@1202:3", HeadPath(F, D, Line, 8, false).Text());
  EXPECT_EQ(2, P->Starts);
}

// A tail bounded by MaxTail (the shown lines) brings the scanner states up
// to date no further than the bound: a large document's states are not all
// scanned for a question about the screen. Unbounded, the walk scans on.
TEST(XMLFrontWalk, BoundedTailScansNoFurther) {
  String Doc = u"<root>\n";
  for (int I = 0; I < 300; ++I) Doc += u"  <x>t</x>\n";
  Doc += u"</root>";
  const TyFrontDoc D = LoadFrontDoc(Doc);
  const Integer Count = static_cast<Integer>(D.Items->getCount());
  D.Items->LowerScannedLine(1);
  const Ref<IyXMLFront> F = NewFront();
  Integer C, L, T;
  String N;
  bool V;
  F->GetTailOfCurrentElement(10, false, D.Items, 6, 3, C, L, N, T, V);
  EXPECT_EQ("3:11 /14", EntryText(C, L, N, T));
  EXPECT_LE(D.Items->getScannedLine(), 10);
  F->GetTailOfCurrentParentElement(10, false, D.Items, 6, 3, C, L, N, T, V);
  EXPECT_EQ("-", EntryText(C, L, N, T));
  EXPECT_LE(D.Items->getScannedLine(), 10);
  // A bound above the cursor's line still reads the cursor's line.
  F->GetTailOfCurrentElement(1, false, D.Items, 6, 40, C, L, N, T, V);
  EXPECT_GE(D.Items->getScannedLine(), 40);
  EXPECT_LT(D.Items->getScannedLine(), Count);
  F->GetTailOfCurrentParentElement(-1, false, D.Items, 6, 3, C, L, N, T, V);
  EXPECT_EQ(std::to_string(Count) + ":8 /14", EntryText(C, L, N, T));
  EXPECT_EQ(Count, D.Items->getScannedLine());
}

// The cases worth knowing, as one summary of every head, tail and test.
TEST(XMLFrontWalk, HeadsTailsAndTestsAtTheCursor) {
  struct Row {
    const char16_t* Doc;
    Integer Line, Col;
    bool Accept;
    Integer MinHead, MaxTail;
    const char* Expected;
  };
  const Row Rows[] = {
      // Inside the text of b: b and its end tag, then a.
      {u"<a><b>xy</b></a>", 1, 8, false, -1, -1, "H=1:4 b/13 T=1:13 /14 PH=1:1 a/13 PT=1:17 /14 IH=0 IT=0"},
      // The same with text accepted: the text run is the current node.
      {u"<a><b>xy</b></a>", 1, 8, true, -1, -1, "H=1:7 #text/18 T=1:9 /18 PH=1:4 b/13 PT=1:13 /14 IH=0 IT=0"},
      // Blank text between two top-level comments: no node is left.
      {u"<!--a-->  <!--b-->", 1, 10, false, -1, -1, "H=- T=- PH=- PT=- IH=0 IT=0"},
      // Right before "<b": b is entered; right after "<b/>": a is current.
      {u"<a><b/></a>", 1, 4, false, -1, -1, "H=1:4 b/13 T=1:8 /13 PH=1:1 a/13 PT=1:12 /14 IH=1 IT=0"},
      {u"<a><b/></a>", 1, 8, false, -1, -1, "H=1:1 a/13 T=1:12 /14 PH=- PT=- IH=0 IT=1"},
      // Between "</a>" and "<b>": at a tail and a head at once.
      {u"<r><a></a><b></b></r>", 1, 11, false, -1, -1, "H=1:11 b/13 T=1:18 /14 PH=1:1 r/13 PT=1:22 /14 IH=1 IT=1"},
      // A start tag over lines, the cursor on its attribute line.
      {u"<r>\n<a\n  x='1'>t</a></r>", 3, 4, false, -1, -1, "H=2:1 a/13 T=3:14 /14 PH=1:1 r/13 PT=3:18 /14 IH=0 IT=0"},
      // The reference cut by a blank, cursor after its name: inside it.
      {u"<a>&foo bar</a>", 1, 8, true, -1, -1, "H=1:4 foo/16 T=1:8 /16 PH=1:1 a/13 PT=1:16 /14 IH=0 IT=0"},
      // In a CDATA section and in a comment over two lines.
      {u"<a><![CDATA[x\ny]]></a>", 2, 1, true, -1, -1,
       "H=1:4 #cdata-section/2 T=2:5 /2 PH=1:1 a/13 PT=2:9 /14 IH=0 IT=0"},
      {u"<a><!-- x\ny --></a>", 2, 2, false, -1, -1, "H=1:4 #comment/3 T=2:6 /3 PH=1:1 a/13 PT=2:10 /14 IH=0 IT=0"},
      // Bounds: the start tag above MinHead, the end tag below MaxTail.
      {u"<a>\ntext\n</a>", 2, 2, false, 2, 2, "H=- T=- PH=- PT=- IH=0 IT=0"},
      {u"<a>\ntext\n</a>", 2, 2, false, 1, 3, "H=1:1 a/13 T=3:5 /14 PH=- PT=- IH=0 IT=0"},
  };
  for (const Row& R : Rows) {
    const TyFrontDoc D = LoadFrontDoc(R.Doc);
    EXPECT_EQ(R.Expected, Summary(D, R.Line, R.Col, R.Accept, R.MinHead, R.MaxTail))
        << CharToUTF8Lenient(R.Doc) << " @" << R.Line << ":" << R.Col;
  }
}

// What the user has half typed: every operation answers "no node here" or
// the nearest sound result, and nothing ends the process.
TEST(XMLFrontWalk, MalformedTextAndPositions) {
  struct Row {
    const char16_t* Doc;
    Integer Line, Col;
    const char* Expected;
  };
  const Row Rows[] = {
      // More end tags than start tags: a negative depth.
      // No node is open; an end tag without its start still ends at its ">".
      {u"</a></b>", 1, 1, "H=- T=1:5 /14 PH=- PT=1:9 /14 IH=0 IT=0"},
      {u"</a></b>", 1, 5, "H=- T=1:9 /14 PH=- PT=- IH=0 IT=1"},
      {u"</a>\n</b>\n<c>x", 3, 5, "H=3:1 c/13 T=- PH=- PT=- IH=0 IT=1"},
      {u"<a>\n</a></a></a>\n<b>x</b>", 3, 4, "H=3:1 b/13 T=3:9 /14 PH=- PT=- IH=1 IT=0"},
      // An empty document, and an empty element list on a blank line.
      {u"", 1, 1, "H=- T=- PH=- PT=- IH=0 IT=0"},
      {u"\n\n", 2, 1, "H=- T=- PH=- PT=- IH=0 IT=0"},
      // The caret at the very start of a document with an XML declaration.
      {u"<?xml version=\"1.0\"?>\n<r/>", 1, 1, "H=1:1 xml/19 T=1:22 /19 PH=- PT=- IH=1 IT=0"},
      // The caret beyond the line's end stands at the end; before its head
      // at the head.
      {u"<a>\n</a>", 1, 99, "H=1:1 a/13 T=2:5 /14 PH=- PT=- IH=0 IT=0"},
      {u"<a>\n</a>", 1, -7, "H=1:1 a/13 T=2:5 /14 PH=- PT=- IH=1 IT=0"},
      // A line number outside the text.
      {u"<a>\n</a>", 0, 1, "H=- T=- PH=- PT=- IH=0 IT=0"},
      {u"<a>\n</a>", 3, 1, "H=- T=- PH=- PT=- IH=0 IT=0"},
      {u"<a>\n</a>", -1, 1, "H=- T=- PH=- PT=- IH=0 IT=0"},
      // Unfinished tags at the end of the text.
      {u"<a><b", 1, 6, "H=1:4 b/13 T=- PH=1:1 a/13 PT=- IH=0 IT=0"},
      {u"<a></", 1, 5, "H=1:1 a/13 T=1:6 /14 PH=- PT=- IH=0 IT=0"},
      // The end tag cut short by the text's end, the caret after it: the
      // caret stands inside the end tag of a, as a character earlier.
      {u"<a></", 1, 6, "H=1:1 a/13 T=1:6 /14 PH=- PT=- IH=0 IT=0"},
      {u"<r>\n<a></", 2, 6, "H=2:1 a/13 T=2:6 /14 PH=1:1 r/13 PT=- IH=0 IT=0"},
  };
  for (const Row& R : Rows) {
    const TyFrontDoc D = LoadFrontDoc(R.Doc);
    EXPECT_EQ(R.Expected, Summary(D, R.Line, R.Col, false))
        << CharToUTF8Lenient(R.Doc) << " @" << R.Line << ":" << R.Col;
  }
  // A group code the scanner never produces is passed over: the line's
  // other entries stay, and nothing ends the process.
  {
    const TyFrontDoc D = LoadFrontDoc(u"<r><?pi x?>t</r>");
    const Ref<TxCountingXMLParser> P = New<TxCountingXMLParser>();
    P->ForeignGroup = 15;
    G E;
    New<CyXMLFront>(P)->GetLPlusMinusRPlusMinus(D.Items->getItems(1), true, 1, E.PlusMinus, E.Chars, E.Lines,
                                                E.Missings, E.NodeNames, E.NodeTypes, E.NodeValues);
    EXPECT_EQ(u"++-+--", E.PlusMinus);
    EXPECT_EQ("r", CharToUTF8Lenient(E.NodeNames->getValues(0)));
    EXPECT_EQ(18, E.NodeTypes->getValues(3));
  }
  // A front without text items answers nothing as well.
  const Ref<IyXMLFront> F = NewFront();
  EXPECT_EQ(0, HeadPath(F, TyFrontDoc{nullptr, nullptr}, 1, 1, true).Count());
  EXPECT_FALSE(F->IsHeadOfCurrentElement(true, nullptr, 1, 1));
}

// --- Node by address ---------------------------------------------------------

namespace {

Ref<IyXMLAddress> Address(std::initializer_list<Integer> Positions, bool IsText = false, bool Ignore = false) {
  const Ref<IyFastIntegerList> L = New<CyFastIntegerList>();
  for (const Integer P : Positions) L->InsertAtEnd(P);
  return New<CyXMLAddress>(L, Ignore, IsText, false);
}

std::string XMLFrontFind(const TyFrontDoc& D, const Ref<IyXMLAddress>& A) {
  Integer C, L, T;
  String N;
  bool V;
  if (!NewFront()->GetHeadOfElementByXMLAddressWithText(D.Items, A, C, L, N, T, V)) return "-";
  return EntryText(C, L, N, T);
}

}  // namespace

TEST(XMLFrontAddress, FindsNodesByAddress) {
  struct Row {
    const char16_t* Doc;
    Ref<IyXMLAddress> A;
    const char* Expected;
  };
  const Row Rows[] = {
      // Blank text between children is not counted for an element address.
      {u"<r>\n  <a/>\n  <b/>\n</r>", Address({1, 2}), "3:3 b/13"},
      {u"<r>\n  <a/>\n  <b/>\n</r>", Address({1, 3}), "-"},
      // Comments and instructions are siblings; the declaration is not.
      {u"<?xml version=\"1.0\"?>\n<!--c-->\n<r/>", Address({2}), "3:1 r/13"},
      {u"<?xml version=\"1.0\"?>\n<!--c-->\n<r/>", Address({1}), "2:1 #comment/3"},
      // A text address: a run starting with text is a candidate at its end.
      {u"<r><x/>t</r>", Address({1, 2}, true), "1:8 #text/18"},
      {u"<r>a<x/>b</r>", Address({1, 1}, true), "1:4 #text/18"},
      // A run that starts with text uses up no position when it does not
      // complete the address: the last level counts the other siblings.
      {u"<r>a<x/>b</r>", Address({1, 2}, true), "1:9 #text/18"},
      {u"<r>a<x/>b</r>", Address({1, 3}, true), "-"},
      {u"<r>a<x/>b</r>", Address({1, 1}), "1:5 x/13"},
      // A run that starts with CDATA or a reference is counted at its start
      // and found at its first member.
      {u"<r><![CDATA[c]]>d&e;</r><!---->", Address({1, 1}, true), "1:4 #cdata-section/2"},
      {u"<r>&e;t<x/></r>", Address({1, 2}, true), "1:8 x/13"},
      // Deep, over lines whose range never reaches the target level.
      {u"<r>\n<a><b/></a>\n<a>\n<b/><c>\n</c></a></r>", Address({1, 2, 2}), "4:5 c/13"},
      // Malformed: more end tags before the node, an empty list, position 0,
      // an empty document.
      {u"</x><a/>", Address({1}), "-"},
      {u"</x>\n<a/>", Address({1}), "-"},
      {u"<a/>", Address({}), "-"},
      {u"<a/>", Address({0}), "-"},
      {u"", Address({1}), "-"},
  };
  for (const Row& R : Rows) {
    const TyFrontDoc D = LoadFrontDoc(R.Doc);
    EXPECT_EQ(R.Expected, XMLFrontFind(D, R.A))
        << CharToUTF8Lenient(R.Doc) << " " << CharToUTF8Lenient(R.A->getToStr());
  }
  // The short form; and an address made without text siblings is refused.
  const TyFrontDoc D = LoadFrontDoc(u"<r>\n  <a/>\n</r>");
  Integer C = 0, L = 0;
  EXPECT_TRUE(NewFront()->GetHeadOfElementByXMLAddressWithText(D.Items, Address({1, 1}), C, L));
  EXPECT_EQ(2, L);
  EXPECT_EQ(3, C);
  EXPECT_THROW(NewFront()->GetHeadOfElementByXMLAddressWithText(D.Items, Address({1}, false, true), C, L),
               EAssertionFailed);
}

// Once more end tags than start tags have come, no node is designated:
// not when the stray end tag is on a line passed over by its counts (the
// nodes after it would be taken one level too high), nor when the counts
// of its line are stale and hide it (the walk must stop at the end tag
// rather than count below the first level).
TEST(XMLFrontAddress, NoNodeBelowTheFirstLevel) {
  EXPECT_EQ("-", XMLFrontFind(LoadFrontDoc(u"</x>\n<y>\n<a/>"), Address({1})));
  EXPECT_EQ("-", XMLFrontFind(LoadFrontDoc(u"</x>\n<y>\n<a/>"), Address({1, 1})));
  EXPECT_EQ("3:1 a/13", XMLFrontFind(LoadFrontDoc(u"<x>\n<y>\n<a/>"), Address({1, 1, 1})));
  const TyFrontDoc Stale = LoadFrontDoc(u"<r/></x><a/>");
  ASSERT_EQ(-1, Stale.Items->getItems(1)->DeltaMin);
  Stale.Items->getItems(1)->DeltaMin = 0;
  EXPECT_EQ("-", XMLFrontFind(Stale, Address({2})));
  EXPECT_EQ("-", XMLFrontFind(Stale, Address({1, 1})));
}

// Every element, comment and instruction of a rich document is found at its
// own position from the address a full walk gives it.
TEST(XMLFrontAddress, EveryNodeFoundFromItsAddress) {
  const TyFrontDoc D = LoadFrontDoc(RichDocument);
  std::vector<Integer> Counters{0};
  Integer Checked = 0;
  for (Integer Line = 1; Line <= D.Items->getCount(); ++Line) {
    const G E = ScanLine(D, Line);
    for (Integer I = 0; I < E.Count(); ++I) {
      if (E.PlusMinus[static_cast<size_t>(I)] == u'-') {
        Counters.pop_back();
        continue;
      }
      const Integer Type = E.NodeTypes->getValues(I);
      if (Type == 13 || Type == 3 || Type == 15 || Type == 20 || Type == 21) {
        ++Counters.back();
        const Ref<IyFastIntegerList> A = New<CyFastIntegerList>();
        for (const Integer P : Counters) A->InsertAtEnd(P);
        const Ref<IyXMLAddress> Addr = New<CyXMLAddress>(A, false, false, false);
        EXPECT_EQ(EntryText(E.Chars->getValues(I), Line, E.NodeNames->getValues(I), Type), XMLFrontFind(D, Addr))
            << CharToUTF8Lenient(Addr->getToStr());
        ++Checked;
      }
      Counters.push_back(0);
    }
  }
  EXPECT_EQ(11, Checked);
}
