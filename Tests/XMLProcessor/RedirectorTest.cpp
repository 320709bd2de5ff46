// The redirector: its order of sources, its cache with its bounds, the
// not-found entries, the per-thread listeners and IsUpToDate, and the main
// thread's wait that serves a worker's hand-over.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "IO/Folders_y.h"
#include "Markup/MarkupDocument_xT.h"
#include "Support/TempFolder.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/UserInterfaceHost_y.h"
#include "System/Utf_y.h"
#include "XMLProcessor/Redirector_y.h"
#include "XMLProcessor/TestOpenDocuments.h"

namespace {

// Opens URLs through a redirector as streams, input data or file types, and checks both the text
// that comes back and the ordered log of what the redirector did. The fixture gives each test its
// own folder, redirector and log, and adds the log as a listener before the first open, so that
// the log starts with the first event. The open-documents instance is process-wide, so a test that
// sets one relies on TearDown to clear it. Two tests set one: the first serves an edited document
// from it, the second has a worker call back to the main thread in the middle of an open.
String RedirectorU(const std::string& S) { return UTF8ToCharStrict(S); }
std::string RedirectorU8(StringView S) { return CharToUTF8Lenient(S); }

// Stops at the first read that returns zero or less. Appending by count keeps zero bytes in the
// text; a file of 100,000 bytes takes at least 25 reads of 4,096.
std::string ReadAll(const Ref<IyInputStream>& S) {
  std::string R;
  char B[4096];
  for (Int64 N; (N = S->Read(B, sizeof B)) > 0;) R.append(B, size_t(N));
  return R;
}

// Writes every event as one line.
class TyLog final : public CyObject, public virtual IyRedirectorListener {
 public:
  void OpenFail(const Ref<IyURL>& URL) override { Add("fail", 0, URL); }
  void OpenFromCache(Int64 ID, const Ref<IyURL>& URL) override { Add("cache", ID, URL); }
  void OpenFromEditor(const Ref<IyURL>& URL) override { Add("editor", 0, URL); }
  void OpenFromFileSystem(Int64 ID, const Ref<IyURL>& URL) override { Add("files", ID, URL); }
  void OpenFromFramework(Int64 ID, const Ref<IyURL>& URL) override { Add("framework", ID, URL); }
  void AddToCache(const Ref<IyURL>& URL) override { Add("add", 0, URL); }
  void RemoveFromCache(const Ref<IyURL>& URL) override { Add("remove", 0, URL); }
  std::vector<std::string> Events;
  std::vector<Int64> IDs;

 private:
  void Add(const char* What, Int64 ID, const Ref<IyURL>& URL) {
    const String T = URL->getToStr();
    Events.push_back(std::string(What) + " " + RedirectorU8(T.substr(T.rfind(u'/') + 1)));
    // Events without an ID pass 0 and leave no entry, so IDs is shorter than Events and the two do
    // not share indexes.
    if (ID) IDs.push_back(ID);
  }
};

class RedirectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    R = New<CyRedirector>();
    Log = New<TyLog>();
    R->getListeners()->Add(Log);
  }
  // GoogleTest runs this after a failed ASSERT too, so the next test does not find this one's open
  // documents.
  void TearDown() override { SetOpenDocumentsInstance(nullptr); }
  Ref<IyURL> Put(const std::string& Name, const std::string& Text) {
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // caller can open the file. An existing file is truncated, so calling Put again with the same
    // name is how a test changes a file.
    std::ofstream(Dir / Name, std::ios::binary) << Text;
    return URLOf(Name);
  }
  // Only builds the URL and does not touch the disk, so it also serves for files that are missing.
  Ref<IyURL> URLOf(const std::string& Name) { return New<CyURL>(RedirectorU("file://" + (Dir / Name).string())); }
  std::string Text(const Ref<IyURL>& URL) { return ReadAll(R->OpenAsRewindableInputStream(URL)); }

  TyTempFolder Dir;
  Ref<CyRedirector> R;
  Ref<TyLog> Log;
};

TEST_F(RedirectorTest, AFileIsReadOnceAndServedFromTheCacheUntilItChanges) {
  const Ref<IyURL> A = Put("a.xsd", "<a/>");
  EXPECT_EQ(Text(A), "<a/>");
  EXPECT_EQ(Text(A), "<a/>");
  // The entry is announced before its source: "add" comes ahead of "files". The second open adds
  // nothing and reports only "cache".
  EXPECT_EQ(Log->Events, (std::vector<std::string>{"add a.xsd", "files a.xsd", "cache a.xsd"}));
  // Three events give two IDs, because "add" carries none. The two are equal when the cache served
  // the very snapshot that was read.
  ASSERT_EQ(Log->IDs.size(), 2u);
  EXPECT_EQ(Log->IDs[0], Log->IDs[1]);
  EXPECT_EQ(R->OpenAsFiletype(A)->getURL()->getToStr(), A->getToStr());

  // Changed by another program: read again, as a new snapshot.
  Put("a.xsd", "<changed/>");
  // Only the events are cleared. IDs keeps the first snapshot's ID at its front, to be compared
  // with the new one at its back.
  Log->Events.clear();
  EXPECT_EQ(Text(A), "<changed/>");
  EXPECT_EQ(Log->Events, (std::vector<std::string>{"remove a.xsd", "add a.xsd", "files a.xsd"}));
  EXPECT_NE(Log->IDs.back(), Log->IDs.front());

  // Removed, it is read again.
  R->RemoveFromCache(A);
  EXPECT_EQ(Text(A), "<changed/>");
  // Removing a URL that was never cached is allowed and logs nothing: the last event is still that
  // of the read before it.
  R->RemoveFromCache(URLOf("never-read.xsd"));
  EXPECT_EQ(Log->Events.back(), "files a.xsd");
}

TEST_F(RedirectorTest, AMissingFileFailsAlikeUntilItAppears) {
  const Ref<IyURL> M = URLOf("m.dtd");
  // Both stay empty unless the exception is caught, so the checks below also prove that each open
  // raised.
  String First, Second;
  try {
    R->OpenAsXMLInputData(M);
  } catch (const QuillFileNotFoundException& E) {
    First = E.Message();
  }
  try {
    R->OpenAsRewindableInputSource(M);
  } catch (const QuillFileNotFoundException& E) {
    Second = E.Message();
  }
  EXPECT_FALSE(First.empty());
  EXPECT_EQ(First, Second);
  // The failure itself is cached: one "add" for two failed opens, and IsCached is true for a file
  // that does not exist.
  EXPECT_EQ(Log->Events, (std::vector<std::string>{"add m.dtd", "fail m.dtd", "fail m.dtd"}));
  EXPECT_TRUE(R->IsCached(M));
  // The file is made: the not-found entry goes and the file is read.
  Put("m.dtd", "<!ELEMENT m EMPTY>");
  EXPECT_EQ(Text(M), "<!ELEMENT m EMPTY>");
  EXPECT_EQ(Log->Events.back(), "files m.dtd");
}

TEST_F(RedirectorTest, AnOpenEditorIsServedEveryTimeAndNeverCached) {
  const Ref<IyURL> A = Put("a.xsd", "<disk/>");
  EXPECT_EQ(Text(A), "<disk/>");
  ASSERT_TRUE(R->IsCached(A));

  // The editor opens the document: the earlier entry goes (of the
  // process-wide redirector, which the open documents tell).
  const Ref<IxMarkupDocument> D = New<TxMarkupDocument>();
  ASSERT_TRUE(D->LoadText__PARALLEL__(A, true, u"<unsaved/>"));
  const Ref<TyTestOpenDocuments> Files = New<TyTestOpenDocuments>();
  SetOpenDocumentsInstance(Files);
  // This is another redirector than R, with a cache of its own. It needs a read of its own, made
  // before the document is added, to have an entry that Files->Add can drop.
  const Ref<CyRedirector> Global = RedirectorObject();
  EXPECT_EQ(ReadAll(Global->OpenAsRewindableInputStream(A)), "<disk/>");
  Files->Add(D);
  EXPECT_FALSE(Global->IsCached(A));
  // R is not the redirector that was told, so its entry from the first read is removed by hand.
  R->RemoveFromCache(A);

  Log->Events.clear();
  EXPECT_EQ(Text(A), "<unsaved/>");
  // Replaces the whole text from begin to end. The next open must show it although nothing is
  // removed from a cache in between.
  D->setText(D->getBeginOfDocument(), D->getEndOfDocument(), u"<typed/>");
  EXPECT_EQ(Text(A), "<typed/>");
  EXPECT_FALSE(R->IsCached(A));
  EXPECT_EQ(Log->Events, (std::vector<std::string>{"editor a.xsd", "editor a.xsd"}));
  // Without the text: the file type alone.
  EXPECT_EQ(ReadAll(R->OpenAsXMLInputData(A, true)->OpenRewindableInputStream()), "");
  Files->Remove(D);
  // With the document closed, the file answers again; it was never written to and still holds the
  // first text.
  EXPECT_EQ(Text(A), "<disk/>");
}

TEST_F(RedirectorTest, FrameworkCopiesComeBeforeTheFileSystems) {
  // The folder's name keeps the host apart from those of other runs, and ".invalid" is a reserved
  // domain that never resolves, so only the local copy can answer.
  const std::string Host = "tavrix-redirector-" + Dir.Path().filename().string() + ".invalid";
  // This lies in the application's own frameworks folder, not in the test's temporary one, so the
  // test has to delete it itself.
  const std::filesystem::path Folder = RedirectorU8(AppFrameworksPath(false)) + Host;
  std::filesystem::create_directories(Folder / "s");
  std::ofstream(Folder / "s" / "x.xsd") << "<copy/>";
  const Ref<IyURL> URL = New<CyURL>(RedirectorU("http://" + Host + "/s/x.xsd"));
  const std::string Got = Text(URL);
  const Ref<IyFiletype> F = R->OpenAsFiletype(URL);
  // Both opens are done by now and the checks follow, so a failed check leaves no copy behind.
  std::filesystem::remove_all(Folder);
  EXPECT_EQ(Got, "<copy/>");
  // The file type names the URL that was asked for, not the place of the copy.
  EXPECT_EQ(F->getURL()->getToStr(), URL->getToStr());
  EXPECT_EQ(Log->Events, (std::vector<std::string>{"add x.xsd", "framework x.xsd", "cache x.xsd"}));
}

TEST_F(RedirectorTest, ListenersHearTheirOwnThreadAndIsUpToDateFollowsRemovals) {
  const Ref<IyURL> A = Put("a.xsd", "<a/>"), B = Put("b.xsd", "<b/>");
  // The log was added on the main thread, so this open on a worker must leave it empty. The join
  // comes first, so that the check does not run before the open.
  std::thread([&] { Text(B); }).join();
  EXPECT_TRUE(Log->Events.empty());

  const Ref<IyFastNativeUIntDictionary> IDs = New<CyFastNativeUIntDictionary>();
  const Ref<IyURLs> URLs = New<CyURLs>();
  // Nothing recorded means nothing can be out of date.
  EXPECT_TRUE(R->IsUpToDate(IDs));
  const Ref<IyRedirectorListener> Recorder = New<CyRedirectorListener>(IDs, URLs);
  R->getListeners()->Add(Recorder);
  Text(A);
  Text(B);
  R->getListeners()->Remove(Recorder);
  // Read after the recorder was removed, so the counts below stay at 2 rather than 3.
  Text(Put("c.xsd", "<c/>"));
  EXPECT_EQ(IDs->getCount(), 2);
  EXPECT_EQ(URLs->getCount(), 2);
  EXPECT_TRUE(R->IsUpToDate(IDs));
  // Dropping the entry is enough to make the set out of date, although b.xsd itself has not
  // changed.
  R->RemoveFromCache(B);
  EXPECT_FALSE(R->IsUpToDate(IDs));

  // What was built from a file that changed since is out of date, before
  // anyone opens the file again; the stale snapshot leaves the cache.
  const Ref<IyFastNativeUIntDictionary> OfA = New<CyFastNativeUIntDictionary>();
  // A second recorder is needed because IDs is already out of date through B and could not show a
  // change of A.
  const Ref<IyRedirectorListener> ARecorder = New<CyRedirectorListener>(OfA, New<CyURLs>());
  R->getListeners()->Add(ARecorder);
  Text(A);
  R->getListeners()->Remove(ARecorder);
  EXPECT_TRUE(R->IsUpToDate(OfA));
  Put("a.xsd", "<a changed='1'/>");
  EXPECT_FALSE(R->IsUpToDate(OfA));
  EXPECT_FALSE(R->IsCached(A));
  EXPECT_EQ(Text(A), "<a changed='1'/>");
}

TEST_F(RedirectorTest, TheCacheKeepsItsBoundsLeastRecentlyUsedFirst) {
  const Ref<IyURL> A = Put("a.xsd", "<a/>"), B = Put("b.xsd", "<b/>"), C = Put("c.xsd", "<c/>");
  R->SetCacheLimits(CyRedirector::DefaultMaxCacheBytes, 2);
  Text(A);
  Text(B);
  Text(A);  // B is now the least recently used
  Text(C);
  EXPECT_EQ(R->getCacheCount(), 2);
  EXPECT_TRUE(R->IsCached(A));
  EXPECT_FALSE(R->IsCached(B));
  EXPECT_TRUE(R->IsCached(C));
  // The bound is applied after the new entry is in: A, B and C make three, B goes, and only then
  // is the source of C reported.
  EXPECT_EQ(std::vector<std::string>(Log->Events.end() - 3, Log->Events.end()),
            (std::vector<std::string>{"add c.xsd", "remove b.xsd", "files c.xsd"}));

  // By bytes: a large file pushes out the rest but stays itself.
  const Ref<IyURL> Big = Put("big.xsd", std::string(100000, 'x'));
  R->SetCacheLimits(50000, 100);
  // New limits take effect at once, without waiting for the next open.
  EXPECT_LE(R->getCacheBytes(), 50000);
  EXPECT_EQ(Text(Big).size(), 100000u);
  // Big alone is over the 50,000 bytes, yet the entry just added is kept; otherwise the count
  // would be 0.
  EXPECT_EQ(R->getCacheCount(), 1);
  EXPECT_TRUE(R->IsCached(Big));
}

TEST_F(RedirectorTest, ACacheExactlyAtItsByteLimitKeepsEveryEntry) {
  const Ref<IyURL> A = Put("a.xsd", "<a/>"), B = Put("b.xsd", std::string(3000, 'b'));
  Text(A);
  Text(B);
  // Taken from the cache instead of being added up from the file sizes, so the limit is exact
  // whatever the cache counts for an entry.
  const Int64 Bytes = R->getCacheBytes();
  R->SetCacheLimits(Bytes, 2);
  EXPECT_EQ(R->getCacheCount(), 2);
  EXPECT_EQ(R->getCacheBytes(), Bytes);
  // One byte fewer: the least recently used goes.
  R->SetCacheLimits(Bytes - 1, 2);
  EXPECT_FALSE(R->IsCached(A));
  EXPECT_TRUE(R->IsCached(B));
}

// The open documents of this test hand work to the main thread from inside
// an open, as a prompt for a password would.
class TyHandingOver final : public TxObject, public virtual IxOpenDocuments {
 public:
  // Returning false leaves the URL to the redirector's other sources. That is the answer for other
  // URLs and on the main thread, so Text(A) gets its file from the disk.
  bool OpenXMLInputData(const Ref<IyURL>& URL, Ref<IyXMLInputData>& Data) override {
    if (URL->getToStr().find(u"handover") == String::npos || IsProcessMainThread()) return false;
    // Set before the wait. The main thread spins on this flag before it opens anything, so setting
    // it after InvokeAndWait would leave each thread waiting for the other.
    Inside = true;
    InvokeAndWait([this] { ServedOnMain = IsProcessMainThread(); });
    Data = New<CyXMLInputDataFromAnsiString>(AnsiString("<h/>"));
    return true;
  }
  bool OpenXMLInputDataWithoutContent(const Ref<IyURL>& URL, Ref<IyXMLInputData>& Data) override {
    return OpenXMLInputData(URL, Data);
  }
  bool OpenXOMInputTree(const Ref<IyURL>&, Ref<IyXOMInputTree>&) override { return false; }
  // Atomic because one thread writes what the other reads: the main thread polls Inside while the
  // worker sets it.
  std::atomic<bool> Inside{false}, ServedOnMain{false};
};

TEST_F(RedirectorTest, TheMainThreadWaitingForAnOpenServesTheWorkersHandOver) {
  const Ref<TyHandingOver> Files = New<TyHandingOver>();
  SetOpenDocumentsInstance(Files);
  // handover.xml is never written, so "<h/>" can come only from the open documents.
  const Ref<IyURL> H = URLOf("handover.xml"), A = Put("a.xml", "<a/>");
  std::string Worker;
  std::thread T([&] { Worker = ReadAll(R->OpenAsRewindableInputStream(H)); });
  while (!Files->Inside.load()) std::this_thread::yield();
  // The worker holds the open and waits for the main thread.
  EXPECT_EQ(Text(A), "<a/>");
  // Returns only if the hand-over was served during the open above, as join itself runs no work
  // for the worker. Worker is read after it, when no thread writes it any more.
  T.join();
  EXPECT_EQ(Worker, "<h/>");
  EXPECT_TRUE(Files->ServedOnMain.load());
}

}  // namespace
