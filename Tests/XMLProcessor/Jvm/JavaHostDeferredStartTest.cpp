// The start left to the first use of the machine, as the program registers
// it: naming the processors and building a JSON document's outline never
// load the machine; the first use loads it once, also when two threads use
// it at once; a library loaded ahead is the one the first use starts; a
// runtime that cannot be loaded ends the process with its message at that
// use or at the load ahead. Each case runs this binary again with the start
// deferred.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "Platform/Jvm/JavaVM_y.h"
#include "XMLProcessor/JSONXMLDOMDocumentBuilder_y.h"
#include "XMLProcessor/Jvm/JvmTestMain.h"
#include "XMLProcessor/ProcessorManagers_y.h"

namespace {

bool MapsJavaMachine() {
  std::ifstream Maps("/proc/self/maps");
  std::string Line;
  while (std::getline(Maps, Line))
    if (Line.find("libjvm.so") != std::string::npos) return true;
  return false;
}

bool Deferred() { return std::getenv("TAVRIX_TEST_DEFERRED_START") != nullptr; }

// This binary run again with the start deferred, one test, its output and
// status.
struct TyRun {
  int Status;
  std::string Output;
};
TyRun RunDeferred(const std::string& Test, const std::string& Environment = "") {
  const std::string Self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string Command = "TAVRIX_TEST_DEFERRED_START=1 " + Environment + " '" + Self +
                              "' --gtest_filter=JavaHostDeferredStartInChild." + Test + " 2>&1";
  TyRun Run{-1, {}};
  FILE* Pipe = popen(Command.c_str(), "r");
  if (!Pipe) return Run;
  char Buffer[4096];
  while (size_t N = fread(Buffer, 1, sizeof Buffer, Pipe)) Run.Output.append(Buffer, N);
  Run.Status = pclose(Pipe);
  return Run;
}

// In the child: nothing that names the Java processors or builds and
// rebuilds a JSON document's outline starts the machine; two threads that
// then use it at once start it once and both get it; the thread that
// registered the start is attached at its own first use.
TEST(JavaHostDeferredStartInChild, FirstUseStartsTheMachineOnce) {
  if (!Deferred()) GTEST_SKIP() << "runs in the child of JavaHostDeferredStart";
  EXPECT_FALSE(JavaHostStarted());
  EXPECT_TRUE(JavaHostRunsOrStarts());
  const Ref<IyXSLTProcessorManager> XSLT = XSLT30ProcessorManagerInstance();
  ASSERT_GE(XSLT->getCount(), 1);
  EXPECT_EQ(XSLT->getProcessors(0)->getProcessorInfo()->getName(), u"Saxon-HE");
  const Ref<IyJSONXMLDOMDocumentBuilder> Builder = New<CyJSONXMLDOMDocumentBuilder>();
  ASSERT_TRUE(Builder->Build(u"{\"a\": [1, true, \"x\"]}")->Get_documentElement());
  ASSERT_TRUE(Builder->Build(u"{\"a\": [1, true, \"x\"], \"b\": null}")->Get_documentElement());
  std::thread Marked([] {
    AttachCurrentThreadOnUse();
    DetachCurrentThreadIfAttached();
  });
  Marked.join();
  EXPECT_FALSE(JavaHostStarted());
  EXPECT_FALSE(MapsJavaMachine());
  EXPECT_EQ(DeferredStartReadyCount.load(), 0);

  std::atomic<int> Arrived{0};
  void* Envs[2] = {nullptr, nullptr};
  const auto Use = [&](int I) {
    AttachCurrentThreadOnUse();
    Arrived.fetch_add(1);
    while (Arrived.load() < 2) std::this_thread::yield();
    auto Env = NewJavaEnv();
    if (Env->FindClass(u"java.lang.String")) Envs[I] = JavaVMInstance()->getCurrentJavaEnv();
    DetachCurrentThreadIfAttached();
  };
  std::thread First(Use, 0), Second(Use, 1);
  First.join();
  Second.join();
  EXPECT_NE(Envs[0], nullptr);
  EXPECT_NE(Envs[1], nullptr);
  EXPECT_EQ(DeferredStartReadyCount.load(), 1);
  EXPECT_TRUE(JavaHostStarted());
  EXPECT_TRUE(MapsJavaMachine());
  EXPECT_NE(JavaVMInstance()->getCurrentJavaEnv(), nullptr);
  EXPECT_EQ(DeferredStartReadyCount.load(), 1);
}

// In the child: the first use meets a runtime that cannot be loaded.
TEST(JavaHostDeferredStartInChild, MissingRuntimeEndsTheProcessAtTheFirstUse) {
  if (!Deferred()) GTEST_SKIP() << "runs in the child of JavaHostDeferredStart";
  EXPECT_TRUE(JavaHostRunsOrStarts());
  std::fputs("before the first use\n", stderr);
  std::fflush(stderr);
  std::thread([] { JavaVMInstance(); }).join();
  std::fputs("after the first use\n", stderr);
}

// In the child: the library loaded ahead is mapped and the machine not
// made (a second load ahead loads nothing more); the first use then makes it
// once, from that library.
TEST(JavaHostDeferredStartInChild, TheLibraryLoadedAheadStartsAtTheFirstUse) {
  if (!Deferred()) GTEST_SKIP() << "runs in the child of JavaHostDeferredStart";
  LoadDeferredJavaHost();
  LoadDeferredJavaHost();
  EXPECT_TRUE(MapsJavaMachine());
  EXPECT_FALSE(JavaHostStarted());
  EXPECT_TRUE(JavaHostStarting());
  EXPECT_EQ(DeferredStartReadyCount.load(), 0);
  std::thread([] {
    AttachCurrentThreadOnUse();
    EXPECT_TRUE(JavaVMInstance());
    DetachCurrentThreadIfAttached();
  }).join();
  EXPECT_TRUE(JavaHostStarted());
  EXPECT_FALSE(JavaHostStarting());
  EXPECT_EQ(DeferredStartReadyCount.load(), 1);
}

// In the child: the load ahead meets a runtime that cannot be loaded.
TEST(JavaHostDeferredStartInChild, MissingRuntimeEndsTheProcessAtTheLoadAhead) {
  if (!Deferred()) GTEST_SKIP() << "runs in the child of JavaHostDeferredStart";
  std::fputs("before the first use\n", stderr);
  std::fflush(stderr);
  LoadDeferredJavaHost();
  std::fputs("after the first use\n", stderr);
}

TEST(JavaHostDeferredStart, FirstUseStartsTheMachineOnce) {
  if (Deferred()) GTEST_SKIP() << "the parent's test";
  for (const char* Test : {"FirstUseStartsTheMachineOnce", "TheLibraryLoadedAheadStartsAtTheFirstUse"}) {
    SCOPED_TRACE(Test);
    const TyRun Run = RunDeferred(Test);
    EXPECT_EQ(Run.Status, 0) << Run.Output;
    EXPECT_NE(Run.Output.find("[  PASSED  ] 1 test"), std::string::npos) << Run.Output;
  }
}

TEST(JavaHostDeferredStart, MissingRuntimeEndsTheProcessWithItsMessage) {
  if (Deferred()) GTEST_SKIP() << "the parent's test";
  for (const char* Test : {"MissingRuntimeEndsTheProcessAtTheFirstUse", "MissingRuntimeEndsTheProcessAtTheLoadAhead"}) {
    SCOPED_TRACE(Test);
    const TyRun Run = RunDeferred(Test, "TAVRIX_TEST_JVM_LIBRARY=/nonexistent/libjvm.so");
    EXPECT_NE(Run.Status, 0) << Run.Output;
    EXPECT_NE(Run.Output.find("before the first use"), std::string::npos) << Run.Output;
    EXPECT_NE(Run.Output.find("The Java virtual machine cannot be loaded"), std::string::npos) << Run.Output;
    EXPECT_EQ(Run.Output.find("after the first use"), std::string::npos) << Run.Output;
  }
}

}  // namespace
