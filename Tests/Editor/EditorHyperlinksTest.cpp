// Ctrl+click hyperlinks: the plain-text link rules, the detector over the
// editor's lines, the hand cursor and the click that opens a link, and the
// underline of the link under the mouse pointer.
#include <gtest/gtest.h>

#include "Editor/EditorHyperlinks_xT.h"
#include "EditorSupport.h"
#include "FlatEditorColoring.h"
#include "Platform/Gui/Messages_y.h"
#include "System/Exceptions_y.h"
#include "XMLFront/EditorHyperlinkDetectorInText_y.h"
#include "XMLSyntax/EditorHyperlinkDetector_y.h"

namespace {

// The window point inside character C of line L (8-pixel characters,
// 20-pixel rows); Right picks the cell's right half.
Integer LinkX(Integer C, bool Right = false) { return (C - 1) * 8 + (Right ? 6 : 1); }
Integer LinkY(Integer L) { return (L - 1) * 20 + 5; }

struct TyLinkCase {
  const char16_t* Text;
  Integer Linepos;
  bool Found;
  Integer Head, Tail;  // when found
  const char* Why;
};

constexpr uint32_t LinkTestColor = 0x00A0A0;

String LinkRepeat(StringView S, Integer N) {
  String R;
  for (Integer I = 0; I < N; ++I) R += S;
  return R;
}

}  // namespace

TEST(EditorHyperlinkDetectorInText, WhichTextsAreLinksAndTheirRanges) {
  const TyLinkCase Cases[] = {
      {u"see file:///tmp/a.xml, more", 18, true, 5, 22, "the comma belongs to the link, the space ends it"},
      {u"see file:///tmp/a.xml, more", 5, true, 5, 22, "a click on the scheme itself"},
      {u"x \"file:///a'b.xml\" y", 10, true, 4, 18, "in quotation marks the apostrophe stays"},
      {u"x 'file:///a'b.xml' y", 10, true, 4, 12, "in apostrophes the link ends before it"},
      {u"xhttp://a.org/p", 10, true, 2, 15, "a letter before the scheme is left out"},
      {u"go https://a.org/p now", 3, false, 0, 0, "a click on a space"},
      {u"go ftp://a.org/p", 8, false, 0, 0, "ftp is no scheme here"},
      {u"a zip:http://h/b.zip!/c.xml", 20, true, 3, 27, "the zip start is the smaller start"},
      {u"zip:https://h/b.zip", 8, true, 1, 19, "a zip scheme at the line's start counts"},
      {u"sftp://h/\u00e4\u00f6/\U0001F600.xml end", 12, true, 1, 18, "non-ASCII units stay in the link"},
      {u"<a href=\"http://h/x\">", 12, true, 10, 19, "the quotation mark ends the link"},
      {u"see http://h/{x}", 11, true, 5, 13, "braces end a link"},
      {u"http:/h", 3, false, 0, 0, "an incomplete scheme"},
      {u"see http://h/x", 0, false, 0, 0, "before the line"},
      {u"see http://h/x", 15, false, 0, 0, "past the line's end"},
      {u"see http://h/x", 14, true, 5, 14, "a click on the link's last column"},
      {u"see http://h/x y", 15, false, 0, 0, "a click on the space after the link"},
  };
  const Ref<CyEditorHyperlinkDetectorInText> D = New<CyEditorHyperlinkDetectorInText>();
  for (const TyLinkCase& C : Cases) {
    TyTextUTF16 T{};
    T.New(StringView(C.Text));
    Integer Head = 0, Tail = 0;
    const bool Found = D->Detect(&T, C.Linepos, Head, Tail);
    T.Free();
    EXPECT_EQ(Found, C.Found) << C.Why;
    if (!Found || !C.Found) continue;
    EXPECT_EQ(Head, C.Head) << C.Why;
    EXPECT_EQ(Tail, C.Tail) << C.Why;
  }
  Integer Head = 0, Tail = 0;
  EXPECT_THROW(D->Detect(nullptr, 1, Head, Tail), EAssertionFailed);
}

// The search looks 257 characters to either side: a link far right in a
// line is found, a click deep in a long run of link characters is not.
TEST(EditorHyperlinkDetectorInText, LongLines) {
  const Ref<CyEditorHyperlinkDetectorInText> D = New<CyEditorHyperlinkDetectorInText>();
  auto Run = [&](const String& Text, Integer Linepos, Integer& Head, Integer& Tail) {
    TyTextUTF16 T{};
    T.New(Text);
    const bool R = D->Detect(&T, Linepos, Head, Tail);
    T.Free();
    return R;
  };
  Integer Head = 0, Tail = 0;
  EXPECT_FALSE(Run(u"http://h/" + LinkRepeat(u"a", 391), 300, Head, Tail)) << "300 characters into a 400-character run";
  const String Far = LinkRepeat(u"word ", 60) + u"http://h/page end";
  ASSERT_TRUE(Run(Far, 305, Head, Tail)) << "a link past column 257 without any zip link near it";
  EXPECT_EQ(Head, 301);
  EXPECT_EQ(Tail, 313);
  // A run of exactly 256 characters up to the click still ends at a scheme.
  const String Edge = u"http://h/" + LinkRepeat(u"b", 247);
  ASSERT_TRUE(Run(Edge, 256, Head, Tail));
  EXPECT_EQ(Head, 1);
  EXPECT_FALSE(Run(Edge + u"b", 257, Head, Tail)) << "257 link characters ending at the click";
}

// The detector over the editor's lines: the clicked span in the document,
// the written URL as the target opened as a whole.
TEST(EditorHyperlinkDetector, SourceAndTargetLocations) {
  Ref<TxEditor> E = MakeTestEditorAt(u"file:///work/doc.txt", u"first line\nsee https://example.org/a?b=1 now");
  const Ref<CyEditorHyperlinkDetector> D = New<CyEditorHyperlinkDetector>();
  Ref<IyEditorHyperlinkLocation> Source, Target;
  ASSERT_TRUE(D->Detect(*E, 2, 12, Source, Target));
  EXPECT_EQ(Source->getURL()->getToStr(), u"file:///work/doc.txt");
  EXPECT_EQ((std::vector<Integer>{Source->getLine(), Source->getLinepos(), Source->getLine2(), Source->getLinepos2()}),
            (std::vector<Integer>{2, 5, 2, 30}));
  EXPECT_EQ(Target->getURL()->getToStr(), u"https://example.org/a?b=1");
  EXPECT_EQ((std::vector<Integer>{Target->getLine(), Target->getLinepos(), Target->getLine2(), Target->getLinepos2()}),
            (std::vector<Integer>{-1, -1, -1, -1}));
  Ref<IyEditorHyperlinkLocation> Check;
  EXPECT_TRUE(D->DetectCheckOnly(*E, 2, 5, Check));
  EXPECT_EQ(Check->getLinepos2(), 30);
  for (const auto& [Line, Linepos] : std::vector<std::pair<Integer, Integer>>{{1, 3}, {0, 1}, {3, 1}, {2, 31}})
    EXPECT_FALSE(D->DetectCheckOnly(*E, Line, Linepos, Check)) << Line << ":" << Linepos;
  // Written like a link but no valid URL: neither the hand nor a target.
  for (const char16_t* Bad : {u"see http:// now", u"see http://h:port/x now", u"see file://host/x now"}) {
    Ref<TxEditor> B = MakeTestEditorAt(u"file:///work/doc.txt", Bad);
    EXPECT_FALSE(D->Detect(*B, 1, 8, Source, Target)) << String(Bad).size();
    EXPECT_FALSE(Target);
  }
}

// The target is the written text as a URL: escaped where URLs escape, a
// bare host with its root folder.
TEST(EditorHyperlinkDetector, TargetsOfWrittenTexts) {
  const std::pair<const char16_t*, const char16_t*> Cases[] = {
      {u"http://example.org", u"http://example.org/"},
      {u"https://h/wiki/A_(b)", u"https://h/wiki/A_(b)"},
      {u"sftp://h/\u00e4.xml", u"sftp://h/%C3%A4.xml"},
      {u"file:///tmp/a%20b.xml", u"file:///tmp/a%20b.xml"},
      {u"zip:file:///tmp/a.zip!/b.xml", u"zip:file:///tmp/a.zip!/b.xml"},
  };
  for (const auto& [Written, Want] : Cases) {
    const Ref<IyURL> U = EditorHyperlinkTargetURL(Written);
    ASSERT_TRUE(U) << String(Written).size();
    const String Got = U->getToStr();
    EXPECT_EQ(Got, Want) << std::string(Got.begin(), Got.end());
  }
}

// Ctrl+hover shows the hand over a link and Ctrl+click opens its target,
// with the editor's own detector; the click counts by the character under
// the pointer.
TEST(EditorHyperlinks, CtrlHoverAndCtrlClickOpenTheLink) {
  Ref<TxEditor> E = MakeTestEditor(u"see http://h.org/x here");
  E->setTextOptions(TextOptionBit(TxTextOption::toHyperlinkDetection));
  std::vector<String> Opened;
  E->OnOpenHyperlink = [&](TxEditor*, const Ref<IxObject>& T, bool) {
    const Ref<IyEditorHyperlinkLocation> L = Query<IyEditorHyperlinkLocation>(T);
    Opened.push_back(L ? L->getURL()->getToStr() : u"?");
  };
  std::vector<TxEditorCursor> Cursors;
  E->InputHooks.SetCursor = [&](TxEditorCursor C) { Cursors.push_back(C); };
  E->MouseMoveEvent(false, LinkX(8), LinkY(1), 0);
  E->KeyDownEvent(VK_CONTROL, ssCtrl);
  ASSERT_TRUE(E->getIsHyperlinksVisible());
  EXPECT_EQ(Cursors.back(), TxEditorCursor::crHandPoint);
  E->MouseMoveEvent(false, LinkX(20), LinkY(1), ssCtrl);
  EXPECT_EQ(Cursors.back(), TxEditorCursor::crIBeam);
  E->LeftButtonDownEvent(false, LinkX(4, true), LinkY(1), ssCtrl);
  EXPECT_TRUE(Opened.empty()) << "the right half of the space before the link";
  E->LeftButtonDownEvent(false, LinkX(18, true), LinkY(1), ssCtrl);
  EXPECT_EQ(Opened, std::vector<String>{u"http://h.org/x"}) << "the right half of the link's last character";
  EXPECT_EQ(CaretPos(E), (TyPos{1, 1})) << "the caret stays";
  E->MouseLeaveEvent();
  Integer Line = 0, Linepos = 0;
  EXPECT_FALSE(E->GetHyperlinkMousePosition(Line, Linepos)) << "a pointer outside the window is on no link";
}

// The painter marks the link under the pointer on its line only, up to the
// last visible position; painted lines show the underline.
TEST(EditorHyperlinks, PainterUnderlinesTheLinkUnderThePointer) {
  Ref<TyRecordingDevice> Device;
  Ref<TxEditor> E = MakeTestEditor(u"a http://h/x b\nhttp://h/y", 400, 200, &Device);
  E->setEditorColoring(New<TyFlatEditorColoring>(0xFFFFFF, LinkTestColor));
  E->MouseMoveEvent(false, LinkX(6), LinkY(1), 0);
  auto Styles = [&](Integer Line, Integer Last) {
    const PxItem Item = E->getTextItems()->getItems(Line);
    TyArrayOfColor BG(size_t(Item->TextUTF16.Count + 2)), FG(BG.size());
    TyArrayOfFontStyles S(BG.size());
    TColor Margin = 0;
    New<TxLinePainterHyperlink>(*E, Line)->Paint(Line, E->getTextItems(), false, 0, 0, 1, Last, Margin, BG, FG, S);
    return S;
  };
  EXPECT_EQ(Styles(1, 15), (TyArrayOfFontStyles{0, 0, 0, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 0, 0, 0}));
  EXPECT_EQ(Styles(1, 7), (TyArrayOfFontStyles{0, 0, 0, 4, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0}))
      << "the flag stops at the last visible position";
  EXPECT_EQ(Styles(2, 11), TyArrayOfFontStyles(12, 0)) << "the pointer is on another line";
  // Painted: the solid underline in the hyperlink colour under columns 3-12
  // only while hyperlinks are shown.
  const uint32_t Color = LinkTestColor;
  auto Underlines = [&] {
    TyDC* DC = static_cast<TyDC*>(Device->getDC());
    ClearRecordingLog(DC);
    E->PaintLine(1);
    std::vector<std::pair<Integer, Integer>> R;
    for (const TyRecord& Rec : RecordingLog(DC))
      if (Rec.Kind == TyRecordKind::Line && Rec.From.Y == 18 && Rec.Color == Color) R.push_back({Rec.From.X, Rec.To.X});
    return R;
  };
  EXPECT_TRUE(Underlines().empty());
  E->setIsHyperlinksVisible(true);
  EXPECT_EQ(Underlines(), (std::vector<std::pair<Integer, Integer>>{{16, 96}}));
}
