// The Java host through a real virtual machine: start-up, threads, class
// loading, texts across the bridge, the error writer and fatal failures.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Jvm/JavaVM_y.h"
#include "Support/TempFolder.h"
#include "System/Exceptions_y.h"
#include "System/XYZ30_y.h"
#include "XMLProcessor/JavaXMLErr_y.h"

namespace {

// A static method of a class, by dotted class name.
struct TyStatic {
  Ref<IyJavaClass> Class;
  TJavaMethodID Method;
};
TyStatic StaticMethod(const Ref<IyJavaEnv>& Env, StringView ClassName, const char* Name, const char* Signature) {
  auto Class = Env->FindClass(ClassName);
  return {Class, Env->GetStaticMethodID(Class, Name, Signature)};
}

String Echo(const Ref<IyJavaEnv>& Env, StringView Text) {
  auto M = StaticMethod(Env, u"TavrixTestTasks", "echo", "(Ljava/lang/String;)Ljava/lang/String;");
  auto JavaText = Env->NativeStringToJavaString(Text);
  TJavaValue Argument;
  Argument.l = JavaText->getID();
  auto Result = Env->CallStaticObjectMethodA(M.Class, M.Method, &Argument);
  return Env->JavaStringToNativeString(Result->getID());
}

TEST(JavaHostTest, OptionsComeInOrderWithTheLibrariesFound) {
  TyJavaHostSettings Settings;
  Settings.ProgramFolder = "/opt/tavrix";
  Settings.MaxHeap = "512m";
  Settings.Libraries = {"Saxon-HE.jar", "no-such-library.jar"};
  Settings.ExtraClassPath = {"/tmp/extra"};
  const auto Options = JavaHostOptions(Settings);
  ASSERT_GE(Options.size(), 4u);
  EXPECT_EQ(Options[0], "-Djava.class.path=/opt/tavrix/Java/Tavrix.jar");
  EXPECT_EQ(Options[1], "-Xmx512m");
  EXPECT_EQ(Options[2], "-XX:-CreateCoredumpOnCrash");
  EXPECT_EQ(Options[3], "-Dtavrix.java.libraries=/usr/share/java/Saxon-HE.jar:/tmp/extra");
  EXPECT_NE(std::find(Options.begin(), Options.end(), "-XX:MaxHeapFreeRatio=15"), Options.end());
  EXPECT_NE(std::find(Options.begin(), Options.end(), "-XX:+UseSerialGC"), Options.end());
  // The heap starts at 16 MiB where the largest heap allows it; a size the
  // machine would refuse beside it, or one not understood, leaves the start
  // to the machine.
  const std::pair<const char*, bool> Starts[] = {{"512m", true}, {"16M", true},  {"2g", true},  {"16777216", true},
                                                 {"8m", false},  {"15m", false}, {"1x", false}, {"", false}};
  for (const auto& [MaxHeap, Small] : Starts) {
    Settings.MaxHeap = MaxHeap;
    const auto With = JavaHostOptions(Settings);
    EXPECT_EQ(std::find(With.begin(), With.end(), "-Xms16m") != With.end(), Small) << MaxHeap;
  }
  Settings.MaxHeap = "512m";
  Settings.CreateCoredumpOnCrash = true;
  EXPECT_EQ(JavaHostOptions(Settings)[2], "-XX:+CreateCoredumpOnCrash");
  EXPECT_EQ(TyJavaHostSettings().MaxHeap, "16G");
}

// A folder the class path would read from the current folder, or split in
// two at its ":", is refused before the machine is made.
TEST(JavaHostTest, RelativeFoldersAndColonsNeverReachTheClassPath) {
  for (const char* Folder : {".", "Tavrix", "/opt/a:b"}) {
    TyJavaHostSettings Settings;
    Settings.ProgramFolder = Folder;
    EXPECT_THROW(JavaHostOptions(Settings), QuillException) << Folder;
  }
  TyJavaHostSettings Settings;
  Settings.ProgramFolder = "/opt/tavrix";
  Settings.Libraries.clear();
  Settings.ExtraClassPath = {"/tmp/a:/tmp/b"};
  EXPECT_THROW(JavaHostOptions(Settings), QuillException);
  // A relative $JAVA_HOME would load the library of the current folder.
  TyTempFolder Temp;
  std::filesystem::create_directories(Temp / "jdk/lib/server");
  std::ofstream(Temp / "jdk/lib/server/libjvm.so") << "x";
  const std::filesystem::path Old = std::filesystem::current_path();
  std::filesystem::current_path(Temp.Path());
  std::string Relative, Absolute;
  {
    TyScopedEnv Home("JAVA_HOME", "jdk");
    Relative = FindJVMLibrary();
  }
  {
    TyScopedEnv Home("JAVA_HOME", (Temp / "jdk").string());
    Absolute = FindJVMLibrary();
  }
  std::filesystem::current_path(Old);
  EXPECT_EQ(Relative, "/usr/lib/jvm/default-java/lib/server/libjvm.so");
  EXPECT_EQ(Absolute, (Temp / "jdk/lib/server/libjvm.so").string());
}

// The archive's name follows the runtime, the jar and the options; only a
// private regular file of this user's under that name is used, else this
// run writes one of its own.
TEST(JavaHostTest, ClassDataArchiveIsNamedAfterWhatItWasMadeFromAndUsedOnlyWhenPrivate) {
  TyTempFolder Temp;
  std::filesystem::create_directories(Temp / "program/Java");
  std::filesystem::create_directories(Temp / "cache");
  std::ofstream(Temp / "program/Java/Tavrix.jar") << "jar";
  std::ofstream(Temp / "libjvm.so") << "jvm";
  TyJavaHostSettings Settings;
  Settings.ProgramFolder = (Temp / "program").string();
  Settings.Libraries.clear();
  const std::string Library = (Temp / "libjvm.so").string();
  const std::vector<std::string> Options = {"-Xmx1g"};
  EXPECT_TRUE(JavaClassDataArchive(Settings, Library, Options).Path.empty());
  EXPECT_TRUE(ClassDataArchiveOptions(JavaClassDataArchive(Settings, Library, Options)).empty());
  for (const char* Folder : {"cache", "/opt/a:b"}) {
    Settings.ClassDataFolder = Folder;
    EXPECT_TRUE(JavaClassDataArchive(Settings, Library, Options).Path.empty()) << Folder;
  }
  Settings.ClassDataFolder = (Temp / "cache").string();

  const TyClassDataArchive First = JavaClassDataArchive(Settings, Library, Options);
  EXPECT_EQ(First.Path.rfind(Settings.ClassDataFolder + "/JavaClasses-", 0), 0u) << First.Path;
  EXPECT_EQ(First.Dump, First.Path + "." + std::to_string(getpid()) + ".tmp");
  EXPECT_EQ(ClassDataArchiveOptions(First),
            (std::vector<std::string>{"-XX:ArchiveClassesAtExit=" + First.Dump, "-Xlog:cds*=off"}));
  EXPECT_EQ(JavaClassDataArchive(Settings, Library, Options).Path, First.Path);
  EXPECT_NE(JavaClassDataArchive(Settings, Library, {"-Xmx2g"}).Path, First.Path);
  // A rewritten jar or runtime names another archive.
  std::ofstream(Temp / "program/Java/Tavrix.jar") << "jar, longer";
  const std::string AfterJar = JavaClassDataArchive(Settings, Library, Options).Path;
  EXPECT_NE(AfterJar, First.Path);
  std::ofstream(Temp / "libjvm.so") << "another runtime";
  const std::string Current = JavaClassDataArchive(Settings, Library, Options).Path;
  EXPECT_NE(Current, AfterJar);

  // Used: a private file of this user's; a file others may write, an empty
  // one, a link or a folder of that name is not.
  std::ofstream(Current) << "archive";
  std::filesystem::permissions(Current, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  const TyClassDataArchive Used = JavaClassDataArchive(Settings, Library, Options);
  EXPECT_TRUE(Used.Dump.empty());
  EXPECT_EQ(ClassDataArchiveOptions(Used),
            (std::vector<std::string>{"-XX:SharedArchiveFile=" + Current, "-Xlog:cds*=off"}));
  std::filesystem::permissions(Current, std::filesystem::perms::group_write, std::filesystem::perm_options::add);
  EXPECT_FALSE(JavaClassDataArchive(Settings, Library, Options).Dump.empty());
  std::filesystem::remove(Current);
  std::ofstream(Current).close();
  EXPECT_FALSE(JavaClassDataArchive(Settings, Library, Options).Dump.empty());
  std::filesystem::remove(Current);
  std::ofstream(Temp / "elsewhere.jsa") << "archive";
  std::filesystem::create_symlink(Temp / "elsewhere.jsa", Current);
  EXPECT_FALSE(JavaClassDataArchive(Settings, Library, Options).Dump.empty());
  std::filesystem::remove(Current);
  std::filesystem::create_directory(Current);
  EXPECT_FALSE(JavaClassDataArchive(Settings, Library, Options).Dump.empty());
}

// The archive of a run: the machine writes it as it is destroyed, the next
// run maps it (and keeps it), a damaged one is removed and written again,
// and the archives of other names, with the unfinished ones of runs that
// ended, are removed when one is written. This binary runs again for each
// start, with a folder for the archive.
TEST(JavaHostTest, ClassDataArchiveIsWrittenAtTheEndMappedByTheNextRunAndRemadeWhenRefused) {
  TyTempFolder Temp;
  const std::string Self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string Folder = Temp.String();
  const auto Run = [&] {
    const std::string Command = "TAVRIX_TEST_CLASS_DATA_FOLDER='" + Folder + "' '" + Self +
                                "' --gtest_filter=JavaHostTest.VersionIsAtLeastTheOneAskedFor >/dev/null 2>&1";
    return std::system(Command.c_str());
  };
  const auto Names = [&] {
    std::set<std::string> Found;
    for (const auto& E : std::filesystem::directory_iterator(Temp.Path())) Found.insert(E.path().filename().string());
    return Found;
  };
  const std::string Stale = "JavaClasses-0123456789abcdef.jsa";
  const std::string Unfinished = "JavaClasses-0123456789abcdef.jsa.999999999.tmp";
  const std::string Running = "JavaClasses-0123456789abcdef.jsa." + std::to_string(getpid()) + ".tmp";
  for (const auto& Name : {Stale, Unfinished, Running}) std::ofstream(Temp / Name) << "x";

  ASSERT_EQ(Run(), 0);
  std::set<std::string> After = Names();
  After.erase(Running);
  ASSERT_EQ(After.size(), 1u);
  const std::filesystem::path Archive = Temp / *After.begin();
  EXPECT_TRUE(Archive.filename().string().ends_with(".jsa")) << Archive;
  EXPECT_GT(std::filesystem::file_size(Archive), 4096u);
  EXPECT_EQ(Names(), (std::set<std::string>{Archive.filename().string(), Running}));

  struct stat Before, Mapped;
  ASSERT_EQ(stat(Archive.c_str(), &Before), 0);
  ASSERT_EQ(Run(), 0);
  ASSERT_EQ(stat(Archive.c_str(), &Mapped), 0);
  EXPECT_EQ(Mapped.st_ino, Before.st_ino);
  EXPECT_EQ(Mapped.st_mtim.tv_nsec, Before.st_mtim.tv_nsec);

  // A damaged archive: the machine refuses it, the run removes it, the next
  // run writes it again.
  std::filesystem::permissions(Archive, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::ofstream(Archive, std::ios::trunc) << "not an archive";
  std::filesystem::permissions(Archive, std::filesystem::perms::owner_read);
  ASSERT_EQ(Run(), 0);
  EXPECT_FALSE(std::filesystem::exists(Archive));
  ASSERT_EQ(Run(), 0);
  EXPECT_GT(std::filesystem::file_size(Archive), 4096u);

  // A folder that is not there (one removed while the program ran): the
  // machine would end the process with status 1 as it is destroyed; the
  // run ends as it should, writing nothing.
  Folder = (Temp / "gone").string();
  ASSERT_EQ(Run(), 0);
  EXPECT_FALSE(std::filesystem::exists(Temp / "gone"));
}

TEST(JavaHostTest, MainThreadIsAttachedOtherThreadsAttachAndDetach) {
  auto VM = JavaVMInstance();
  ASSERT_TRUE(VM);
  ASSERT_TRUE(ClassLoaderObject());
  EXPECT_NE(VM->getCurrentJavaEnv(), nullptr);
  void *Before = reinterpret_cast<void*>(1), *During = nullptr, *After = reinterpret_cast<void*>(1);
  std::thread T([&] {
    Before = VM->getCurrentJavaEnv();
    VM->AttachCurrentThread();
    During = VM->getCurrentJavaEnv();
    VM->DetachCurrentThread();
    After = VM->getCurrentJavaEnv();
  });
  T.join();
  EXPECT_EQ(Before, nullptr);
  EXPECT_NE(During, nullptr);
  EXPECT_EQ(After, nullptr);
}

// The machine's own threads (compilers, collector, its VM thread) run at
// the helpers' nice value, behind the thread that started the machine,
// which keeps its own; so does a thread the program attaches later. The
// helpers' value counts from the priority the process started with (the
// runner's main thread started the machine), so the test holds under `nice`.
TEST(JavaHostTest, TheMachinesOwnThreadsRunBehindTheProgramsThreads) {
  const int Own = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  if (Own >= 19) GTEST_SKIP() << "the process starts at the lowest priority: nothing can run behind it";
  const int Helper = std::min(19, Own + TyJavaHostSettings().HelperNiceness);
  EXPECT_EQ(JavaHelperNiceness(TyJavaHostSettings()), Helper);
  int Attached = Helper;
  std::thread([&] {
    JavaVMInstance()->AttachCurrentThread();
    Attached = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    JavaVMInstance()->DetachCurrentThread();
  }).join();
  EXPECT_EQ(Attached, Own);
  int Machines = 0;
  for (const auto& Task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::string Name;
    std::getline(std::ifstream(Task.path() / "comm"), Name);
    if (Name.rfind("C1 Compiler", 0) != 0 && Name.rfind("C2 Compiler", 0) != 0 && Name.rfind("GC Thread", 0) != 0 &&
        Name != "VM Thread")
      continue;
    ++Machines;
    EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(std::stol(Task.path().filename()))), Helper) << Name;
  }
  EXPECT_GE(Machines, 3);
}

TEST(JavaHostTest, VersionIsAtLeastTheOneAskedFor) { EXPECT_GE(NewJavaEnv()->GetVersion(), 0x00010006); }

TEST(JavaHostTest, SaxonAndXercesLoadThroughTheClassLoader) {
  auto Env = NewJavaEnv();
  auto Saxon = StaticMethod(Env, u"net.sf.saxon.Version", "getProductVersion", "()Ljava/lang/String;");
  EXPECT_EQ(Env->CallStaticMethodToNativeStringWithLF(Saxon.Class, Saxon.Method, nullptr).substr(0, 4), u"9.9.");
  auto Xerces = StaticMethod(Env, u"org.apache.xerces.impl.Version", "getVersion", "()Ljava/lang/String;");
  EXPECT_EQ(Env->CallStaticMethodToNativeStringWithLF(Xerces.Class, Xerces.Method, nullptr).substr(0, 8), u"Xerces-J");
  EXPECT_EQ(Env->FindClass(u"TavrixErrorWriter")->getName(), u"class TavrixErrorWriter");
  EXPECT_EQ(Env->FindClass(u"java.lang.String")->getName(), u"class java.lang.String");
}

TEST(JavaHostTest, TextsCrossTheBridgeUnchanged) {
  auto Env = NewJavaEnv();
  const String Texts[] = {
      u"",
      u"plain",
      u"U+FFFF \uFFFF and U+FFFE \uFFFE",
      u"pair \U0001F600 and \U00010000",
      u"lone \xD800 surrogate \xDC00",
      u"lines\r\none\rtwo\r\n",
  };
  for (const String& Text : Texts) EXPECT_EQ(Echo(Env, Text), Text);
}

TEST(JavaHostTest, LineEndsAreConvertedAtTheBridge) {
  EXPECT_EQ(JavaTextFromNative(u"a\r\nb\rc\n"), u"a\nb\rc\n");
  EXPECT_EQ(NativeTextFromJava(u"a\nb\r\nc"), u"a\r\nb\r\r\nc");

  auto Env = NewJavaEnv();
  auto Call = [&](const char* Name) {
    auto M = StaticMethod(Env, u"TavrixTestTasks", Name, "()Ljava/lang/String;");
    return Env->CallStaticMethodToNativeStringWithLF(M.Class, M.Method, nullptr);
  };
  EXPECT_EQ(Call("withLF"), u"a\nb");
  EXPECT_EQ(Call("withNul"), u"ab");
  EXPECT_EQ(Call("nothing"), u"");
  EXPECT_EQ(Call("empty"), u"");
  auto M = StaticMethod(Env, u"TavrixTestTasks", "withCRLF", "()Ljava/lang/String;");
  auto Result = Env->CallStaticObjectMethodA(M.Class, M.Method, nullptr);
  EXPECT_EQ(Env->JavaStringToNativeString(Result->getID()), u"a\r\r\nb");
  EXPECT_TRUE(Query<IyJavaString>(Ref<IyObject>(Result)));
}

TEST(JavaHostTest, NullResultIsAnAbsentValueEmptyStringIsPresent) {
  auto Env = NewJavaEnv();
  // toString of a Java object comes back as a present value.
  auto Writer = Env->FindClass(u"TavrixErrorWriter");
  auto WriterObject = Env->NewObjectA(Writer, Env->GetMethodID(Writer, "<init>", "()V"), nullptr);
  const TJavaMethodID ToString = Env->GetMethodID(Writer, "toString", "()Ljava/lang/String;");
  auto Empty = Env->CallMethodToOleVariantWithLF(WriterObject, ToString, nullptr);
  ASSERT_TRUE(Empty.has_value());
  EXPECT_EQ(*Empty, u"");
  auto Tasks = Env->FindClass(u"TavrixTestTasks");
  auto Task = Env->AllocObject(Tasks);
  const TJavaMethodID Nothing = Env->GetStaticMethodID(Tasks, "nothing", "()Ljava/lang/String;");
  (void)Task;
  EXPECT_EQ(Env->CallStaticMethodToNativeStringWithLF(Tasks, Nothing, nullptr), u"");
}

TEST(JavaHostTest, ReferenceObjectsOwnTheirReferences) {
  auto Env = NewJavaEnv();
  auto Nil = JavaObjectFromID(nullptr);
  EXPECT_EQ(Nil->getID(), nullptr);
  Nil = nullptr;  // releasing a nil reference does nothing

  auto Text = Env->NativeStringToJavaString(u"kept");
  EXPECT_EQ(Env->GetObjectRefType(Text->getID()), TyJavaRefType::Local);
  TJavaRef Global = Text->NewGlobalRef();
  EXPECT_EQ(Env->GetObjectRefType(Global), TyJavaRefType::Global);
  EXPECT_EQ(Env->GetObjectRefType(Text->getID()), TyJavaRefType::Local);  // unchanged
  auto Kept = Ref<IyJavaObject>(New<CyJavaObject>(Global, true));
  Text = nullptr;
  EXPECT_EQ(Env->JavaObjectToNativeString(Kept), u"kept");
  EXPECT_EQ(Kept->getClass_()->getName(), u"class java.lang.String");
}

TEST(JavaHostTest, TwoThreadsCallIntoJavaAtOnce) {
  auto VM = JavaVMInstance();
  std::atomic<int> Good{0};
  auto Work = [&](String Mark) {
    VM->AttachCurrentThread();
    {
      auto Env = NewJavaEnv();
      for (int I = 0; I < 200; ++I) {
        const String Text = Mark + u" \uFFFF\r\n" + String(static_cast<size_t>(I % 7), u'x');
        if (Echo(Env, Text) == Text) ++Good;
      }
    }
    VM->DetachCurrentThread();
  };
  std::thread A(Work, u"first"), B(Work, u"second \U0001F600");
  A.join();
  B.join();
  EXPECT_EQ(Good.load(), 400);
}

// A new error writer and the text it holds after Body.
template <class F>
String WriterText(const Ref<IyJavaEnv>& Env, F&& Body) {
  auto Writer = Env->FindClass(u"TavrixErrorWriter");
  auto Object = Env->NewObjectA(Writer, Env->GetMethodID(Writer, "<init>", "()V"), nullptr);
  Body(Writer, Object);
  return Env->JavaObjectToNativeString(Object);
}

TEST(JavaHostTest, ErrorWriterRecordsReadBackWithEverySeverity) {
  auto Env = NewJavaEnv();
  const char* Severities[] = {"Error", "Fatal", "Message", "Ok", "Termination", "Warning"};
  const TyXMLErrSeverity Expected[] = {errError, errFatal, errInfo, errOk, errTermination, errWarning};
  const String Text = WriterText(Env, [&](const Ref<IyJavaClass>& Writer, const Ref<IyJavaObject>& Object) {
    const TJavaMethodID Add = Env->GetMethodID(
        Writer, "addError",
        "(Ljava/lang/String;IIILjava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
        "[Ljava/lang/String;)V");
    auto StringClass = Env->FindClass(u"java.lang.String");
    for (int I = 0; I < 6; ++I) {
      auto Url = Env->NativeStringToJavaString(u"file:///tmp/a.xml");
      auto Reason = Env->NativeStringToJavaString(u"  Element \"x\" is not allowed here  ");
      auto Doc = Env->NativeStringToJavaString(u"https://example.org/doc");
      auto Id = Env->NativeStringToJavaString(u"cvc-complex-type.2.4.a");
      auto Severity = Env->NewStringUTF(Severities[I]);
      TJavaRef Parameters = Env->NewObjectArray(I == 5 ? 3 : 0, StringClass, nullptr);
      for (int P = 0; I == 5 && P < 3; ++P)
        Env->SetObjectArrayElement(Parameters, P, Env->NativeStringToJavaString(String(1, u'a' + P)));
      TJavaValue Args[9];
      Args[0].l = Url->getID();
      Args[1].i = 3 + I;
      Args[2].i = 17;
      Args[3].i = 120;
      Args[4].l = Reason->getID();
      Args[5].l = Doc->getID();
      Args[6].l = Id->getID();
      Args[7].l = Severity->getID();
      Args[8].l = Parameters;
      Env->CallVoidMethodA(Object, Add, Args);
      Env->DeleteLocalRef(Parameters);
    }
  });
  auto Errs = New<CyJavaXMLErrs>(New<CyProcessorInfo>(u"Xerces", u"Xerces 2.12"), Text, false);
  ASSERT_EQ(Errs->getCount(), 6);
  for (Integer I = 0; I < 6; ++I) {
    auto Err = Errs->getXMLErr(I);
    EXPECT_EQ(Err->getSeverity(), Expected[I]);
    EXPECT_EQ(Err->getReason(), u"Element \"x\" is not allowed here.");
    EXPECT_EQ(Err->getReasonID(), u"cvc-complex-type.2.4.a");
    EXPECT_EQ(Err->getReasonDoc(), u"https://example.org/doc");
    EXPECT_EQ(Err->getLocation()->getURL(), u"file:///tmp/a.xml");
    EXPECT_EQ(Err->getLocation()->getLine(), 3 + I);
    EXPECT_EQ(Err->getLocation()->getLinepos(), 17);
    EXPECT_EQ(Err->getLocation()->getOffset(), 120);
    EXPECT_EQ(Err->getProcessorInfo()->getName(), u"Xerces");
  }
  auto Parameters = Errs->getXMLErr(5)->getReasonParameters();
  ASSERT_EQ(Parameters->getCount(), 3);
  EXPECT_EQ(Parameters->getValues(2), u"c");
}

TEST(JavaHostTest, ThrowableInAGuardedCallBecomesAFatalRecord) {
  auto Env = NewJavaEnv();
  struct TyCase {
    const char* Kind;
    String ReasonID;
  } Cases[] = {
      {"runtime", u"java.lang.IllegalStateException"},
      {"memory", u"java.lang.OutOfMemoryError"},
      {"stack", u"java.lang.StackOverflowError"},
  };
  for (const auto& Case : Cases) {
    bool RanToEnd = true;
    const String Text = WriterText(Env, [&](const Ref<IyJavaClass>& Writer, const Ref<IyJavaObject>& Object) {
      auto Tasks = Env->FindClass(u"TavrixTestTasks");
      auto Kind = Env->NewStringUTF(Case.Kind);
      TJavaValue Argument;
      Argument.l = Kind->getID();
      auto Task = Env->NewObjectA(Tasks, Env->GetMethodID(Tasks, "<init>", "(Ljava/lang/String;)V"), &Argument);
      const TJavaMethodID Run = Env->GetMethodID(Writer, "run", "(Ljava/lang/Runnable;)Z");
      TJavaValue TaskArgument;
      TaskArgument.l = Task->getID();
      RanToEnd = Env->CallBooleanMethodA(Object, Run, &TaskArgument);
    });
    EXPECT_FALSE(RanToEnd) << Case.Kind;
    auto Errs = New<CyJavaXMLErrs>(nullptr, Text, false);
    ASSERT_EQ(Errs->getCount(), 1) << Case.Kind;
    EXPECT_EQ(Errs->getXMLErr(0)->getSeverity(), errFatal);
    EXPECT_EQ(Errs->getXMLErr(0)->getReasonID(), Case.ReasonID);
    EXPECT_FALSE(Errs->getXMLErr(0)->getReason().empty());
  }
}

// The native method of TavrixTestTasks.nativeThrows: raises a Java exception
// and returns, leaving the exception to its Java caller.
int32_t NativeThrows(void*, void*) {
  auto Env = NewJavaEnv();
  Env->ThrowNew(Env->FindClass(u"java.lang.IllegalStateException"), "from native");
  return 7;
}

// The watchdog ends a stopped run's Java call by Thread.stop; its
// ThreadDeath, met by a JNI step of a native callback (a resolver's open),
// is the run's stop: the step raises the stop, not the crash message that
// ends the program.
TEST(JavaHostTest, AThreadDeathMetByAStepIsTheRunsStop) {
  auto Env = NewJavaEnv();
  auto Death = Env->FindClass(u"java.lang.ThreadDeath");
  auto Thrown = Env->NewObjectA(Death, Env->GetMethodID(Death, "<init>", "()V"), nullptr);
  Env->Throw(Thrown->getID());
  EXPECT_THROW(Env->GetVersion(), CyXYZ30StoppedException);
  EXPECT_FALSE(Env->ExceptionCheck());
}

TEST(JavaHostTest, ExceptionThrownByANativeMethodReachesItsJavaCaller) {
  auto Env = NewJavaEnv();
  auto Tasks = Env->FindClass(u"TavrixTestTasks");
  TJavaNativeMethod Natives[] = {
      {const_cast<char*>("nativeThrows"), const_cast<char*>("()I"), reinterpret_cast<void*>(&NativeThrows)}};
  EXPECT_EQ(Env->RegisterNatives(Tasks, Natives, 1), 0);
  auto Call = Env->GetStaticMethodID(Tasks, "callNative", "()Ljava/lang/String;");
  EXPECT_EQ(Env->CallStaticMethodToNativeStringWithLF(Tasks, Call, nullptr), u"caught from native");
  EXPECT_FALSE(Env->ExceptionCheck());
}

TEST(JavaHostDeathTest, PendingJavaExceptionEndsTheProcessWithTheJavaStack) {
  EXPECT_EXIT(
      {
        auto Env = NewJavaEnv();
        auto M = StaticMethod(Env, u"TavrixTestTasks", "fail", "()I");
        Env->CallStaticIntMethodA(M.Class, M.Method, nullptr);
      },
      ::testing::ExitedWithCode(70), "IllegalArgumentException: fail on purpose");
}

TEST(JavaHostDeathTest, UnknownClassEndsTheProcessThroughTheLoader) {
  EXPECT_EXIT(NewJavaEnv()->FindClass(u"no.such.Class"), ::testing::ExitedWithCode(70), "ClassNotFoundException");
}

}  // namespace
