// The DOM node painter on the recording target (fixed advances: 8 pixels a
// character at the 16-pixel font): the text gate with its budget and its
// stop, the collecting variant's ellipsis, the measuring and drawing
// variant's boxes and widths, the stream variant, and what nodes, paths and
// grammar items paint (the worked examples as piece lists).
#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>

#include "Drawing/Canvas_xT.h"
#include "Drawing/ColoringItem_y.h"
#include "Drawing/DC_xT.h"
#include "Drawing/EditorColoring_y.h"
#include "Platform/Gui/Recording_y.h"
#include "System/Utf_y.h"
#include "XML/MSXML6_y.h"
#include "XML/XMLDOMHelper_y.h"
#include "XMLSyntax/SyntaxTestSupport.h"
#include "XMLViews/XMLDOMNodePainter_y.h"

namespace {

// Equality covers both the text and the colour item's name, so a whole painted line can be
// compared with one expected list. The stream operator lets gtest print both parts of a mismatch.
struct TyPiece {
  String Text;
  String Item;  // the colour item's name; "" for the separator
  friend bool operator==(const TyPiece&, const TyPiece&) = default;
  friend std::ostream& operator<<(std::ostream& S, const TyPiece& P) {
    return S << '"' << CharToUTF8Lenient(P.Text) << "\"/" << CharToUTF8Lenient(P.Item);
  }
};
using TyPieces = std::vector<TyPiece>;

// The bytes a stream variant writes, read back as UTF-16.
class TyPainterTextSink : public CyObject, public virtual IyOutputStream {
 public:
  // Count is in bytes and a UTF-16 unit takes two, so 14 bytes append 7 characters. An odd count
  // fails the test and returns before anything is appended.
  void Write(const void* P, Int64 Count) override {
    ASSERT_EQ(Count % 2, 0);
    Text.append(static_cast<const Char*>(P), static_cast<size_t>(Count / 2));
  }
  String Text;
};

// Parses XML into a document the tests can query. A parse failure is reported with the source text
// but doesn't stop the caller, which still gets the document.
Ref<IXMLDOMDocument2> PainterDocument(StringView XML) {
  const Ref<IXMLDOMDocument2> D = XMLEngine()->CreateDocument(false);
  // Loading has to be synchronous, so that the tree is complete when loadXML returns and the
  // result can be checked at once.
  D->Set_async(false);
  // Must be set before the load, because it decides whether whitespace-only text nodes reach the
  // tree. The tests of blank children need those nodes to be there.
  D->Set_preserveWhiteSpace(true);
  EXPECT_TRUE(D->loadXML(XML)) << CharToUTF8Lenient(XML);
  // Queries are read as XPath, where positions start at one: /a/b[2] is the second b.
  D->setProperty(u"SelectionLanguage", String(u"XPath"));
  return D;
}

// Expected pieces name their colour by looking it up in the same colouring the painters are given,
// so a renamed item doesn't break the lists.
String XMLItem(TyXMLColorItem I) { return GetXMLColoring()->getItem(I)->getName(); }
String XPathItem(TyXPathColorItem I) { return GetXPathColoring()->getItem(I)->getName(); }

// Both kinds of canvas sit on one recording device context: Canvas serves the collecting painter,
// TCanvasOver the measuring and drawing one. Whatever either draws lands in the same log. gtest
// builds a new fixture for each test, so changed options and logged records don't carry over.
class XMLDOMNodePainter : public ::testing::Test {
 protected:
  void SetUp() override {
    Canvas = New<TxCanvas>(Ref<IxDC>(New<TxDC>(Rec)));
    Canvas->getFont()->setName(u"DejaVu Sans");
    // A negative height asks for the character height in pixels. All expected positions rest on
    // this font: 8 pixels a character, so "aaaa" is 32 wide.
    Canvas->getFont()->setHeight(-16);
    TCanvasOver.setHandle(Rec);
    TCanvasOver.Font().setName(u"DejaVu Sans");
    TCanvasOver.Font().setHeight(-16);
  }
  // Both canvases let go of the device context before it is deleted; otherwise they would still
  // hold a dead handle.
  void TearDown() override {
    TCanvasOver.setHandle(nullptr);
    Canvas = nullptr;
    DeleteDC(Rec);
  }
  // The default width has room for 12500 characters, far more than the 500-character budget, so a
  // test that doesn't pass a width isn't stopped by the edge.
  Ref<CyXMLDOMNodePainter1> Painter1(Integer ClientWidth = 100000) {
    return New<CyXMLDOMNodePainter1>(Canvas, ClientWidth, Group, Options, GetXMLColoring());
  }
  // Reads what the painter collected, not what was drawn. The two differ once the ellipsis cuts a
  // line: the collected pieces can run past the last drawn one.
  static TyPieces Pieces(const Ref<CyXMLDOMNodePainter1>& P) {
    TyPieces R;
    for (const TPaintMarkup& M : P->getPaintMarkups()) R.push_back({M.Text, M.ItemMarkup->getName()});
    return R;
  }
  static String Joined(const TyPieces& Ps) {
    String S;
    for (const TyPiece& P : Ps) S += P.Text;
    return S;
  }
  // Copies the records of one kind in the order they were logged. The log grows until it is
  // cleared, so a test that paints several times must clear it or it sees the earlier output too.
  std::vector<TyRecord> Records(TyRecordKind Kind) {
    std::vector<TyRecord> R;
    for (const TyRecord& T : RecordingLog(Rec))
      if (T.Kind == Kind) R.push_back(T);
    return R;
  }
  std::vector<String> DrawnTexts() {
    std::vector<String> R;
    for (const TyRecord& T : Records(TyRecordKind::Text)) R.push_back(T.Text);
    return R;
  }
  // Uses a new painter for each call, since a painter keeps its pieces and its used budget. The
  // row is neither focused, hot nor selected, so the pieces carry the items' own colours.
  TyPieces NodePieces(const Ref<IXMLDOMNode>& Node, bool Expanded = false) {
    const Ref<CyXMLDOMNodePainter1> P = Painter1();
    Integer X = 0;
    P->PaintXMLDOMNode(X, 0, Expanded, false, false, false, Node, GetMSXMLDOM());
    return Pieces(P);
  }
  TyPieces PathPieces(const Ref<IXMLDOMNode>& Node) {
    const Ref<CyXMLDOMNodePainter1> P = Painter1();
    Integer X = 0;
    P->PaintXPath(X, 0, false, false, false, Node, GetMSXMLDOM());
    return Pieces(P);
  }

  // Created with the fixture object, before SetUp runs, because both canvases are attached to it
  // there.
  HDC Rec = CreateRecordingDC(2000, 100);
  Ref<IxCanvas> Canvas;
  TCanvas TCanvasOver;
  Ref<IyColorManagerGroup> Group = GetColorManager()->getGroups(colGroupB);
  // Tests change these fields between paints. The helpers construct a painter on each call, so a
  // change applies from the next helper call on.
  TyXMLDOMNodePainterOptions Options;
};

// --- The text gate and the variants ---------------------------------------------------

TEST_F(XMLDOMNodePainter, BudgetCutsThePieceThatCrossesIt) {
  const String Item = GetEditorColoring()->getTextNormal()->getName();
  struct {
    Integer Before;
    String Expected;  // the last piece
  } Cases[] = {{495, u"12345...   "}, {500, u"...   "}, {490, u"1234567890"}};
  for (const auto& C : Cases) {
    const Ref<CyXMLDOMNodePainter1> P = Painter1();
    Integer X = 0;
    // This filler stands outside the try block: even 500 characters at once must not stop the
    // painter. Only the next piece may.
    P->PaintText(X, 0, GetEditorColoring()->getTextNormal(), String(static_cast<size_t>(C.Before), u'x'));
    bool Stopped = false;
    // The cut piece is stored before the exception leaves, which is why the checks below can still
    // find it as the last piece.
    try {
      P->PaintText(X, 0, GetEditorColoring()->getTextNormal(), u"1234567890");
    } catch (const EyXMLDOMNodePainterStop&) {
      Stopped = true;
    }
    // The stop comes with the cut: 490 + 10 reaches the budget without crossing it, so only the
    // cases above 490 throw.
    EXPECT_EQ(Stopped, C.Before > 490) << C.Before;
    EXPECT_EQ(P->getPaintMarkups().back().Text, C.Expected);
    EXPECT_EQ(P->getPaintMarkups().back().ItemMarkup->getName(), Item);
    EXPECT_EQ(P->getPaintMarkups().size(), 2u);
  }
}

// The gate looks at where a piece starts, not where it ends. With a width of 80, "a" starts at 72
// and moves X to 80; "b" would start at 80, so it throws and isn't collected.
TEST_F(XMLDOMNodePainter, PieceAtTheClientWidthStopsAndPaintsNothing) {
  const Ref<CyXMLDOMNodePainter1> P = Painter1(80);
  Integer X = 72;
  P->PaintText(X, 0, GetEditorColoring()->getTextNormal(), u"a");  // starts before the edge
  EXPECT_EQ(X, 80);
  EXPECT_THROW(P->PaintText(X, 0, GetEditorColoring()->getTextNormal(), u"b"), EyXMLDOMNodePainterStop);
  EXPECT_EQ(P->getPaintMarkups().size(), 1u);
  EXPECT_EQ(P->getWidth(), 80);
}

// The cut needs the pieces that follow, so it is made only in FinishPainting. In the second case C
// ends at 120, past the width of 100. B ends at 80 and three dots take 24 more, which makes 104,
// so B loses one character: 72 + 24 = 96 fits. In the third case even one character of B ends at
// 80 and has no room for the dots.
TEST_F(XMLDOMNodePainter, FinishPaintingCutsTheFirstPieceWithoutRoomForTheEllipsis) {
  const auto Item = GetEditorColoring()->getTextNormal();
  struct {
    std::vector<String> Pieces;
    std::vector<String> Drawn;
    std::vector<Integer> Xs;
  } Cases[] = {
      // All end before the width: unchanged.
      {{u"aaaa", u"bbbb"}, {u"aaaa", u"bbbb"}, {0, 32}},
      // B is cut although it alone would fit; C is not drawn.
      {{u"aaaa", u"bbbbbb", u"ccccc"}, {u"aaaa", u"bbbbb", u"...   "}, {0, 32, 72}},
      // Not even B's first character fits: "...   " at B's left edge.
      {{u"aaaaaaaaa", u"bbbb"}, {u"aaaaaaaaa", u"...   "}, {0, 72}},
  };
  for (const auto& C : Cases) {
    // The cases share one log, so without this the second case would also see the texts of the
    // first.
    ClearRecordingLog(Rec);
    const Ref<CyXMLDOMNodePainter1> P = Painter1(100);
    Integer X = 0;
    // Each piece in the table starts left of 100, so collecting runs to the end and the cutting is
    // left to FinishPainting.
    for (const String& T : C.Pieces) P->PaintLiteralText(X, 4, Item, T);
    P->FinishPainting();
    EXPECT_EQ(DrawnTexts(), C.Drawn);
    std::vector<Integer> Xs;
    for (const TyRecord& T : Records(TyRecordKind::Text)) Xs.push_back(T.From.X);
    EXPECT_EQ(Xs, C.Xs);
  }
}

// Leading and trailing white space is dropped, and a run between two words becomes a single space
// that is a piece of its own. The second call has nothing but white space and adds no piece, so
// the list still has three.
TEST_F(XMLDOMNodePainter, CompressedTextKeepsWordsWithSingleSpaces) {
  const Ref<CyXMLDOMNodePainter1> P = Painter1();
  Integer X = 0;
  P->PaintCompressedText(X, 0, GetEditorColoring()->getTextNormal(), u"  a \t\r\n b  ");
  P->PaintCompressedText(X, 0, GetEditorColoring()->getTextNormal(), u" \t ");
  std::vector<String> Texts;
  for (const TPaintMarkup& M : P->getPaintMarkups()) Texts.push_back(M.Text);
  EXPECT_EQ(Texts, (std::vector<String>{u"a", u" ", u"b"}));
}

// Selection wins over hot, and focus only chooses between the two selection colours. Focus without
// selection changes nothing: the last case keeps the background of the tag name's own item.
TEST_F(XMLDOMNodePainter, RowStateChoosesTheColoursSelectionFirst) {
  const Ref<IXMLDOMNode> B = PainterDocument(u"<b/>")->Get_documentElement();
  struct {
    bool Focused, Hot, Selected;
    TColor Background;
  } Cases[] = {
      {true, true, true, Group->getFocusedSelectionBackgroundColor()},
      {false, true, true, Group->getUnfocusedSelectionBackgroundColor()},
      {false, true, false, Group->getHotBackgroundColor()},
      {true, false, false, GetXMLColoring()->getStartTagNameWithoutPrefix()->getBackgroundColor()},
  };
  for (const auto& C : Cases) {
    const Ref<CyXMLDOMNodePainter1> P = Painter1();
    Integer X = 0;
    P->PaintXMLDOMNode(X, 0, false, C.Focused, C.Hot, C.Selected, B, GetMSXMLDOM());
    // An element without attributes or content paints its name alone, so the one piece shows the
    // row's background.
    ASSERT_EQ(P->getPaintMarkups().size(), 1u);
    EXPECT_EQ(P->getPaintMarkups()[0].ItemMarkup->getBackgroundColor(), C.Background);
  }
}

TEST_F(XMLDOMNodePainter, NodeLineEndsQuietlyAtTheEdgeWithTheEllipsis) {
  const Ref<IXMLDOMNode> B = PainterDocument(u"<b>one two three four five six</b>")->Get_documentElement();
  const Ref<CyXMLDOMNodePainter1> P = Painter1(100);
  Integer X = 0;
  // The stop doesn't leave this call: it is caught inside, and the collected line is then finished
  // and drawn. That is why the test neither expects an exception nor calls FinishPainting.
  P->PaintXMLDOMNode(X, 0, false, false, false, false, B, GetMSXMLDOM());
  const std::vector<String> Drawn = DrawnTexts();
  ASSERT_FALSE(Drawn.empty());
  EXPECT_EQ(Drawn.front(), u"b");
  EXPECT_EQ(Drawn.back(), u"...   ");
  // The uncut line would have 13 pieces: the name, a separator, six words and the five spaces
  // between them.
  EXPECT_LT(P->getPaintMarkups().size(), 12u);  // collecting stopped at the edge
}

TEST_F(XMLDOMNodePainter, MeasuringAndBoxedDrawing) {
  const Ref<IXMLDOMNode> B = PainterDocument(u"<b id='7'>hi</b>")->Get_documentElement();
  // The fifth argument chooses between measuring and drawing. With false, the painter works out
  // the width but leaves no text in the log.
  const Ref<CyXMLDOMNodePainter2> Measure =
      New<CyXMLDOMNodePainter2>(TCanvasOver, 100000, Group, Options, false, GetXMLColoring());
  Integer X = 0;
  Measure->PaintXMLDOMNode(X, 0, false, false, false, false, B, GetMSXMLDOM());
  EXPECT_EQ(Measure->getWidth(), 3 + 8 + 8 + 8 + 8 + 16 + 3);  // margins, b, " ", 7, " ", hi
  EXPECT_TRUE(Records(TyRecordKind::Text).empty());

  const Ref<CyXMLDOMNodePainter2> Draw =
      New<CyXMLDOMNodePainter2>(TCanvasOver, 100000, Group, Options, true, GetXMLColoring());
  X = 100;
  // A boxed piece takes 10 pixels on each side of its text: 5 characters are 40 wide, the box 60,
  // so X goes from 100 to 160 and the text starts at 110.
  Draw->PaintLiteralText(X, 20, NewFixedColoringItem(u"Name", 0xFFFFFF, 0x000080), u"abcde", 0, true,
                         TUCCorner(cTopLeft));
  EXPECT_EQ(X, 160);
  const std::vector<TyRecord> Texts = Records(TyRecordKind::Text);
  ASSERT_EQ(Texts.size(), 1u);
  EXPECT_EQ(Texts[0].From.X, 110);
  // The box: its middle band spans (X, Y - 5 + g) to (X + cx, Y + cy + 6 - g).
  bool Band = false;
  // The exact top depends on the band's inset g, so only the range around Y - 5 = 15 is checked,
  // while left and right must match exactly.
  for (const TyRecord& R : Records(TyRecordKind::Rectangle))
    Band |= R.Rect.Left == 100 && R.Rect.Right == 160 && R.Rect.Top > 15 && R.Rect.Top < 25;
  EXPECT_TRUE(Band);
}

// The long text is four times the budget that stops the collecting painter, yet it arrives whole
// and without an ellipsis. The focused, hot and selected flags leave the written text unchanged,
// and width and client width stay at -1 because this variant has no layout.
TEST_F(XMLDOMNodePainter, StreamVariantWritesEveryCharacter) {
  const String Long(2000, u'x');
  const Ref<IXMLDOMNode> V = PainterDocument(u"<v a='1'>" + Long + u"</v>")->Get_documentElement();
  const Ref<TyPainterTextSink> Sink = New<TyPainterTextSink>();
  const Ref<CyXMLDOMNodePainter3__FULLY_TO_OUTPUTSTREAM__> P =
      New<CyXMLDOMNodePainter3__FULLY_TO_OUTPUTSTREAM__>(Ref<IyOutputStream>(Sink), Options, GetXMLColoring());
  Integer X = -1;
  P->PaintXMLDOMNode(X, -1, false, true, true, true, V, GetMSXMLDOM());
  EXPECT_EQ(Sink->Text, u"v 1 " + Long);
  EXPECT_EQ(P->getWidth(), -1);
  EXPECT_EQ(P->getClientWidth(), -1);
}

// --- Nodes and paths -------------------------------------------------------------------------

TEST_F(XMLDOMNodePainter, WorkedExamplesOfANodeAndItsPath) {
  Options.ShowComment = false;
  const Ref<IXMLDOMDocument2> D = PainterDocument(u"<a><b/><b id='7'>hello  world</b></a>");
  const Ref<IXMLDOMNode> B = D->selectSingleNode(u"/a/b[2]");
  const String Name = XMLItem(xciStartTagNameWithoutPrefix), Value = XMLItem(xciStartTagAttributeValue),
               Text = XMLItem(xciText), Slash = XPathItem(pciSlash), Bracket = XPathItem(pciBracket),
               Number = XPathItem(pciNumber);
  // The double space in the source comes out as one piece with a single space. That space belongs
  // to the text and carries its colour, unlike the separators between name, value and text.
  EXPECT_EQ(
      NodePieces(B),
      (TyPieces{
          {u"b", Name}, {u" ", u""}, {u"7", Value}, {u" ", u""}, {u"hello", Text}, {u" ", Text}, {u"world", Text}}));
  // A path gives each element step its position among siblings of the same name, even when there
  // is only one, as in a[1]. After the steps come the node's attribute values and its text, as on
  // a node line.
  EXPECT_EQ(PathPieces(B), (TyPieces{{u"/", Slash},
                                     {u"a", Name},
                                     {u"[", Bracket},
                                     {u"1", Number},
                                     {u"]", Bracket},
                                     {u"/", Slash},
                                     {u"b", Name},
                                     {u"[", Bracket},
                                     {u"2", Number},
                                     {u"]", Bracket},
                                     {u" ", u""},
                                     {u"7", Value},
                                     {u" ", u""},
                                     {u"hello", Text},
                                     {u" ", Text},
                                     {u"world", Text}}));
  EXPECT_EQ(Joined(NodePieces(B, true)), u"b 7");  // expanded: no text
  Options.ShowComment = true;
  const Ref<IXMLDOMNode> Comment =
      PainterDocument(u"<a><b/><b id='7'>hi<!-- note\nthis --></b></a>")->selectSingleNode(u"/a/b[2]/comment()");
  // The line break inside the comment is compressed like any other white space and becomes one
  // space.
  EXPECT_EQ(Joined(PathPieces(Comment)), u"/a[1]/b[2]/comment()[1] note this");
  EXPECT_EQ(Joined(PathPieces(D)), u"/");
  EXPECT_EQ(Joined(NodePieces(D)), u"#document");
}

TEST_F(XMLDOMNodePainter, MarkupNodesAndAttributeFilters) {
  const Ref<IXMLDOMDocument2> D = PainterDocument(
      u"<e xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' xsi:type='t' empty='' blank='  ' keep='v'>"
      u"<?p a  b?><![CDATA[ one  two ]]>   <f>  </f><g k='1'>   </g></e>");
  EXPECT_EQ(Joined(NodePieces(D->selectSingleNode(u"/e/processing-instruction()"))), u"<?p a b?>");
  // The union yields the first match in document order. node()[2] is the CDATA section right after
  // the processing instruction, and a second text node can only come later, so the section is what
  // gets painted.
  const TyPieces CData = NodePieces(D->selectSingleNode(u"/e/text()[2]|/e/node()[2]"));
  // The five pieces are the opening marker, "one", a space, "two" and the closing marker. The
  // indexes below need this count, hence the assertion that ends the test.
  ASSERT_EQ(CData.size(), 5u);
  EXPECT_EQ(Joined(CData), u"<![CDATA[one two]]>");
  EXPECT_EQ(CData[1].Item, XMLItem(xciText));
  EXPECT_EQ(CData[0].Item, XMLItem(xciCDATAMarker));
  // Blank children and filtered attributes paint nothing.
  EXPECT_EQ(Joined(NodePieces(D->selectSingleNode(u"/e/g"))), u"g 1");
  // Text is gathered from nested elements at any depth, with one separator before each part. The
  // subtree b holds only a blank and an empty element and adds no separator either, so x and y
  // stay one space apart.
  EXPECT_EQ(
      Joined(NodePieces(PainterDocument(u"<n>x<b><c> </c><i/></b><d><i/>y <j>z</j></d></n>")->Get_documentElement())),
      u"n x y z");
  Options.ShowPI = false;
  // Switching processing instructions off hides the content but keeps the markers and the target.
  EXPECT_EQ(Joined(NodePieces(D->selectSingleNode(u"/e/processing-instruction()"))), u"<?p?>");
  Options.ShowText = false;
  // Of the five attributes only keep is painted; the namespace declaration, xsi:type and the blank
  // value are among those filtered out. With ShowText off, the CDATA section is gone as well.
  EXPECT_EQ(Joined(NodePieces(D->Get_documentElement())), u"e v");
  Options.ShowAttributes = false;
  EXPECT_TRUE(NodePieces(D->selectSingleNode(u"/e/@keep")).empty());
  // With attributes off, the path of an attribute ends at its owner element instead of failing.
  EXPECT_EQ(Joined(PathPieces(D->selectSingleNode(u"/e/@keep"))), u"/e[1]");
  Options.ShowAttributes = true;
  // The step after "@" shows the attribute's value, v, and not its name, keep.
  EXPECT_EQ(Joined(PathPieces(D->selectSingleNode(u"/e/@keep"))), u"/e[1]/@v");
}

TEST_F(XMLDOMNodePainter, DefaultNamespaceInPaths) {
  const Ref<IXMLDOMDocument2> D = PainterDocument(u"<r xmlns='urn:u'><item/><item/><item/></r>");
  // An unprefixed name in XPath never matches an element in a default namespace, so the query
  // needs a prefix of its own. This u serves the query only and doesn't appear in the painted
  // paths.
  D->setProperty(u"SelectionNamespaces", String(u"xmlns:u='urn:u'"));
  const Ref<IXMLDOMNode> Third = D->selectSingleNode(u"/u:r/u:item[3]");
  ASSERT_TRUE(Third);
  EXPECT_EQ(Joined(PathPieces(Third)), u"/r[1]/item[3]");
  Options.PrefixDefaultNamespace = u"d";
  EXPECT_EQ(Joined(PathPieces(Third)), u"/d:r[1]/d:item[3]");
  const Ref<IXMLDOMNode> Declaration = D->Get_documentElement()->Get_attributes()->getNamedItem(u"xmlns");
  if (!Declaration) GTEST_SKIP() << "the engine keeps namespace declarations apart from attributes";
  EXPECT_EQ(Joined(PathPieces(Declaration)), u"/d:r[1]/namespace::d");
  // Without a configured prefix the declaration has no name to put after the axis, so the path
  // falls back to a test on name().
  Options.PrefixDefaultNamespace.clear();
  EXPECT_EQ(Joined(PathPieces(Declaration)), u"/r[1]/namespace::*[name()=\"\"]");
}

TEST_F(XMLDOMNodePainter, UnknownNodeTypeIsACatchableErrorAndTheRowStaysEmpty) {
  const Ref<IXMLDOMDocument2> D = PainterDocument(u"<a/>");
  const Ref<IXMLDOMNode> Fragment = D->createDocumentFragment();
  const Ref<CyXMLDOMNodePainter1> P = Painter1();
  Integer X = 0;
  // Unlike the stop at the edge, which the node call handles itself, this error reaches the
  // caller. Nothing has been drawn by then.
  EXPECT_THROW(P->PaintXMLDOMNode(X, 0, false, false, false, false, Fragment, GetMSXMLDOM()), EyXMLDOMNodePainterKind);
  EXPECT_THROW(P->PaintXPath(X, 0, false, false, false, Fragment, GetMSXMLDOM()), EyXMLDOMNodePainterKind);
  EXPECT_TRUE(Records(TyRecordKind::Text).empty());
}

// Runs Work on a thread with a stack of Bytes, so that a walk that recursed
// once per level would overrun it.
void OnSmallStack(size_t Bytes, const std::function<void()>& Work) {
  pthread_attr_t Attr;
  pthread_attr_init(&Attr);
  pthread_attr_setstacksize(&Attr, Bytes);
  pthread_t Thread;
  // pthreads takes a plain function pointer, so the lambda captures nothing and gets Work through
  // its void pointer. The pointer stays valid because the join below comes before this function
  // returns.
  auto Run = [](void* P) -> void* {
    (*static_cast<const std::function<void()>*>(P))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&Thread, &Attr, Run, const_cast<std::function<void()>*>(&Work)), 0);
  pthread_join(Thread, nullptr);
  pthread_attr_destroy(&Attr);
}

// A document nested deeper than a small stack allows one frame per level
// (the engine builds such a tree in quadratic time, so the depth is kept
// moderate and the stack small instead).
TEST_F(XMLDOMNodePainter, DeeplyNestedDocumentPaintsWithoutRecursion) {
  const Ref<IXMLDOMDocument2> D = PainterDocument(u"<e/>");
  Ref<IXMLDOMNode> Inner = D->Get_documentElement();
  constexpr int Depth = 8000;
  // Starts at 1 because the root already counts as the first level, which makes 8000 nested
  // elements in all.
  for (int I = 1; I < Depth; ++I) Inner = Inner->appendChild(D->createElement(u"e"));
  const Ref<IXMLDOMNode> Text = Inner->appendChild(D->createTextNode(u"deep"));
  const Ref<TyPainterTextSink> Sink = New<TyPainterTextSink>();
  const Ref<CyXMLDOMNodePainter3__FULLY_TO_OUTPUTSTREAM__> P =
      New<CyXMLDOMNodePainter3__FULLY_TO_OUTPUTSTREAM__>(Ref<IyOutputStream>(Sink), Options, GetXMLColoring());
  String Node, Path;
  // 256 KB over 8000 levels leaves about 32 bytes a level, too little for a call frame, so a walk
  // with one call per level would crash here. The results are kept in outer variables and checked
  // after the thread has ended.
  OnSmallStack(256 * 1024, [&] {
    Integer X = 0;
    P->PaintXMLDOMNode(X, 0, false, false, false, false, D->Get_documentElement(), GetMSXMLDOM());
    Node = Sink->Text;
    // The painter goes on writing to the same sink, so the node's text must be taken out before
    // the path is painted.
    Sink->Text.clear();
    P->PaintXPath(X, 0, false, false, false, Text, GetMSXMLDOM());
    Path = Sink->Text;
  });
  EXPECT_EQ(Node, u"e deep");
  // Each level adds the 5 characters of "/e[1]", and the tail "/text()[1] deep" has 15: 40015 in
  // all. The last 20 characters are therefore one element step and the tail.
  EXPECT_EQ(Path.size(), 5u * Depth + 15u);
  EXPECT_EQ(Path.substr(Path.size() - 20), u"/e[1]/text()[1] deep");
  // The collecting variant stops at its edge, after the same walk.
  const Ref<CyXMLDOMNodePainter1> Row = Painter1(200);
  Integer X = 0;
  Row->PaintXPath(X, 0, false, false, false, Text, GetMSXMLDOM());
  EXPECT_EQ(DrawnTexts().back(), u"...   ");
}

// --- Grammar items ------------------------------------------------------------------------

const String PainterGrammar =
    u"<elements><element name='lang-holder' type='Holder'/></elements>"
    u"<types>"
    u"<complexType name='Holder'><attributes>"
    u"<attribute name='lang' use='mandatory' type='language'/>"
    u"<attribute name='zero' use='optional' type='Int' default='0'/>"
    u"</attributes><model><complex><sequence>"
    u"<optional><element name='title' default='b'><simpleType><enumeratedType>"
    u"<enumeration value='a'/><enumeration value='b'/><enumeration value='c'/>"
    u"</enumeratedType></simpleType></element></optional>"
    u"<repetition min='1' max='-1'><elementRef name='item'/></repetition>"
    u"<optional><repetition min='0' max='3'><elementRef name='item'/></repetition></optional>"
    u"<any includeURI='urn:x' excludeURI='urn:y'/><any includeURI='' excludeURI=''/>"
    u"<choice><elementRef name='item'/></choice>"
    u"</sequence></complex></model></complexType>"
    u"<simpleType name='language'><unknownType/></simpleType>"
    u"<simpleType name='Int' nameless='true'><unknownType/></simpleType>"
    u"</types>";

class XMLSyntaxItemPainter : public XMLDOMNodePainter {
 protected:
  Ref<IyXMLSyntaxItem> Item(StringView XPath) {
    // Built on first use and kept for the rest of the test. The wrapper element gives the grammar
    // a single root, which is why the queries start with /syntax.
    if (!Syntax) Syntax = SyntaxOf(CharToUTF8Lenient(u"<syntax>" + PainterGrammar + u"</syntax>"));
    // The node is looked up in the document the syntax itself holds, so that item and syntax
    // belong to the same tree.
    const Ref<IXMLDOMNode> Doc = Syntax->getGlobalTypes()->Get_ownerDocument();
    return CreateXMLSyntaxItem(Doc->selectSingleNode(XPath), New<CyXMLPrefixMappings>(), Syntax);
  }
  std::vector<String> Painted(StringView XPath, bool Collapsed = false, bool TextView = false) {
    // Clears the log first, so that the result holds this item only. The records stay afterwards,
    // and the tests read fonts and positions from them until the next call.
    ClearRecordingLog(Rec);
    const Ref<CyXMLDOMNodePainter2> P =
        New<CyXMLDOMNodePainter2>(TCanvasOver, 100000, Group, Options, true, GetXMLColoring());
    Integer X = 0;
    P->PaintXMLSyntaxItem(X, 10, Collapsed, false, false, false, false, Item(XPath), false, TextView);
    return DrawnTexts();
  }
  // Uses a measuring painter and adds nothing to the log's texts; the height comes back through
  // the last argument.
  Integer Height(StringView XPath, bool TextView = false) {
    const Ref<CyXMLDOMNodePainter2> P =
        New<CyXMLDOMNodePainter2>(TCanvasOver, 100000, Group, Options, false, GetXMLColoring());
    Integer H = 0;
    P->CalcXMLSyntaxItemHeight(Item(XPath), TextView, H);
    return H;
  }
  Ref<TxXMLSyntax> Syntax;
};

TEST_F(XMLSyntaxItemPainter, WorkedExamples) {
  const String Base = u"/syntax/types/complexType/";
  // A mandatory attribute of a named type: boxed bold name, a 12-pixel line,
  // the boxed type name.
  EXPECT_EQ(Painted(Base + u"attributes/attribute[1]"), (std::vector<String>{u"lang", u"language"}));
  const std::vector<TyRecord> Texts = Records(TyRecordKind::Text);
  EXPECT_EQ(Texts[0].FontWeight, 700);
  EXPECT_EQ(Texts[0].From.X, 10);            // inside its box
  // The first box is 4 characters, 32 pixels, plus 10 on each side, which makes 52. The line takes
  // 12, and the second text starts 10 inside its own box, at 74.
  EXPECT_EQ(Texts[1].From.X, 52 + 12 + 10);  // box, line, box
  bool Line = false;
  for (const TyRecord& R : Records(TyRecordKind::Line)) Line |= R.From.X == 52 && R.To.X == 64 && R.From.Y == R.To.Y;
  EXPECT_TRUE(Line);
  // An optional element with an anonymous enumeration: value list, default underlined.
  EXPECT_EQ(Painted(Base + u"model/complex/sequence/optional[1]"),
            (std::vector<String>{u"title", u" ", u"(", u"a", u", ", u"b", u", ", u"c", u")", u" ", u"0..1"}));
  for (const TyRecord& R : Records(TyRecordKind::Text))
    EXPECT_EQ(R.FontUnderline, R.Text == u"b") << CharToUTF8Lenient(R.Text);
  // A maximum of -1 stands for no upper limit and is painted as the infinity sign. The "(+)" marks
  // the item as collapsed.
  EXPECT_EQ(Painted(Base + u"model/complex/sequence/repetition", true),
            (std::vector<String>{u"item", u"(+)", u" ", u"1..\u221E"}));
  EXPECT_EQ(Painted(Base + u"model/complex/sequence/any[1]"), (std::vector<String>{u"Any(urn:x other than urn:y)"}));
  EXPECT_EQ(Painted(Base + u"model/complex/sequence/any[2]"), (std::vector<String>{u"Any()"}));
  EXPECT_EQ(Painted(Base + u"model/complex/sequence/choice"), (std::vector<String>{u"Choice"}));
  // A nameless type: no line and no name, but its default as a value list.
  EXPECT_EQ(Painted(Base + u"attributes/attribute[2]"), (std::vector<String>{u"zero", u" ", u"(", u"0", u")"}));
  // Text view: no boxes and no expand markers.
  EXPECT_EQ(Painted(Base + u"model/complex/sequence/repetition", true, true),
            (std::vector<String>{u"item", u" ", u"1..\u221E"}));
  // Without a box there is no inner margin, so the text starts at X itself, not at 10.
  EXPECT_EQ(Records(TyRecordKind::Text)[0].From.X, 0);
  // Dropping the types removes the type name and leaves the attribute's own name.
  Options.ShowTypes = false;
  EXPECT_EQ(Painted(Base + u"attributes/attribute[1]"), (std::vector<String>{u"lang"}));
}

TEST_F(XMLSyntaxItemPainter, HeightsAndUnknownKinds) {
  const String Seq = u"/syntax/types/complexType/model/complex/sequence/";
  // The same item has a height only in the graphic view; in text view it reports 0, as the choice
  // does in the graphic view.
  EXPECT_EQ(Height(Seq + u"optional[2]"), 20);  // a repetition inside an optional
  EXPECT_EQ(Height(Seq + u"choice"), 0);
  EXPECT_EQ(Height(Seq + u"optional[2]", true), 0);
  const Ref<CyXMLDOMNodePainter2> P =
      New<CyXMLDOMNodePainter2>(TCanvasOver, 100000, Group, Options, true, GetXMLColoring());
  Integer X = 0;
  // The attributes container is an existing grammar node but no paintable item. It raises the same
  // kind of error as an unknown DOM node.
  EXPECT_THROW(P->PaintXMLSyntaxItem(X, 0, false, false, false, false, false,
                                     Item(u"/syntax/types/complexType/attributes"), false, false),
               EyXMLDOMNodePainterKind);
}

}  // namespace
