// The clipboard service and the format bridge of the platform's clipboard:
// text copies and pastes, blocks of every exchange format through the MIME
// types another program sees, damaged foreign data, and copies that fail.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "Controls/Clipboard_y.h"
#include "Platform/Gui/Controls_y.h"
#include "Support/ClipTestSupport.h"
#include "System/Exceptions_y.h"
#include "System/Utf_y.h"

namespace {

// Puts MIME data on the clipboard as another program would.
void ForeignClipboard(const std::vector<std::pair<QString, QByteArray>>& Entries) {
  auto* Mime = new QMimeData;
  for (const auto& [Type, Bytes] : Entries) Mime->setData(Type, Bytes);
  QGuiApplication::clipboard()->setMimeData(Mime);
}

// What another program reads of our clipboard: a copy of every MIME type.
std::vector<std::pair<QString, QByteArray>> WhatOthersSee() {
  std::vector<std::pair<QString, QByteArray>> Out;
  const QMimeData* M = QGuiApplication::clipboard()->mimeData();
  for (const QString& T : M->formats()) Out.emplace_back(T, M->data(T));
  return Out;
}

QByteArray SeenAs(const QString& Type) {
  for (const auto& [T, B] : WhatOthersSee())
    if (T == Type) return B;
  return QByteArray("<none>");
}

void Place(UINT Format, const std::string& Block) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_TRUE(SetClipboardData(Format, Block));
  CloseClipboard();
}

}  // namespace

TEST(Clipboard, TextRoundTripsInBothFormats) {
  const String Text = u"caf\u00e9 \u20ac \u65e5\u672c \U0001F600 \u0645\u0631\u062d\u0628\u0627";
  ClipboardCopyText(Text);
  EXPECT_EQ(ClipboardPasteText(), Text);
  EXPECT_TRUE(ClipboardCanPasteText());
  std::string Block;
  ASSERT_TRUE(GetClipboardData(CF_TEXT, Block));
  EXPECT_EQ(Block, std::string("caf\xe9 \x80 ?? ? ?????") + '\0') << "characters outside the code page become ?";
  EXPECT_EQ(SeenAs("text/plain;charset=utf-8"), QByteArray::fromStdString(CharToUTF8Lenient(Text)))
      << "other programs read UTF-8";

  ClipboardCopyText(u"");
  ASSERT_TRUE(GetClipboardData(CF_UNICODETEXT, Block));
  EXPECT_EQ(Block, std::string(2, '\0')) << "an empty text is one zero unit";
  ASSERT_TRUE(GetClipboardData(CF_TEXT, Block));
  EXPECT_EQ(Block, std::string(1, '\0'));
  EXPECT_EQ(ClipboardPasteText(), u"");
}

// A copy places the Unicode block alone; every other text form is made from
// it when asked, up to its first zero unit.
TEST(Clipboard, TextFormsAreMadeFromTheUnicodeBlockWhenAsked) {
  const String Text = String(u"\u00e4 \u65e5 one") + u'\0' + u"after";
  ClipboardCopyText(Text);
  std::string Block;
  ASSERT_TRUE(GetClipboardData(CF_UNICODETEXT, Block));
  EXPECT_EQ(Block.size(), 2 * Text.size() + 2) << "the block as copied, zero unit included";
  ASSERT_TRUE(GetClipboardData(CF_TEXT, Block));
  EXPECT_EQ(Block, std::string("\xe4 ? one") + '\0');
  EXPECT_EQ(SeenAs("text/plain;charset=utf-8"), QByteArray("\xc3\xa4 \xe6\x97\xa5 one"));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("\xc3\xa4 \xe6\x97\xa5 one"));
  EXPECT_EQ(ClipboardPasteText(), u"\u00e4 \u65e5 one");
}

TEST(Clipboard, PastesFallBackAndAnswerFalseForMissingFormats) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_TRUE(SetClipboardData(CF_TEXT, std::string("\x80uro") + '\0'));
  CloseClipboard();
  EXPECT_EQ(ClipboardPasteText(), u"\u20acuro") << "only ANSI text: converted from the code page";
  EXPECT_EQ(SeenAs("text/plain"), QByteArray("\xe2\x82\xac"
                                             "uro"));

  Place(RegisterClipboardFormatW(u"Quill - URLs"), Wide(u"file:///a\n\n"));
  EXPECT_FALSE(ClipboardCanPasteText());
  EXPECT_EQ(ClipboardPasteText(), u"");
  Ref<IyClipboard> C = New<CyClipboard>();
  String U = u"stale";
  EXPECT_FALSE(C->PasteTextU(CF_UNICODETEXT, U));
  EXPECT_EQ(U, u"");
  Ref<IyData> D;
  EXPECT_FALSE(C->PasteData(D));
  EXPECT_FALSE(D);
}

TEST(Clipboard, DataAndFIFOCopiesAndBoundedPastes) {
  const String Text = u"fifo \u00e4";
  Ref<IyFIFO> F = New<CyFIFO>();
  F->Write("xx", 2);  // read already
  F->SkipReader(2);
  F->Write(Text.data(), static_cast<Int64>(2 * Text.size()));
  ClipboardCopyFIFO(F);
  EXPECT_EQ(F->getReaderCount(), static_cast<Int64>(2 * Text.size())) << "the FIFO is not advanced";
  Ref<IyClipboard> C = New<CyClipboard>();
  Ref<IyData> D;
  ASSERT_TRUE(C->PasteData(D));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(D->getP()), static_cast<size_t>(D->getCount())), Wide(Text));
  C = nullptr;

  // A block without its terminator, of odd size, with bytes after the
  // zero: pastes stop at the zero or the end.
  Place(CF_UNICODETEXT, Wide(u"ab") + "x");
  C = New<CyClipboard>();
  String U;
  ASSERT_TRUE(C->PasteTextU(CF_UNICODETEXT, U));
  EXPECT_EQ(U, u"ab");
  Ref<IyFIFO> P;
  ASSERT_TRUE(C->PasteFIFO(P));
  EXPECT_EQ(P->getReaderCount(), 4);
  C = nullptr;
  Place(CF_UNICODETEXT, Wide(String(u"ab") + u'\0' + u"junk"));
  C = New<CyClipboard>();
  ASSERT_TRUE(C->PasteData(D));
  EXPECT_EQ(D->getCount(), 4) << "the bytes after the terminator stay behind";
  Place(CF_UNICODETEXT, std::string(1, 'x'));
  ASSERT_TRUE(C->PasteData(D));
  EXPECT_EQ(D->getCount(), 0) << "a block shorter than a terminator";
}

// A copy that does not reach the clipboard raises, and the clipboard keeps
// what it had.
TEST(Clipboard, FailedCopiesRaiseAndLoseNothing) {
  ClipboardCopyText(u"before");
  HWND Other = CreateMessageWindow([](TMessage&) {});
  ASSERT_TRUE(OpenClipboard(Other));
  try {
    ClipboardCopyText(u"lost?");
    FAIL() << "the clipboard is held by another owner";
  } catch (const QuillException& E) {
    EXPECT_EQ(E.Message(), u"The clipboard could not be written.");
  }
  CloseClipboard();
  DestroyMessageWindow(Other);
  EXPECT_EQ(ClipboardPasteText(), u"before");

  // Another program takes the clipboard between the clear and the copy.
  Ref<IyClipboard> C = New<CyClipboard>();
  C->Clear();
  ForeignClipboard({{"text/plain", "theirs"}});
  EXPECT_THROW(C->CopyTextU(CF_UNICODETEXT, u"mine"), QuillException);
  C = nullptr;
  EXPECT_EQ(ClipboardPasteText(), u"theirs");
}

// Each format of the bridge: the block placed, what another program sees,
// and the block made back from a foreign copy of that.
TEST(Clipboard, EveryFormatRoundTripsThroughItsMIMEType) {
  const UINT URLs = RegisterClipboardFormatW(u"Quill - URLs");
  const UINT URLW = RegisterClipboardFormatW(u"UniformResourceLocatorW");
  const UINT URLA = RegisterClipboardFormatW(u"UniformResourceLocator");
  const UINT HTML = RegisterClipboardFormatW(u"HTML Format");
  const struct {
    UINT Format;
    std::string Block;
    QString Type;
    QByteArray Seen;
  } Cases[] = {
      {CF_UNICODETEXT, Wide(String(u"\u00e4 \u65e5") + u'\0'), "text/plain;charset=utf-8", "\xc3\xa4 \xe6\x97\xa5"},
      {CF_TEXT, std::string("\xe4") + '\0', "text/plain", "\xc3\xa4"},
      {URLs, Wide(u"file:///a\nhttp://b/\n\n"), "application/x-quill-quill-urls",
       QByteArray::fromStdString(Wide(u"file:///a\nhttp://b/\n\n"))},
      {CF_HDROP, MakeDropFilesBlock({u"/tmp/a b.xml", u"/tmp/\u00e4.xml"}), "text/uri-list",
       "file:///tmp/a%20b.xml\r\nfile:///tmp/%C3%A4.xml\r\n"},
      {URLW, Wide(String(u"http://x/\u00e4") + u'\0'), "text/x-moz-url",
       QByteArray::fromStdString(Wide(u"http://x/\u00e4\nhttp://x/\u00e4"))},
      {URLA, std::string("http://y/") + '\0', "text/x-moz-url",
       QByteArray::fromStdString(Wide(u"http://y/\nhttp://y/"))},
      {HTML, "<b>bold</b>", "text/html", "<b>bold</b>"},
  };
  for (const auto& C : Cases) {
    Place(C.Format, C.Block);
    EXPECT_EQ(SeenAs(C.Type), C.Seen) << C.Type.toStdString();
    ForeignClipboard(WhatOthersSee());
    std::string Back;
    ASSERT_TRUE(GetClipboardData(C.Format, Back)) << C.Type.toStdString();
    EXPECT_EQ(Back, C.Block) << C.Type.toStdString();
    EXPECT_TRUE(IsClipboardFormatAvailable(C.Format));
  }
  EXPECT_FALSE(IsClipboardFormatAvailable(RegisterClipboardFormatW(u"Shell IDList Array")));
  EXPECT_EQ(ClipboardFormatMIMEType(RegisterClipboardFormatW(u"FileGroupDescriptorW")), "");
}

// Foreign MIME data as other programs offer it, read within its size.
TEST(Clipboard, ForeignMIMEData) {
  const UINT URLW = RegisterClipboardFormatW(u"UniformResourceLocatorW");
  std::string Block;
  std::vector<String> Paths;

  ForeignClipboard({{"text/uri-list", "# a comment\r\nfile:///tmp/one\r\nfile:///tmp/two%20x"}});
  ASSERT_TRUE(GetClipboardData(CF_HDROP, Block)) << "the last line without its line feed";
  ASSERT_TRUE(ReadDropFilesBlock(Block, Paths));
  EXPECT_EQ(Paths, (std::vector<String>{u"/tmp/one", u"/tmp/two x"}));
  ASSERT_TRUE(GetClipboardData(URLW, Block));
  EXPECT_EQ(Block, Wide(String(u"file:///tmp/one") + u'\0')) << "the first uri-list line";

  ForeignClipboard({{"text/uri-list", "https://example.org/page\n"}});
  EXPECT_FALSE(GetClipboardData(CF_HDROP, Block)) << "no file URL: no paths";
  EXPECT_TRUE(GetClipboardData(URLW, Block));

  ForeignClipboard({{"text/x-moz-url", QByteArray::fromStdString(Wide(u"http://z/\ntitle") + "!")}});
  ASSERT_TRUE(GetClipboardData(URLW, Block)) << "an odd last byte is no unit";
  EXPECT_EQ(Block, Wide(String(u"http://z/") + u'\0'));

  // Another program's UTF-8: a four-byte form, a damaged byte and a
  // truncated form at the end each become what they stand for or U+FFFD,
  // and the text after a damaged spot is kept.
  ForeignClipboard({{"text/plain;charset=utf-8", "a\xf0\x9f\x98\x80 \xff b \xe6\x97"}});
  ASSERT_TRUE(GetClipboardData(CF_UNICODETEXT, Block));
  EXPECT_EQ(Block, Wide(String(u"a\U0001F600 \uFFFD b ") + u"\uFFFD\uFFFD" + u'\0'));
  EXPECT_EQ(ClipboardPasteText(), u"a\U0001F600 \uFFFD b \uFFFD\uFFFD");
  ForeignClipboard({{"text/plain;charset=utf-8", ""}});
  ASSERT_TRUE(GetClipboardData(CF_UNICODETEXT, Block));
  EXPECT_EQ(Block, std::string(2, '\0'));
  // Our own text with a lone surrogate reads as U+FFFD in UTF-8.
  ClipboardCopyText(String(u"x") + Char(0xD800) + u"y\u00e9");
  EXPECT_EQ(SeenAs("text/plain;charset=utf-8"), QByteArray("x\xef\xbf\xbdy\xc3\xa9"));

  ForeignClipboard({{"text/plain", "plain \xc3\xa9"}});
  ASSERT_TRUE(GetClipboardData(CF_UNICODETEXT, Block));
  EXPECT_EQ(Block, Wide(String(u"plain \u00e9") + u'\0'));
  EXPECT_FALSE(GetClipboardData(CF_HDROP, Block));
}
