// The editor's text streams give exactly the bytes a save writes, block by
// block for a reader on a worker thread, and stop a reader when the text
// changes under it.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Markup/EditorRewindableInputStream_y.h"
#include "MarkupTestSupport.h"
#include "System/XYZ30_y.h"
#include "TextBuffer/TextList_xT.h"
#include "XML/Filetype_y.h"

namespace {

Ref<IxMarkupDocument> Document(StringView Text, StringView NL, bool BOM, const Ref<IyEncoding>& Encoding) {
  const Ref<IxMarkupDocument> D = NewDocument(Text);
  D->setNL(NL);
  D->setFiletype(New<CyFiletype>(nullptr, false, idXML, BOM, Encoding));
  return D;
}

// What a save of the document writes: the mark, then each line encoded
// with the newline after all but the last.
std::string SavedBytes(const Ref<IxMarkupDocument>& D, bool BOM, const Ref<IyEncoding>& Encoding) {
  std::string R = BOM ? std::string(Encoding->getBOMBytes()) : std::string();
  const Ref<IyTextListIterator> It = New<CyTextListIterator>(Encoding->CreateEncoder(), D->getNL(), D->getTextList());
  for (It->First(); !It->getIsDone(); It->Next())
    R.append(reinterpret_cast<const char*>(It->getLineText()), static_cast<size_t>(It->getLineTextCount()));
  return R;
}

// All bytes of a stream, and the sizes of its Reads. No Read may write past
// the room it was given.
std::string ReadAll(const Ref<IyRewindableInputStream>& S, std::vector<Int64>* Sizes = nullptr, Int64 Chunk = 1 << 20) {
  constexpr size_t Guard = 64;
  std::string R, Buffer(static_cast<size_t>(Chunk) + Guard, '\x5A');
  for (Int64 N; (N = S->Read(Buffer.data(), Chunk)) > 0;) {
    R.append(Buffer.data(), static_cast<size_t>(N));
    if (Sizes) Sizes->push_back(N);
    EXPECT_EQ(Buffer.substr(static_cast<size_t>(Chunk)), std::string(Guard, '\x5A')) << "written past the room";
  }
  return R;
}

// All units of a worker stream taken Most at a time.
String ReadAllUnits(const Ref<CyEditorRewindableInputStream__THREAD_SAFE__>& S, Int64 Most) {
  String R;
  for (std::u16string_view U; !(U = S->NextUnits(Most)).empty();) {
    EXPECT_LE(Int64(U.size()), Most);
    R.append(U);
  }
  return R;
}

TEST(EditorStreams, GiveTheBytesASaveWrites) {
  struct TyCase {
    const char* Name;
    String Text, NL;
    bool BOM;
    Ref<IyEncoding> Encoding;
  };
  const TyCase Cases[] = {
      {"UTF-8 with a mark, CR LF", u"<a>\n  <b>\u00e9\u4e2d</b>\n</a>", u"\r\n", true, UTF8Encoding()},
      {"UTF-8 without a mark, LF", u"<a>\n\n</a>", u"\n", false, UTF8Encoding()},
      // Runs of sixteen ASCII units and more, broken by characters of two,
      // three and four bytes before, at and after such a run's end.
      {"UTF-8, long lines mixing ASCII and others",
       u"<line attribute=\"0123456789abcdef\">0123456789abcde\u00e9</line>\n"
       u"0123456789abcdef\u4e2d0123456789abcdef0123456789abcdef\U0001F600x\n"
       u"0123456789abcdef0123456789abcdef\n\u00e90123456789abcdef0123456789",
       u"\r\n", false, UTF8Encoding()},
      // Where the wide step stops, sixteen units go one by one: a pair
      // whose first unit ends those sixteen stays whole.
      {"UTF-8, a pair across the units taken one by one", u"\u00e90123456789abcd\U0001F600x\n\u4e2d", u"\n", false,
       UTF8Encoding()},
      // The worker encodes a block in pieces of 32,768 units: a pair whose
      // first unit ends a piece stays whole.
      {"UTF-8, a pair across the encoder's pieces", String(32767, u'a') + u"\U0001F600b\n" + String(40000, u'c'), u"\n",
       false, UTF8Encoding()},
      {"UTF-16LE with a mark, CR", u"<a>\nx\U0001F600\n</a>", u"\r", true, UTF16LEEncoding()},
      {"one empty line with a mark", u"", u"\r\n", true, UTF8Encoding()},
      {"one empty line without a mark", u"", u"\r\n", false, UTF8Encoding()},
  };
  for (const TyCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const Ref<IxMarkupDocument> D = Document(C.Text, C.NL, C.BOM, C.Encoding);
    const std::string Expected = SavedBytes(D, C.BOM, C.Encoding);
    const Ref<IyRewindableInputStream> Main = New<CyEditorRewindableInputStream__MAIN_THREAD__>(D);
    EXPECT_EQ(ReadAll(Main), Expected);
    Main->Rewind();
    EXPECT_EQ(ReadAll(Main), Expected);
    std::vector<Int64> Sizes;
    const Ref<IyRewindableInputStream> Safe = New<CyEditorRewindableInputStream__THREAD_SAFE__>(D);
    EXPECT_EQ(ReadAll(Safe, &Sizes), Expected);
    if (C.BOM) {
      ASSERT_FALSE(Sizes.empty());
      EXPECT_EQ(Sizes[0], static_cast<Int64>(C.Encoding->getBOMBytes().size())) << "the mark in a Read of its own";
    }
    Safe->Rewind();
    EXPECT_EQ(ReadAll(Safe, nullptr, 3), Expected) << "small Reads";
    // A UTF-8 stream's units, whose encoding is those bytes after the mark.
    const Ref<CyEditorRewindableInputStream__THREAD_SAFE__> Units =
        New<CyEditorRewindableInputStream__THREAD_SAFE__>(D);
    EXPECT_EQ(Units->getReadsUnits(), C.Encoding->getCodePage() == CodePageUTF8);
    if (Units->getReadsUnits())
      for (const Int64 Most : {Int64(1) << 20, Int64(3)}) {
        Units->Rewind();
        EXPECT_EQ(CharToUTF8(ReadAllUnits(Units, Most)), Expected.substr(C.BOM ? 3 : 0)) << Most;
      }
    // Room for the bytes exactly or for one less: less than the most the
    // units could take.
    for (const Int64 Less : {0, 1}) {
      Safe->Rewind();
      EXPECT_EQ(ReadAll(Safe, nullptr, std::max<Int64>(1, Int64(Expected.size()) - Less)), Expected) << Less;
    }
  }
}

TEST(EditorStreams, ALoneSurrogateIsEncodedAsTheMainThreadEncodesIt) {
  // The worker's own UTF-8 pass leaves such a block to the file type's
  // checking encoder: both streams give the same bytes or the same error.
  String Text;
  for (int L = 0; L < 20; ++L) Text += u"<l>0123456789abcdefghij</l>\n";
  Text += u"<bad>";
  Text += Char(0xD800);
  Text += u"0123456789abcdefghij</bad>";
  const Ref<IxMarkupDocument> D = Document(Text, u"\n", false, UTF8Encoding());
  std::string Main, Safe, MainError = "none", SafeError = "none";
  try {
    Main = ReadAll(New<CyEditorRewindableInputStream__MAIN_THREAD__>(D));
  } catch (const std::exception& E) {
    MainError = E.what();
  }
  for (const Int64 Chunk : {Int64(1) << 20, Int64(7)}) {
    try {
      Safe = ReadAll(New<CyEditorRewindableInputStream__THREAD_SAFE__>(D), nullptr, Chunk);
    } catch (const std::exception& E) {
      SafeError = E.what();
    }
    EXPECT_EQ(SafeError, MainError) << Chunk;
    EXPECT_EQ(Safe, Main) << Chunk;
  }
  // The units of that block raise the encoder's error too; a pair, also
  // one that ends a line or straddles the eight units the scan takes at a
  // time, does not.
  std::string UnitsError = "none";
  try {
    ReadAllUnits(New<CyEditorRewindableInputStream__THREAD_SAFE__>(D), 1 << 20);
  } catch (const std::exception& E) {
    UnitsError = E.what();
  }
  EXPECT_EQ(UnitsError, MainError);
  EXPECT_NE(MainError, "none");
  for (const String& Good : {String(u"0123456\U0001F600x\n\U0001F600"), String(u"\U0001F600"),
                             String(u"01234567\U0001F600"), String(u"abc\U0001F600\U0001F600\U0001F600def")}) {
    const Ref<IxMarkupDocument> G = Document(Good, u"\n", false, UTF8Encoding());
    EXPECT_EQ(ReadAllUnits(New<CyEditorRewindableInputStream__THREAD_SAFE__>(G), 1 << 20), Good);
  }
}

TEST(EditorStreams, BlocksOfTenThousandLines) {
  for (const Integer Lines : {CyEditorRewindableInputStream__THREAD_SAFE__::BlockLines,
                              CyEditorRewindableInputStream__THREAD_SAFE__::BlockLines + 1}) {
    String Text;
    for (Integer L = 1; L <= Lines; ++L) Text += (L > 1 ? u"\n" : u"") + String(u"<l/>");
    const Ref<IxMarkupDocument> D = Document(Text, u"\r\n", false, UTF8Encoding());
    std::vector<Int64> Sizes;
    EXPECT_EQ(ReadAll(New<CyEditorRewindableInputStream__THREAD_SAFE__>(D), &Sizes),
              SavedBytes(D, false, UTF8Encoding()));
    ASSERT_EQ(Sizes.size(), static_cast<size_t>(Lines == 10000 ? 1 : 2)) << Lines;
    EXPECT_EQ(Sizes[0], 10000 * 6 - (Lines == 10000 ? 2 : 0))
        << "the first block ends with a newline unless it is the end";
  }
}

TEST(EditorStreams, AChangeStopsTheReaderWithAMessage) {
  const Ref<IxMarkupDocument> D = Document(u"<a>\n</a>", u"\n", true, UTF8Encoding());
  const Ref<IyRewindableInputStream> S = New<CyEditorRewindableInputStream__THREAD_SAFE__>(D);
  char Buffer[64];
  EXPECT_EQ(S->Read(Buffer, 64), 3) << "the mark";
  D->setText(At(D, 1, 2), At(D, 1, 2), u"x");
  EXPECT_EQ(S->Read(Buffer, 0), 0) << "nothing asked: no check";
  try {
    S->Read(Buffer, 64);
    ADD_FAILURE() << "no error after a change";
  } catch (const CyEditorTextChangedException& E) {
    EXPECT_NE(std::string(E.what()).find("text changed"), std::string::npos) << E.what();
  }
  S->Rewind();
  EXPECT_EQ(S->Read(Buffer, 64), 3);
  EXPECT_THROW(S->Read(Buffer, 64), CyEditorTextChangedException) << "a rewind keeps the old change";
  S->Rewind();
  EXPECT_THROW(Query<IyUnitsInputStream>(S)->NextUnits(64), CyEditorTextChangedException) << "the units too";
  // The main-thread stream owns its bytes.
  const Ref<IyRewindableInputStream> M = New<CyEditorRewindableInputStream__MAIN_THREAD__>(D);
  D->setText(At(D, 1, 1), At(D, 1, 1), u"y");
  EXPECT_EQ(ReadAll(M), "\xEF\xBB\xBF<xa>\n</a>");
}

// A run bound to the document's lock is stopped by the edit itself, before
// the change is made; a run bound to another document's goes on, and so
// does one whose document refuses the edit (read-only: no edit would start
// a new run).
TEST(EditorStreams, AnEditStopsTheRunsBoundToItsDocument) {
  const Ref<IxMarkupDocument> D = Document(u"<a/>", u"\n", false, UTF8Encoding());
  const Ref<IxMarkupDocument> Other = Document(u"<b/>", u"\n", false, UTF8Encoding());
  TyXYZ30ThreadID Worker = 0, Bystander = 0;
  Int64 Run = -1, Unrelated = -1;
  std::thread([&] {
    Worker = CyXYZ30::Add();
    Run = CyXYZ30::Start();
    CyXYZ30::Bind(D->getLock().get());
  }).join();
  std::thread([&] {
    Bystander = CyXYZ30::Add();
    Unrelated = CyXYZ30::Start();
    CyXYZ30::Bind(Other->getLock().get());
  }).join();
  EXPECT_TRUE(CyXYZ30::Display(Run, Worker));
  D->setIsReadOnly(true);
  D->setText(At(D, 1, 1), At(D, 1, 1), u"x");
  EXPECT_TRUE(CyXYZ30::Display(Run, Worker));
  D->setIsReadOnly(false);
  D->setText(At(D, 1, 1), At(D, 1, 1), u"x");
  EXPECT_FALSE(CyXYZ30::Display(Run, Worker));
  EXPECT_TRUE(CyXYZ30::Display(Unrelated, Bystander));
  CyXYZ30::Remove(Worker);
  CyXYZ30::Remove(Bystander);
}

TEST(EditorStreams, AWorkerThatCannotReadAtOnceIsToldItSkipped) {
  const Ref<IxMarkupDocument> D = Document(u"<a/>", u"\n", false, UTF8Encoding());
  Ref<IyRewindableInputStream> S = TryCreateEditorInputStream(D);
  ASSERT_TRUE(S);
  EXPECT_EQ(ReadAll(S), "<a/>");
  D->EnterWriteLock();
  std::thread([&] { S = TryCreateEditorInputStream(D); }).join();
  D->LeaveWriteLock();
  EXPECT_FALSE(S) << "skipped, not an empty text";
}

TEST(EditorStreams, AWorkerReadsWhileTheMainThreadEdits) {
  String Text;
  for (Integer L = 1; L <= 50000; ++L) Text += u"<line>some text</line>\n";
  const Ref<IxMarkupDocument> D = Document(Text + u"<end/>", u"\n", false, UTF8Encoding());
  const std::string Before = SavedBytes(D, false, UTF8Encoding());
  std::string Got;
  std::atomic<int> Outcome{0};  // 1 whole old text, 2 stopped with the change
  std::atomic<bool> FirstBlock{false};
  std::thread Worker([&] {
    const Ref<IyRewindableInputStream> S = New<CyEditorRewindableInputStream__THREAD_SAFE__>(D);
    std::string Buffer(4096, '\0');
    try {
      for (Int64 N; (N = S->Read(Buffer.data(), 4096)) > 0;) {
        Got.append(Buffer.data(), static_cast<size_t>(N));
        FirstBlock = true;
      }
      Outcome = 1;
    } catch (const CyEditorTextChangedException&) {
      Outcome = 2;
    }
  });
  while (!FirstBlock && Outcome == 0) std::this_thread::yield();
  D->setText(At(D, 1, 1), At(D, 1, 1), u"<!-- edited -->");
  Worker.join();
  ASSERT_NE(Outcome, 0);
  // Every byte delivered belongs to the text before the edit.
  EXPECT_EQ(Before.compare(0, Got.size(), Got), 0);
  if (Outcome == 1) {
    EXPECT_EQ(Got, Before);
  }
}

}  // namespace
