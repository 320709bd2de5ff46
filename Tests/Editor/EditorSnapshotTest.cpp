// The text snapshots that worker threads read: a cached copy per version,
// rebuilt after an edit, the live text for a focused editor, and empty data
// at once while a writer holds the lock.
#include <gtest/gtest.h>

#include <thread>

#include "EditorSupport.h"
#include "System/XYZ30_y.h"
#include "XML/XMLInputData_y.h"
#include "XMLProcessor/FileInMemory_y.h"
#include "XMLProcessor/XMLProcessorBases_y.h"

namespace {

std::string ReadAll(const Ref<IyXMLInputData>& Data) {
  const Ref<IyRewindableInputStream> S = Data->OpenRewindableInputStream();
  std::string Bytes;
  char Buffer[4096];
  for (Int64 N; (N = S->Read(Buffer, sizeof Buffer)) > 0;) Bytes.append(Buffer, static_cast<size_t>(N));
  return Bytes;
}

// Runs F on a thread of its own and answers its result.
template <class F>
auto OnWorker(F Fn) {
  decltype(Fn()) Result;
  std::thread T([&] { Result = Fn(); });
  T.join();
  return Result;
}

TEST(EditorSnapshot, WorkersShareOneCopyPerVersion) {
  Ref<TxEditor> E = MakeTestEditor(u"<a>\n<b/>\n</a>");
  EXPECT_FALSE(E->getCachedSnapshot());
  std::string Text1, Text2;
  Ref<CyEditorInMemory> S1, S2;
  std::thread W1([&] {
    Text1 = ReadAll(E->CreateXMLInputData());
    S1 = E->getCachedSnapshot();
  });
  W1.join();
  std::thread W2([&] {
    Text2 = ReadAll(E->CreateXMLInputData());
    S2 = E->getCachedSnapshot();
  });
  W2.join();
  ASSERT_TRUE(S1);
  EXPECT_TRUE(S1 == S2);
  EXPECT_EQ(Text1, Text2);
  EXPECT_NE(Text1.find("<b/>"), std::string::npos);

  // An edit on the main thread: the next worker builds a new copy.
  E->getMarkupSelection()->setText(u"<!-- x -->");
  const std::string Text3 = OnWorker([&] { return ReadAll(E->CreateXMLInputData()); });
  EXPECT_FALSE(E->getCachedSnapshot() == S1);
  EXPECT_EQ(Text3.rfind("<!-- x -->", 0), 0u);
  // The XOM tree comes from the same kept copy.
  const Ref<CyEditorInMemory> S3 = E->getCachedSnapshot();
  OnWorker([&] { return E->CreateXOMInputTree(); });
  EXPECT_TRUE(E->getCachedSnapshot() == S3);
}

TEST(EditorSnapshot, ManyWorkersAtOnceKeepOneCopy) {
  Ref<TxEditor> E = MakeTestEditor(u"<r>\n</r>");
  std::vector<std::thread> Ws;
  std::vector<std::string> Texts(6);
  for (size_t I = 0; I < Texts.size(); ++I) Ws.emplace_back([&, I] { Texts[I] = ReadAll(E->CreateXMLInputData()); });
  for (std::thread& W : Ws) W.join();
  for (const std::string& T : Texts) EXPECT_EQ(T, Texts[0]);
  const Ref<CyEditorInMemory> S = E->getCachedSnapshot();
  OnWorker([&] { return ReadAll(E->CreateXMLInputData()); });
  EXPECT_TRUE(E->getCachedSnapshot() == S);
}

TEST(EditorSnapshot, AWriterMakesWorkersGiveUpAtOnce) {
  Ref<TxEditor> E = MakeTestEditor(u"<a/>");
  E->getLock()->EnterWriteLock();
  const bool Data = OnWorker([&] { return bool(E->CreateXMLInputData()); });
  const bool Tree = OnWorker([&] { return bool(E->CreateXOMInputTree()); });
  E->getLock()->LeaveWriteLock();
  // Skipped, not empty: the worker can tell the two apart.
  EXPECT_FALSE(Data);
  EXPECT_FALSE(Tree);
  EXPECT_FALSE(E->getCachedSnapshot());
  EXPECT_EQ(OnWorker([&] { return ReadAll(E->CreateXMLInputData()); }), "<a/>");
  Ref<TxEditor> Empty = MakeTestEditor(u"");
  const std::string EmptyText = OnWorker([&] {
    const Ref<IyXMLInputData> D = Empty->CreateXMLInputData();
    return D ? ReadAll(D) : std::string("skipped");
  });
  EXPECT_EQ(EmptyText, "");
}

// A reader whose text changes mid-way stops with a readable message, and
// the run it works for is stopped for its other readers too.
TEST(EditorSnapshot, AChangeWhileReadingStopsTheRun) {
  String Text;
  for (int I = 0; I < 25000; ++I) Text += u"<x/>\n";
  Ref<TxEditor> E = MakeTestEditor(Text);
  E->EnterLockFocus();
  Ref<IyRewindableInputStream> S;
  OnWorker([&] {
    S = E->CreateXMLInputData()->OpenRewindableInputStream();
    char Buffer[16];
    return S->Read(Buffer, sizeof Buffer);
  });
  E->getMarkupSelection()->setText(u"<!-- -->");
  TyXYZ30ThreadID Worker = 0;
  Int64 Run = -1;
  const std::string Message = OnWorker([&] {
    Worker = CyXYZ30::Add();
    Run = CyXYZ30::Start();
    std::vector<char> Buffer(1 << 20);
    try {
      while (S->Read(Buffer.data(), Int64(Buffer.size())) > 0) {
      }
    } catch (const QuillException& X) {
      const String M = X.getMessageW();
      return std::string(M.begin(), M.end());
    }
    return std::string();
  });
  EXPECT_NE(Message.find("The text changed"), std::string::npos) << Message;
  EXPECT_FALSE(CyXYZ30::Display(Run, Worker));
  CyXYZ30::Remove(Worker);
}

TEST(EditorSnapshot, AFocusedEditorIsReadLiveAndTheMainThreadCopiesAtOnce) {
  Ref<TxEditor> E = MakeTestEditor(u"<a/>");
  E->EnterLockFocus();
  EXPECT_EQ(OnWorker([&] { return ReadAll(E->CreateXMLInputData()); }), "<a/>");
  EXPECT_FALSE(E->getCachedSnapshot());
  E->LeaveLockFocus();
  const Ref<IyXMLInputData> D = E->CreateXMLInputData();  // main thread
  E->getMarkupSelection()->setText(u"x");
  EXPECT_EQ(ReadAll(D), "<a/>");
  EXPECT_EQ(ReadAll(E->CreateXMLInputDataWithoutContent()), "");
}

}  // namespace
