// Snapshots of files and editor texts: their streams, IDs, failures and
// framework places, and the editor snapshots that stay as they were taken
// while the document is edited on another thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <thread>

#include "IO/Folders_y.h"
#include "Markup/EditorRewindableInputStream_y.h"
#include "Markup/MarkupDocument_xT.h"
#include "Support/TempFolder.h"
#include "System/Utf_y.h"
#include "System/XYZ30_y.h"
#include "XMLProcessor/FileInMemory_y.h"
#include "XMLProcessor/OpenDocumentTexts_y.h"

namespace {

String SnapshotsU(const std::string& S) { return UTF8ToCharStrict(S); }

std::string SnapshotsReadAll(const Ref<IyInputStream>& S) {
  std::string R;
  char B[7];
  for (Int64 N; (N = S->Read(B, sizeof B)) > 0;) R.append(B, size_t(N));
  return R;
}

class SnapshotsTest : public ::testing::Test {
 protected:
  Ref<IyURL> Put(const std::string& Name, const std::string& Text) {
    std::ofstream(Dir / Name, std::ios::binary) << Text;
    return URLOf(Name);
  }
  Ref<IyURL> URLOf(const std::string& Name) { return New<CyURL>(SnapshotsU("file://" + (Dir / Name).string())); }
  TyTempFolder Dir;
};

TEST_F(SnapshotsTest, StreamsReadTheCopyIndependently) {
  Ref<IyFileInMemory> F;
  const Ref<IyURL> URL = Put("a.xml", "<a>0123</a>");
  LoadFileInMemoryFromFileSystems(URL, F);
  auto* C = dynamic_cast<CyFileInMemory*>(F.get());
  ASSERT_TRUE(C);
  EXPECT_EQ(C->getCount(), 11);
  EXPECT_TRUE(C->getFiletype()->getIsStatic());
  EXPECT_EQ(C->getFiletype()->getURL()->getToStr(), URL->getToStr());
  // The file changes; the snapshot does not.
  Put("a.xml", "<b/>");

  const Ref<IyRewindableInputStream> S1 = F->CreateRewindableInputStream();
  const Ref<IyRewindableInputStream> S2 = F->CreateRewindableInputStream();
  char B[32];
  // Less than remains, more than remains, after the end, a count below 1.
  EXPECT_EQ(S1->Read(B, 4), 4);
  EXPECT_EQ(std::string(B, 4), "<a>0");
  // The rest in place, from the position, which taking it does not move.
  EXPECT_EQ(QueryOrRaise<IyInMemoryInputStream>(S1)->RestInMemory(), "123</a>");
  EXPECT_EQ(S1->Read(B, 0), 0);
  EXPECT_EQ(S1->Read(B, -5), 0);
  EXPECT_EQ(S1->Read(B, 100), 7);
  EXPECT_EQ(std::string(B, 7), "123</a>");
  EXPECT_EQ(S1->Read(B, 100), 0);
  EXPECT_EQ(SnapshotsReadAll(S2), "<a>0123</a>");
  S1->Rewind();
  EXPECT_EQ(SnapshotsReadAll(S1), "<a>0123</a>");
  EXPECT_EQ(SnapshotsReadAll(F->CreateXMLInputData()->OpenRewindableInputStream()), "<a>0123</a>");

  // An empty file: every stream ends at once.
  LoadFileInMemoryFromFileSystems(Put("e.xml", ""), F);
  EXPECT_EQ(dynamic_cast<CyFileInMemory*>(F.get())->getCount(), 0);
  EXPECT_EQ(F->CreateRewindableInputStream()->Read(B, 10), 0);
  EXPECT_TRUE(QueryOrRaise<IyInMemoryInputStream>(F->CreateRewindableInputStream())->RestInMemory().empty());
}

// Hands out Total bytes (byte I is I % 251) in reads of at most 7,001
// bytes, then raises when Fail, else ends.
class TySnapshotsChunkedStream : public CyObject, public virtual IyInputStream {
 public:
  TySnapshotsChunkedStream(Int64 Total, bool Fail, Int64 Seed = 0) : _Total(Total), _Fail(Fail), _Seed(Seed) {}
  Int64 Read(void* P, Int64 Count) override {
    const Int64 N = std::min<Int64>({Count, 7001, _Total - _Done});
    if (N <= 0 && _Fail) throw CyXYZ30StoppedException();
    for (Int64 I = 0; I < N; ++I) static_cast<uint8_t*>(P)[I] = uint8_t((_Seed + _Done + I) % 251);
    _Done += std::max<Int64>(N, 0);
    return std::max<Int64>(N, 0);
  }

 private:
  Int64 _Total, _Done = 0;
  bool _Fail;
  Int64 _Seed;
};

// The block grows past several doublings without losing or moving a byte,
// also where it moves from the heap into a mapping of its own (2 MB) and
// where the mapping grows; one block filled again starts afresh (a mapped
// one back to a heap one); a read that raises midway passes the exception
// on (the part read is freed with the block).
TEST(SnapshotBytes, FillKeepsEveryByteAcrossGrowthAndPassesAFailureOn) {
  TySnapshotBytes B;
  for (const Int64 Total : {Int64(0), Int64(1), Int64(65536), Int64(300001), Int64(2) << 20, (Int64(2) << 20) + 1,
                            Int64(9) << 20, Int64(5)}) {
    B.Fill(New<TySnapshotsChunkedStream>(Total, false));
    ASSERT_EQ(B.Count(), Total);
    EXPECT_GE(B.Size(), Total);
    Int64 Wrong = 0;
    for (Int64 I = 0; I < Total; ++I) Wrong += B.P()[I] != uint8_t(I % 251);
    EXPECT_EQ(Wrong, 0) << Total;
  }
  TySnapshotBytes Failed;
  EXPECT_THROW(Failed.Fill(New<TySnapshotsChunkedStream>(2 << 20, true)), CyXYZ30StoppedException);
  EXPECT_EQ(Failed.Count(), 2 << 20);
}

// A mapped block that goes is kept as the spare, and the next fill that
// needs a mapping takes it: each fill has exactly its own bytes (the
// spare's old ones never show), whether it is shorter than the spare (the
// part past what doubling gives is trimmed), as long, or longer (the spare
// grows). A heap-sized fill leaves the spare alone; of two blocks freed the
// larger stays.
TEST(SnapshotBytes, AFreedMappingIsReusedByTheNextFillWithItsOwnBytes) {
  ReleaseSpareSnapshotBlock();
  const Int64 MB = Int64(1) << 20;
  struct TyCase {
    Int64 Total;
    bool FromSpare;  // the block taken is the spare before it
    Int64 Size;      // the block's size after the fill
  };
  // Each fill follows the previous one's block freed, 16 MB after the first.
  const TyCase Cases[] = {{9 * MB, false, 16 * MB}, {3 * MB, true, 4 * MB},   {3 * MB + 1, true, 4 * MB},
                          {4 * MB, true, 8 * MB},   {20 * MB, true, 32 * MB}, {9 * MB, true, 16 * MB}};
  Int64 Seed = 0;
  for (const TyCase& C : Cases) {
    const Int64 Spare = SpareSnapshotBlockSize();
    TySnapshotBytes B;
    B.Fill(New<TySnapshotsChunkedStream>(C.Total, false, ++Seed));
    ASSERT_EQ(B.Count(), C.Total);
    EXPECT_EQ(B.Size(), C.Size) << C.Total;
    EXPECT_EQ(SpareSnapshotBlockSize(), C.FromSpare ? 0 : Spare) << C.Total;
    Int64 Wrong = 0;
    for (Int64 I = 0; I < C.Total; ++I) Wrong += B.P()[I] != uint8_t((Seed + I) % 251);
    EXPECT_EQ(Wrong, 0) << C.Total;
  }
  EXPECT_EQ(SpareSnapshotBlockSize(), 16 * MB);
  {
    TySnapshotBytes Small, Large;
    Small.Fill(New<TySnapshotsChunkedStream>(MB / 2, false));
    EXPECT_EQ(SpareSnapshotBlockSize(), 16 * MB);
    Large.Fill(New<TySnapshotsChunkedStream>(40 * MB, false));
    Small.Fill(New<TySnapshotsChunkedStream>(3 * MB, false));
  }
  EXPECT_EQ(SpareSnapshotBlockSize(), 64 * MB);
  ReleaseSpareSnapshotBlock();
  EXPECT_EQ(SpareSnapshotBlockSize(), 0);
}

TEST_F(SnapshotsTest, IDsGrowAcrossThreads) {
  const Ref<IyURL> URL = Put("a.xml", "<a/>");
  Ref<IyFileInMemory> A, B;
  std::thread([&] { LoadFileInMemoryFromFileSystems(URL, A); }).join();
  LoadFileInMemoryFromFileSystems(URL, B);
  EXPECT_GT(A->getGlobalUniqueID(), 0);
  EXPECT_GT(B->getGlobalUniqueID(), A->getGlobalUniqueID());
  // A not-found snapshot takes an ID too.
  Ref<IyFileInMemory> N;
  LoadFileInMemoryFromFileSystems(URLOf("missing.xml"), N);
  EXPECT_GT(N->getGlobalUniqueID(), B->getGlobalUniqueID());
}

TEST_F(SnapshotsTest, StreamClassFollowsTheThreadAndAStoppedRunEndsReads) {
  Ref<IyFileInMemory> F;
  LoadFileInMemoryFromFileSystems(Put("a.xml", "<a/>"), F);
  EXPECT_TRUE(
      dynamic_cast<CyFileInMemoryRewindableInputStream__MAIN_THREAD__*>(F->CreateRewindableInputStream().get()));
  // Each class refuses to be made on the other kind of thread.
  auto* C = dynamic_cast<CyFileInMemory*>(F.get());
  TySnapshotBytes Bytes;
  EXPECT_THROW(New<CyFileInMemoryRewindableInputStream__THREAD_SAFE__>(F, nullptr, Bytes), EAssertionFailed);

  std::string Read, Stopped;
  bool Worker = false, Refused = false;
  std::thread([&] {
    const TyXYZ30ThreadID Me = CyXYZ30::Add();
    CyXYZ30::Start();
    const Ref<IyRewindableInputStream> S = F->CreateRewindableInputStream();
    Worker = dynamic_cast<CyFileInMemoryRewindableInputStream__THREAD_SAFE__*>(S.get()) != nullptr;
    try {
      New<CyFileInMemoryRewindableInputStream__MAIN_THREAD__>(F, nullptr, Bytes);
    } catch (const EAssertionFailed&) {
      Refused = true;
    }
    char B[2];
    S->Read(B, 2);
    Read.assign(B, 2);
    CyXYZ30::Stop(Me);
    try {
      S->Read(B, 2);
    } catch (const CyXYZ30StoppedException& E) {
      Stopped = CharToUTF8Lenient(E.Message());
    }
    // Nor are the bytes handed over in place.
    EXPECT_THROW(QueryOrRaise<IyInMemoryInputStream>(S)->RestInMemory(), CyXYZ30StoppedException);
    CyXYZ30::Remove(Me);
  }).join();
  EXPECT_TRUE(Worker);
  EXPECT_TRUE(Refused);
  EXPECT_EQ(Read, "<a");
  EXPECT_EQ(Stopped, "The operation was cancelled.");
  // Other readers go on.
  EXPECT_EQ(SnapshotsReadAll(C->CreateRewindableInputStream()), "<a/>");
}

TEST_F(SnapshotsTest, AnUnreadableURLRaisesItsFirstFailureEveryTime) {
  Ref<IyFileInMemory> F;
  LoadFileInMemoryFromFileSystems(URLOf("missing.xml"), F);
  ASSERT_TRUE(dynamic_cast<CyFileInMemoryFileNotFound*>(F.get()));
  String First, Second;
  try {
    F->CreateXMLInputData();
  } catch (const QuillFileNotFoundException& E) {
    First = E.Message();
  }
  try {
    F->CreateRewindableInputStream();
  } catch (const QuillFileNotFoundException& E) {
    Second = E.Message();
  }
  EXPECT_FALSE(First.empty());
  EXPECT_EQ(First, Second);
  EXPECT_NE(CharToUTF8Lenient(First).find("missing.xml"), std::string::npos) << CharToUTF8Lenient(First);
  EXPECT_THROW(F->CreateXOMInputTree(), QuillFileNotFoundException);
}

TEST_F(SnapshotsTest, FrameworkCopiesLieUnderTheHostAndKeepTheirURL) {
  EXPECT_EQ(FrameworkURLOf(New<CyURL>(u"http://h:8080/a/b.xsd"))->getToStr(),
            AppFrameworksURL(false) + u"h%3A8080/a/b.xsd");
  EXPECT_EQ(FrameworkURLOf(New<CyURL>(u"https://www.example.org/s/x.dtd"))->getToStr(),
            AppFrameworksURL(false) + u"www.example.org/s/x.dtd");

  // A copy for a host of this test's own.
  const std::string Host = "tavrix-snapshots-" + Dir.Path().filename().string() + ".invalid";
  const std::filesystem::path Copy = CharToUTF8Lenient(AppFrameworksPath(false)) + Host + "/s/x.xsd";
  std::filesystem::create_directories(Copy.parent_path());
  std::ofstream(Copy) << "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'/>";
  const Ref<IyURL> URL = New<CyURL>(SnapshotsU("http://" + Host + "/s/x.xsd"));
  Ref<IyFileInMemory> F;
  const bool Found = LoadFileInMemoryFromFrameworks(URL, F);
  const bool Missing = LoadFileInMemoryFromFrameworks(New<CyURL>(SnapshotsU("http://" + Host + "/s/y.xsd")), F);
  std::filesystem::remove_all(Copy.parent_path().parent_path());
  ASSERT_TRUE(Found);
  EXPECT_FALSE(Missing);
}

// An editor's text, edited on the main thread while workers read snapshots
// of it: every text a worker reads is one whole version (all its lines
// alike; a read that sees the version change is abandoned), and a snapshot
// taken before the edits reads the same bytes after.
TEST_F(SnapshotsTest, EditorSnapshotsStayConstantWhileTheDocumentIsEdited) {
  const Ref<IxMarkupDocument> D = New<TxMarkupDocument>();
  const Ref<IyURL> URL = URLOf("edited.xml");
  std::string Text;
  for (int I = 0; I < 200; ++I) Text += "<l>0000000000</l>\n";
  ASSERT_TRUE(D->LoadText__PARALLEL__(URL, true, SnapshotsU(Text)));
  TyOpenDocumentTexts Files;
  Files.Add(D);

  const Ref<CyEditorInMemory> Before = Files.Snapshot(D);
  EXPECT_FALSE(Before->getFiletype()->getIsStatic());
  const std::string BeforeText = SnapshotsReadAll(Before->CreateXMLInputData()->OpenRewindableInputStream());

  std::atomic<bool> Done{false};
  std::atomic<int> Reads{0}, Torn{0};
  std::vector<std::thread> Workers;
  for (int W = 0; W < 3; ++W)
    Workers.emplace_back([&] {
      while (!Done.load()) {
        Ref<IyXMLInputData> Data;
        try {
          if (!Files.OpenXMLInputData(URL, Data)) continue;
        } catch (const CyEditorBusyException&) {
          continue;
        } catch (const CyEditorTextChangedException&) {
          continue;  // the version being read was left: no snapshot
        }
        const std::string T = SnapshotsReadAll(Data->OpenRewindableInputStream());
        const std::string First = T.substr(0, T.find('\n'));
        size_t P = 0;
        for (size_t N; (N = T.find('\n', P)) != std::string::npos; P = N + 1)
          if (T.compare(P, N - P, First) != 0) ++Torn;
        ++Reads;
      }
    });
  // Each version replaces the whole text in one edit.
  for (int V = 1; V <= 60; ++V) {
    std::string Next;
    for (int I = 0; I < 200; ++I) Next += "<l>" + std::string(10, char('0' + V % 10)) + "</l>\n";
    D->setText(D->getBeginOfDocument(), D->getEndOfDocument(), SnapshotsU(Next));
  }
  while (Reads.load() < 20) std::this_thread::yield();
  Done = true;
  for (std::thread& T : Workers) T.join();
  EXPECT_EQ(Torn.load(), 0);
  EXPECT_EQ(SnapshotsReadAll(Before->CreateXMLInputData()->OpenRewindableInputStream()), BeforeText);
  // The current text is served once the document is quiet.
  Ref<IyXMLInputData> Now;
  ASSERT_TRUE(Files.OpenXMLInputData(URL, Now));
  EXPECT_EQ(SnapshotsReadAll(Now->OpenRewindableInputStream()).substr(0, 17), "<l>0000000000</l>");
}

// A snapshot of an edited document drops the one of the older text before
// it is made, so the new one fills that one's block (the spare) when no
// reader holds it, and has the new text; closing the document releases the
// spare.
TEST_F(SnapshotsTest, ASnapshotAfterAnEditFillsTheOlderSnapshotsBlock) {
  ReleaseSpareSnapshotBlock();
  const Ref<IxMarkupDocument> D = New<TxMarkupDocument>();
  const Ref<IyURL> URL = URLOf("large.xml");
  std::string Text;
  for (int I = 0; I < 100000; ++I) Text += "<l>00000000000000000000</l>\n";
  ASSERT_TRUE(D->LoadText__PARALLEL__(URL, true, SnapshotsU(Text)));
  TyOpenDocumentTexts Files;
  Files.Add(D);
  Int64 Count = Files.Snapshot(D)->getCount();
  EXPECT_EQ(Count, Int64(Text.size()));
  EXPECT_EQ(SpareSnapshotBlockSize(), 0);  // the entry keeps it
  D->setText(D->getBeginOfDocument(), D->getBeginOfDocument(), u"<!--x-->");
  Ref<CyEditorInMemory> After = Files.Snapshot(D);
  EXPECT_EQ(SpareSnapshotBlockSize(), 0);  // taken by the new snapshot
  EXPECT_EQ(SnapshotsReadAll(After->CreateXMLInputData()->OpenRewindableInputStream()), "<!--x-->" + Text);
  // A reader holding the older snapshot keeps its bytes, and the new one is
  // made in fresh memory.
  D->setText(D->getBeginOfDocument(), D->getBeginOfDocument(), u"<!--y-->");
  const Ref<CyEditorInMemory> Third = Files.Snapshot(D);
  EXPECT_EQ(SnapshotsReadAll(After->CreateXMLInputData()->OpenRewindableInputStream()), "<!--x-->" + Text);
  EXPECT_EQ(SnapshotsReadAll(Third->CreateXMLInputData()->OpenRewindableInputStream()), "<!--y--><!--x-->" + Text);
  After = nullptr;
  EXPECT_EQ(SpareSnapshotBlockSize(), Int64(4) << 20);
  Files.Remove(D);
  EXPECT_EQ(SpareSnapshotBlockSize(), 0);
}

// A run that is over gives up the kept snapshot when nothing else holds it
// (its parsed tree with it; the block of a document of some megabytes stays
// as the spare): the next read makes a new one. A reader's stream keeps it, and the next read shares it;
// another document's snapshot stays.
TEST_F(SnapshotsTest, AnIdleSnapshotGoesWhenItsRunIsOverAndAReadOneStays) {
  ReleaseSpareSnapshotBlock();
  std::string Text = "<r>";
  for (int I = 0; I < 100000; ++I) Text += "<l>00000000000000000000</l>\n";
  Text += "</r>";
  const Ref<IxMarkupDocument> D = New<TxMarkupDocument>();
  const Ref<IxMarkupDocument> Other = New<TxMarkupDocument>();
  const Ref<IyURL> URL = URLOf("idle.xml");
  const Ref<IyURL> OtherURL = URLOf("other.xml");
  ASSERT_TRUE(D->LoadText__PARALLEL__(URL, true, SnapshotsU(Text)));
  ASSERT_TRUE(Other->LoadText__PARALLEL__(OtherURL, true, u"<o/>"));
  TyOpenDocumentTexts Files;
  Files.Add(D);
  Files.Add(Other);
  // A snapshot's tree is made once and kept with it: the tree tells the
  // snapshot that serves.
  const auto TreeOf = [&](const Ref<IyURL>& U) {
    Ref<IyXOMInputTree> Tree;
    EXPECT_TRUE(Files.OpenXOMInputTree(U, Tree));
    return Tree;
  };
  const Ref<IyXOMInputTree> First = TreeOf(URL);
  const Ref<IyXOMInputTree> OtherFirst = TreeOf(OtherURL);
  ASSERT_TRUE(First);
  EXPECT_EQ(TreeOf(URL), First);
  Files.ReleaseIdleSnapshot(URLOf("not-open.xml"));
  EXPECT_EQ(TreeOf(URL), First);
  Files.ReleaseIdleSnapshot(URL);
  EXPECT_GE(SpareSnapshotBlockSize(), Int64(Text.size()));
  const Ref<IyXOMInputTree> Second = TreeOf(URL);
  EXPECT_NE(Second, First);
  EXPECT_EQ(TreeOf(OtherURL), OtherFirst);
  // A stream over the snapshot holds it through the release.
  Ref<IyXMLInputData> Reading;
  ASSERT_TRUE(Files.OpenXMLInputData(URL, Reading));
  const Ref<IyRewindableInputStream> Stream = Reading->OpenRewindableInputStream();
  Files.ReleaseIdleSnapshot(URL);
  EXPECT_EQ(TreeOf(URL), Second);
  EXPECT_EQ(SnapshotsReadAll(Stream), Text);
  Files.Remove(D);
  Files.Remove(Other);
}

// A worker never waits for an editor the main thread is changing: it is
// told so, and reads the text once the change is over.
TEST_F(SnapshotsTest, AWorkerIsRefusedWhileTheEditorIsBeingChanged) {
  const Ref<IxMarkupDocument> D = New<TxMarkupDocument>();
  const Ref<IyURL> URL = URLOf("busy.xml");
  ASSERT_TRUE(D->LoadText__PARALLEL__(URL, true, u"<a/>"));
  TyOpenDocumentTexts Files;
  Files.Add(D);
  std::string During, After;
  D->EnterWriteLock();
  std::thread([&] {
    Ref<IyXMLInputData> Data;
    try {
      Files.OpenXMLInputData(URL, Data);
      During = "read";
    } catch (const CyEditorBusyException& E) {
      During = CharToUTF8Lenient(E.Message());
    }
  }).join();
  D->LeaveWriteLock();
  std::thread([&] {
    Ref<IyXMLInputData> Data;
    if (Files.OpenXMLInputData(URL, Data)) After = SnapshotsReadAll(Data->OpenRewindableInputStream());
  }).join();
  EXPECT_NE(During.find("is being changed"), std::string::npos) << During;
  EXPECT_EQ(After, "<a/>");
}

// A worker reads an editor's text block by block, asking its run before
// each block: a stopped run gets no snapshot, a running one the same bytes
// as the main thread's copy of the whole text, with the file's byte-order
// mark and in its encoding.
TEST_F(SnapshotsTest, AWorkersSnapshotIsReadInBlocksThatAskTheRun) {
  const Ref<IxMarkupDocument> D = New<TxMarkupDocument>();
  const Ref<IyURL> URL = URLOf("blocks.xml");
  std::string Text = "<r>\n";
  for (int I = 0; I < 2 * CyEditorRewindableInputStream__THREAD_SAFE__::BlockLines + 5; ++I)
    Text += "<l>caf\xC3\xA9 " + std::to_string(I) + "</l>\n";
  Text += "</r>";
  ASSERT_TRUE(D->LoadText__PARALLEL__(URL, true, SnapshotsU(Text)));
  D->setFiletype(New<CyFiletype>(URL, true, idXML, true, Ref<IyEncoding>(New<CyUTF16LEEncoding>())));
  TyOpenDocumentTexts Files;
  Files.Add(D);
  std::string Stopped, Read;
  std::thread([&] {
    const TyXYZ30ThreadID ID = CyXYZ30::Add();
    CyXYZ30::Start(ID);
    CyXYZ30::Stop(ID);
    try {
      Files.Snapshot(D);
      Stopped = "read";
    } catch (const CyXYZ30StoppedException&) {
      Stopped = "stopped";
    }
    CyXYZ30::Start(ID);
    Read = SnapshotsReadAll(Files.Snapshot(D)->CreateRewindableInputStream());
    CyXYZ30::Remove(ID);
  }).join();
  EXPECT_EQ(Stopped, "stopped");
  // Another set of open documents keeps no snapshot yet: the main thread
  // copies the text itself.
  TyOpenDocumentTexts MainFiles;
  MainFiles.Add(D);
  const std::string Main = SnapshotsReadAll(MainFiles.Snapshot(D)->CreateRewindableInputStream());
  EXPECT_TRUE(Read == Main) << Read.size() << " bytes read, " << Main.size() << " copied";
  const std::string Last = "<l>caf\xE9 20004</l>";
  std::string Wide = "\xFF\xFE";
  for (char C : Last) Wide += std::string{C, '\0'};
  EXPECT_EQ(Main.substr(0, 2), "\xFF\xFE");
  EXPECT_NE(Main.find(Wide.substr(2)), std::string::npos) << "not in the file's encoding";
}

// A worker's read in blocks copies nothing: it gives the snapshot's bytes,
// and an edit before its next block ends it (a copy would read on); while a
// snapshot of the current text is kept, that one serves and reads on. A
// document that is not open is not answered.
TEST_F(SnapshotsTest, AWorkersReadInBlocksCopiesNothingUnlessASnapshotIsKept) {
  const Ref<IxMarkupDocument> D = New<TxMarkupDocument>();
  const Ref<IyURL> URL = URLOf("blocks.json");
  std::string Text = "[\n";
  for (int I = 0; I < 2 * CyEditorRewindableInputStream__THREAD_SAFE__::BlockLines + 5; ++I)
    Text += "\"caf\xC3\xA9 " + std::to_string(I) + "\",\n";
  Text += "0]";
  ASSERT_TRUE(D->LoadText__PARALLEL__(URL, true, SnapshotsU(Text)));
  TyOpenDocumentTexts Files;
  Files.Add(D);
  TyOpenDocumentTexts MainFiles;
  MainFiles.Add(D);
  const std::string Whole = SnapshotsReadAll(MainFiles.Snapshot(D)->CreateRewindableInputStream());
  // Opens in blocks on a worker and reads the first Count bytes.
  const auto OpenAndRead = [&](Ref<IyRewindableInputStream>& Stream, size_t Count) {
    std::string Head(Count, '\0');
    std::thread([&] {
      Ref<IyXMLInputData> Data;
      EXPECT_FALSE(Files.OpenXMLInputDataInBlocks(URLOf("not-open.json"), Data));
      ASSERT_TRUE(Files.OpenXMLInputDataInBlocks(URL, Data));
      Stream = Data->OpenRewindableInputStream();
      Head.resize(size_t(Stream->Read(Head.data(), Int64(Count))));
    }).join();
    return Head;
  };
  // Reads the rest on a worker: the bytes, or "changed" when the read raised.
  const auto ReadRest = [](const Ref<IyRewindableInputStream>& Stream) {
    std::string Rest;
    std::thread([&] {
      try {
        Rest = SnapshotsReadAll(Stream);
      } catch (const CyEditorBusyException&) {
        Rest = "changed";
      } catch (const CyEditorTextChangedException&) {
        Rest = "changed";
      }
    }).join();
    return Rest;
  };
  Ref<IyRewindableInputStream> Stream;
  const std::string Head = OpenAndRead(Stream, 10);
  EXPECT_TRUE(Head + ReadRest(Stream) == Whole);
  Stream->Rewind();
  EXPECT_EQ(OpenAndRead(Stream, 10), Head);
  D->setText(D->getBeginOfDocument(), D->getBeginOfDocument(), u" ");
  const std::string AfterEdit = ReadRest(Stream);
  EXPECT_TRUE(AfterEdit == "changed") << AfterEdit.size() << " bytes read on after the edit";
  // A worker's snapshot of the edited text is kept: it serves, unchanged by
  // a later edit.
  std::thread([&] { Files.Snapshot(D); }).join();
  const std::string Edited = OpenAndRead(Stream, 10);
  D->setText(D->getBeginOfDocument(), D->getBeginOfDocument(), u" ");
  EXPECT_TRUE(Edited + ReadRest(Stream) == " " + Whole);
}

}  // namespace
