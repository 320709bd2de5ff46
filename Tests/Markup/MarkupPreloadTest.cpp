// A document that opens a file loaded ahead (TextBuffer/TextListPreload_y)
// ends up exactly as if it had loaded the file itself.
#include <atomic>
#include <fstream>
#include <thread>

#include "Markup/MarkupTestSupport.h"
#include "Support/TempFolder.h"
#include "System/Utf_y.h"
#include "Text/Codecs_y.h"
#include "TextBuffer/TextListPreload_y.h"

using V = std::vector<String>;

namespace {

Ref<IyURL> PreloadURL(const std::filesystem::path& P) { return New<CyURL>(UTF8ToCharStrict("file://" + P.string())); }

// A text over the preload's threshold: a mark, CR LF lines, characters of
// two and three bytes and one byte that does not decode.
std::string PreloadText() {
  std::string T = "\xEF\xBB\xBF<root>\r\n";
  for (int I = 0; T.size() < size_t(TextListPreloadMinBytes) + 4096; ++I)
    T += "  <e n=\"" + std::to_string(I) + "\">caf\xC3\xA9 \xE6\x97\xA5</e>\r\n";
  T += "  <bad>\xFF</bad>\r\n</root>";
  return T;
}

// A document with an edit behind it, so that its ID source no longer
// starts at the first ID.
Ref<IxMarkupDocument> PreloadEditedDocument() {
  const Ref<IxMarkupDocument> D = NewDocument(u"<a/>");
  D->setText(At(D, 1, 1), At(D, 1, 1), u"x\r\ny\r\n");
  return D;
}

bool TakePreload(const Ref<IyURL>& URL) {
  const Ref<TxTextList> L = New<TxTextList>();
  bool BOM = false, Fixed = false;
  Ref<IyEncoding> Encoding;
  String MIME, NL;
  return TakeTextListPreload(URL, *L, BOM, Encoding, Fixed, MIME, NL);
}

struct MarkupPreload : ::testing::Test {
  TyTempFolder Dir;
  void TearDown() override { DiscardTextListPreloads(); }
};

TEST_F(MarkupPreload, APreloadedFileLoadsAsTheDocumentsOwnLoad) {
  const auto Path = Dir / "big.xml";
  std::ofstream(Path, std::ios::binary) << PreloadText();
  String Error;
  const Ref<IxMarkupDocument> Own = PreloadEditedDocument();
  ASSERT_TRUE(Own->LoadURL__PARALLEL__(PreloadURL(Path), Error, nullptr)) << CharToUTF8Lenient(Error);

  StartTextListPreloads({PreloadURL(Path)});
  const Ref<IxMarkupDocument> D = PreloadEditedDocument();
  ASSERT_TRUE(D->LoadURL__PARALLEL__(PreloadURL(Path), Error, nullptr)) << CharToUTF8Lenient(Error);
  // The document took it: nothing is left to take.
  EXPECT_FALSE(TakePreload(PreloadURL(Path)));

  const Ref<IxTextListRD> A = Own->getTextList(), B = D->getTextList();
  ASSERT_EQ(A->getCount(), B->getCount());
  for (Integer L = 1; L <= A->getCount(); ++L) {
    ASSERT_EQ(A->getItems(L)->UniqueID, B->getItems(L)->UniqueID) << L;
    ASSERT_EQ(A->getItems(L)->TextUTF16.getAsString(), B->getItems(L)->TextUTF16.getAsString()) << L;
  }
  EXPECT_EQ(u"\r\n", D->getNL());
  EXPECT_TRUE(D->getFiletype()->getBOM());
  EXPECT_EQ(Own->getFiletype()->getEncoding()->getCodePage(), D->getFiletype()->getEncoding()->getCodePage());
  EXPECT_EQ(1, B->getReplacedOnLoad());
  EXPECT_FALSE(D->getIsDirty());
  EXPECT_FALSE(D->CheckReloadFromURLNeeded());
  // Loaded lines count as unchanged; an edit marks its line only.
  D->setText(At(D, 3, 1), At(D, 3, 1), u"z");
  EXPECT_EQ(lcNotChanged, D->getIsLineDirty(2));
  EXPECT_EQ(lcChangedAndNotSavedAndCurrentBlock, D->getIsLineDirty(3));
  EXPECT_EQ(lcNotChanged, D->getIsLineDirty(static_cast<Integer>(B->getCount())));
}

// A file that is not text fails the preload: the document reports the
// failure in the words of its own load.
TEST_F(MarkupPreload, APreloadsFailureIsReportedAsTheDocumentsOwn) {
  const auto Path = Dir / "zero.xml";
  std::string Bytes = PreloadText();
  Bytes[Bytes.size() / 2] = '\0';
  std::ofstream(Path, std::ios::binary) << Bytes;
  String OwnError, Error;
  EXPECT_FALSE(New<TxMarkupDocument>()->LoadURL__PARALLEL__(PreloadURL(Path), OwnError, nullptr));
  ASSERT_FALSE(OwnError.empty());

  StartTextListPreloads({PreloadURL(Path)});
  const Ref<IxMarkupDocument> D = NewDocument(u"<keep/>");
  EXPECT_FALSE(D->LoadURL__PARALLEL__(PreloadURL(Path), Error, nullptr));
  EXPECT_EQ(CharToUTF8Lenient(OwnError), CharToUTF8Lenient(Error));
  EXPECT_EQ(V{u"<keep/>"}, Lines(D));
  EXPECT_FALSE(TakePreload(PreloadURL(Path)));
}

// Written again after the preload began: the document reads the file as it
// is now.
TEST_F(MarkupPreload, AFileChangedSinceThePreloadIsReadAgain) {
  const auto Path = Dir / "big.xml";
  std::ofstream(Path, std::ios::binary) << PreloadText();
  StartTextListPreloads({PreloadURL(Path)});
  std::ofstream(Path, std::ios::binary) << PreloadText() << "\r\n<!-- more -->";
  const Ref<IxMarkupDocument> D = New<TxMarkupDocument>();
  String Error;
  ASSERT_TRUE(D->LoadURL__PARALLEL__(PreloadURL(Path), Error, nullptr)) << CharToUTF8Lenient(Error);
  EXPECT_EQ(u"<!-- more -->", Lines(D).back());
  EXPECT_FALSE(D->CheckReloadFromURLNeeded());
}

// Which loads and files a preload serves.
TEST_F(MarkupPreload, OnlyAPlainLoadOfALargeLocalFileTakesAPreload) {
  const auto Big = Dir / "big.xml", Small = Dir / "small.xml";
  std::ofstream(Big, std::ios::binary) << PreloadText();
  std::ofstream(Small, std::ios::binary) << "<small/>";
  // The same file twice is preloaded once; a small one not at all.
  StartTextListPreloads({PreloadURL(Big), PreloadURL(Small), PreloadURL(Big)});
  EXPECT_FALSE(TakePreload(PreloadURL(Small)));
  // A load with an error handler (a reopened document's) asks its own
  // questions: it loads itself and leaves the preload.
  String Error;
  const Ref<IxMarkupDocument> D = New<TxMarkupDocument>();
  ASSERT_TRUE(D->LoadURL__PARALLEL__(PreloadURL(Big), Error, New<CyUTF8ToCharErrorHandler>(dbDontAsk)));
  EXPECT_TRUE(TakePreload(PreloadURL(Big)));
  EXPECT_FALSE(TakePreload(PreloadURL(Big)));
  // Discarded preloads are gone.
  StartTextListPreloads({PreloadURL(Big)});
  DiscardTextListPreloads();
  EXPECT_FALSE(TakePreload(PreloadURL(Big)));
}

// Work that waits for the loads: with none running it goes on at once; a
// waiter is woken when the running loads end (several files in turn), and
// waiting takes nothing away from the documents.
TEST_F(MarkupPreload, AWaitForThePreloadsEndsWithThem) {
  EXPECT_TRUE(WaitForTextListPreloads(std::chrono::milliseconds(0)));
  std::vector<Ref<IyURL>> URLs;
  for (const char* Name : {"a.xml", "b.xml", "c.xml"}) {
    std::ofstream(Dir / Name, std::ios::binary) << PreloadText();
    URLs.push_back(PreloadURL(Dir / Name));
  }
  StartTextListPreloads(URLs);
  std::atomic<bool> Woken{false};
  std::thread Waiter([&] { Woken = WaitForTextListPreloads(std::chrono::seconds(60)); });
  Waiter.join();
  EXPECT_TRUE(Woken);
  EXPECT_TRUE(WaitForTextListPreloads(std::chrono::milliseconds(0)));
  for (const Ref<IyURL>& URL : URLs) EXPECT_TRUE(TakePreload(URL));
}

}  // namespace
