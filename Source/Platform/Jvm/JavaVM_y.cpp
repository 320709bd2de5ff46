// The Java virtual machine host: libjvm.so loaded with dlopen, one machine
// per process, the system's class loader held over a global reference.
#include "Platform/Jvm/JavaVM_y.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <jni.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <thread>

#include "System/ApplicationInfo_y.h"
#include "System/DesignHost_y.h"
#include "System/Exceptions_y.h"
#include "System/Format_y.h"
#include "System/MainThreadDispatcher_y.h"
#include "System/StackTrace_y.h"
#include "System/Terminator_y.h"
#include "System/Utf_y.h"

namespace {

class CyJavaVM final : public CyObject, public virtual IyJavaVM {
 public:
  explicit CyJavaVM(JavaVM* VM) : _JavaVM(VM) {}
  // Destroying the object destroys the machine; DestroyJavaVM waits for
  // every attached non-daemon thread to detach.
  ~CyJavaVM() override {
    if (_Destroy) _JavaVM->DestroyJavaVM();
  }
  // The machine is left running to the process's end instead.
  void LeaveToProcessEnd() { _Destroy = false; }

  void AttachCurrentThread() override {
    void* Env = nullptr;
    _JavaVM->AttachCurrentThread(&Env, nullptr);
    ForgetJavaEnvOfThisThread();
  }
  void DetachCurrentThread() override {
    ForgetLocalRefsOfThisThread();
    ForgetJavaEnvOfThisThread();
    _JavaVM->DetachCurrentThread();
  }
  void* getCurrentJavaEnv() override {
    void* Env = nullptr;
    if (_JavaVM->GetEnv(&Env, JNI_VERSION_1_6) != JNI_OK) return nullptr;
    return Env;
  }

 private:
  JavaVM* _JavaVM;
  bool _Destroy = true;
};

// The machine's library, loaded, and the options to create it with.
using TCreate = jint (*)(JavaVM**, void**, void*);
struct TyHostLoad {
  TCreate Create = nullptr;
  std::vector<std::string> Options;
  TyClassDataArchive Archive;
  int HelperNiceness = 0;
};

// The host's process-wide values: written by the start (on the main thread,
// or on the start's own thread before State says ready) before any other
// thread uses Java, cleared by the stop after the workers ended.
enum : int { HostIdle, HostDeferred, HostStarting, HostReady };
struct TyJavaHost {
  Ref<IyJavaVM> VM;
  Ref<IyJavaObject> ClassLoader;
  jmethodID LoadClass = nullptr;
  jobject ClassClass = nullptr;
  jobject StringClass = nullptr;
  // A start on a thread of its own: HostStarting until the machine and the
  // caller's Ready routine are done; the thread that asked for it (the
  // main thread) is attached at its first use of the machine after that.
  std::atomic<int> State{HostIdle};
  std::thread Starter;
  std::thread::id Owner;
  std::atomic<bool> OwnerNeedsAttach{false};
  // A deferred start: what the first use starts the machine with, and the
  // helpers' nice value worked out on the registering thread (a worker's
  // own would push the machine further behind).
  TyJavaHostSettings DeferredSettings;
  std::function<void()> DeferredReady, DeferredThen;
  int DeferredNiceness = 0;
  // The library of a deferred start loaded ahead of it (LoadDeferredJavaHost).
  std::optional<TyHostLoad> DeferredLoad;
  // Guards Starter, which a deferred start sets on the thread of the first
  // use.
  std::mutex StarterLock;
  TyClassDataArchive Archive;
  CyJavaVM* Machine = nullptr;  // the object VM refers to
};
// True on the start's own thread, which uses the machine before it is
// published to the others.
thread_local bool IsStarterThread = false;
// A thread that asked to be attached at its first use of the machine, and
// the machine that use attached it to: held until the thread detaches, so
// that a stop meanwhile leaves the machine's destruction to that detach.
thread_local bool AttachOnUse = false;
thread_local Ref<IyJavaVM> AttachedOnUse;

TyJavaHost& Host() {
  static TyJavaHost H;
  return H;
}

bool IsFile(const std::string& Path) {
  struct stat St;
  return stat(Path.c_str(), &St) == 0 && S_ISREG(St.st_mode);
}

// The class path and the library list are split at ":", and a relative
// entry is read from the current folder: a folder of either kind would let
// classes of another folder run.
void CheckClassPathEntry(const std::string& Path) {
  if (Path.empty() || Path.front() != '/')
    throw QuillException(u"The Java class path entry \"%s\" is not an absolute folder.", {UTF8ToCharLenient(Path)});
  if (Path.find(':') != std::string::npos)
    throw QuillException(u"The Java class path entry \"%s\" holds a \":\".", {UTF8ToCharLenient(Path)});
}

// The program folder: the executable's when none is set (ExecutableFolder
// gives "." when the executable's path cannot be read).
std::string ProgramFolderOf(const TyJavaHostSettings& Settings) {
  const std::string Folder = Settings.ProgramFolder.empty() ? ExecutableFolder() : Settings.ProgramFolder;
  CheckClassPathEntry(Folder);
  return Folder;
}

}  // namespace

std::string FindJVMLibrary() {
  // Only an absolute $JAVA_HOME: a relative one would load a library from
  // the current folder.
  if (const char* Home = getenv("JAVA_HOME"); Home && *Home == '/') {
    const std::string P = std::string(Home) + "/lib/server/libjvm.so";
    if (IsFile(P)) return P;
  }
  return "/usr/lib/jvm/default-java/lib/server/libjvm.so";
}

namespace {

[[noreturn]] void Fail(StringView Format, TyFormatArgs Args) {
  CyTerminator::Terminate(FormatText(Format, Args), StackTraceText(0));
}

}  // namespace

std::vector<std::string> JavaHostLibraryPaths(const TyJavaHostSettings& Settings) {
  const std::string Own = ProgramFolderOf(Settings) + "/Java/";
  std::vector<std::string> Paths;
  for (const auto& Library : Settings.Libraries) {
    if (IsFile(Own + Library)) Paths.push_back(Own + Library);
    else if (IsFile("/usr/share/java/" + Library)) Paths.push_back("/usr/share/java/" + Library);
  }
  Paths.insert(Paths.end(), Settings.ExtraClassPath.begin(), Settings.ExtraClassPath.end());
  return Paths;
}

namespace {
// The IDs of the process's threads now.
std::set<long> ProcessThreadIDs() {
  std::set<long> IDs;
  if (DIR* D = opendir("/proc/self/task")) {
    while (const dirent* E = readdir(D))
      if (E->d_name[0] >= '0' && E->d_name[0] <= '9') IDs.insert(std::strtol(E->d_name, nullptr, 10));
    closedir(D);
  }
  return IDs;
}
}  // namespace

namespace {
// The bytes of a heap size as "-Xmx" takes it (digits, then k, m or g in
// either case); -1 when it is not one.
long long HeapSizeBytes(const std::string& Size) {
  size_t Digits = 0;
  while (Digits < Size.size() && Size[Digits] >= '0' && Size[Digits] <= '9') ++Digits;
  if (Digits == 0 || Digits > 12 || Size.size() > Digits + 1) return -1;
  long long Bytes = std::stoll(Size.substr(0, Digits));
  if (Digits == Size.size()) return Bytes;
  switch (Size[Digits]) {
    case 'k':
    case 'K':
      return Bytes << 10;
    case 'm':
    case 'M':
      return Bytes << 20;
    case 'g':
    case 'G':
      return Bytes << 30;
    default:
      return -1;
  }
}
}  // namespace

std::vector<std::string> JavaHostOptions(const TyJavaHostSettings& Settings) {
  std::string Libraries;
  for (const auto& P : JavaHostLibraryPaths(Settings)) {
    CheckClassPathEntry(P);
    if (!Libraries.empty()) Libraries += ':';
    Libraries += P;
  }
  std::vector<std::string> Options = {
      "-Djava.class.path=" + ProgramFolderOf(Settings) + "/Java/Tavrix.jar",
      "-Xmx" + Settings.MaxHeap,
      Settings.CreateCoredumpOnCrash ? "-XX:+CreateCoredumpOnCrash" : "-XX:-CreateCoredumpOnCrash",
      "-Dtavrix.java.libraries=" + Libraries,
      // The program, not the machine, decides what SIGINT, SIGTERM and
      // SIGHUP do; the machine keeps the signals it needs for itself.
      "-Xrs",
      // The heap gives back what a large build left free rather than
      // growing ahead of it: a 100 MB document's tree is built with a
      // fifth less resident memory at the same speed.
      "-XX:MinHeapFreeRatio=10",
      "-XX:MaxHeapFreeRatio=15",
      // A full collection gives the heap back to a sixth over what lives, at
      // once, not in steps over the next four: the collection after a large
      // tree was dropped (the sync thread's, once it is quiet) is the one
      // that frees it (editing the 100 MiB XML, the outline's old and new
      // trees stayed committed otherwise; with up to 30 % free kept, 10 s
      // after an edit the heap held 232 MiB for 151 living, at 15 % 189).
      "-XX:-ShrinkHeapInSteps",
      // The young generation stays small: a large tree's pages outlive it
      // anyway, and every page it touched stays resident after the build
      // (opening the 100 MiB XML: 16 MiB of it instead of 57, as fast).
      "-XX:MaxNewSize=16m",
      // The serial collector on any number of cores: the machine picks it
      // itself on one; on two or more it would pick the region collector,
      // whose remembered sets and marking threads cost a large tree's build
      // a fifth more processor time and twice the resident memory (the
      // 100 MiB XML's tree in a cold machine on two cores: 5.7 against
      // 7.1 s of processor time, 227 against 456 MiB resident).
      "-XX:+UseSerialGC",
      // The outline's tree builder is called by the XML parser out of line:
      // inlined, its handlers grow the parser's largest methods, which the
      // optimising compiler then compiles again and again while the first
      // large document is read (opening the 100 MiB XML on one core: a
      // quarter less processor time for the pass, the same speed after it).
      // "quiet": the commands are not echoed on standard output.
      "-XX:CompileCommand=quiet",
      "-XX:CompileCommand=dontinline,TavrixXMLDOMBuilder::*",
  };
  // The heap starts small, not at a share of the machine's memory: the old
  // generation is collected only once it is full, so a large start lets a
  // build's promoted garbage touch every page of it (opening the 100 MiB
  // XML: 320 MiB committed from the start, all of it touched for a tree of
  // 150); a small one grows with what stays.
  constexpr long long InitialHeap = 16LL << 20;
  if (HeapSizeBytes(Settings.MaxHeap) >= InitialHeap) Options.push_back("-Xms16m");
  return Options;
}

namespace {

constexpr char ArchivePrefix[] = "JavaClasses-";
constexpr char ArchiveSuffix[] = ".jsa";
constexpr char DumpSuffix[] = ".tmp";

// What tells one file from another for the archive's name: a file replaced
// or rewritten in place changes its inode, size or modification time.
void AppendFileIdentity(std::string& Key, const std::string& Path) {
  Key += Path;
  Key += '\n';
  struct stat St;
  if (stat(Path.c_str(), &St) != 0) return;
  Key += std::to_string(St.st_dev) + ' ' + std::to_string(St.st_ino) + ' ' + std::to_string(St.st_size) + ' ' +
         std::to_string(St.st_mtim.tv_sec) + '.' + std::to_string(St.st_mtim.tv_nsec) + '\n';
}

// 64-bit FNV-1a, as 16 hexadecimal digits.
std::string HashDigits(const std::string& Text) {
  unsigned long long H = 14695981039346656037ULL;
  for (const unsigned char C : Text) H = (H ^ C) * 1099511628211ULL;
  static constexpr char Hex[] = "0123456789abcdef";
  std::string Digits(16, '0');
  for (int I = 15; I >= 0; --I, H >>= 4) Digits[static_cast<size_t>(I)] = Hex[H & 15];
  return Digits;
}

// A regular file of this user that no one else may write; lstat: a link is
// never followed.
bool IsOwnPrivateFile(const std::string& Path) {
  struct stat St;
  return lstat(Path.c_str(), &St) == 0 && S_ISREG(St.st_mode) && St.st_uid == geteuid() &&
         (St.st_mode & (S_IWGRP | S_IWOTH)) == 0 && St.st_size > 0;
}

// True when the process maps the file (the machine took the archive).
bool ProcessMaps(const std::string& Path) {
  FILE* F = fopen("/proc/self/maps", "re");
  if (!F) return true;
  bool Found = false;
  char* Line = nullptr;
  size_t Size = 0;
  ssize_t Length;
  while (!Found && (Length = getline(&Line, &Size, F)) > 0) {
    std::string_view L(Line, static_cast<size_t>(Length));
    if (L.back() == '\n') L.remove_suffix(1);
    Found = L.size() > Path.size() && L.substr(L.size() - Path.size()) == Path && L[L.size() - Path.size() - 1] == ' ';
  }
  free(Line);
  fclose(F);
  return Found;
}

}  // namespace

TyClassDataArchive JavaClassDataArchive(const TyJavaHostSettings& Settings, const std::string& Library,
                                        const std::vector<std::string>& Options) {
  TyClassDataArchive Archive;
  const std::string& Folder = Settings.ClassDataFolder;
  // The machine splits the archive option at ":" (a base and a top archive).
  if (Folder.empty() || Folder.front() != '/' || Folder.find(':') != std::string::npos) return Archive;
  std::string Key;
  AppendFileIdentity(Key, Library);
  AppendFileIdentity(Key, ProgramFolderOf(Settings) + "/Java/Tavrix.jar");
  for (const auto& P : JavaHostLibraryPaths(Settings)) AppendFileIdentity(Key, P);
  for (const auto& O : Options) Key += O + '\n';
  Archive.Path = Folder + (Folder.back() == '/' ? "" : "/") + ArchivePrefix + HashDigits(Key) + ArchiveSuffix;
  if (!IsOwnPrivateFile(Archive.Path)) Archive.Dump = Archive.Path + '.' + std::to_string(getpid()) + DumpSuffix;
  return Archive;
}

std::vector<std::string> ClassDataArchiveOptions(const TyClassDataArchive& Archive) {
  if (Archive.Path.empty()) return {};
  return {Archive.Dump.empty() ? "-XX:SharedArchiveFile=" + Archive.Path : "-XX:ArchiveClassesAtExit=" + Archive.Dump,
          "-Xlog:cds*=off"};
}

bool ClassDataArchiveWritable(const TyClassDataArchive& Archive) {
  const std::string Folder = Archive.Path.substr(0, Archive.Path.rfind('/'));
  struct stat St;
  struct statvfs Fs;
  // Room for many times an archive's size (15 MiB for the program's paths).
  constexpr unsigned long long Room = 256ULL << 20;
  return lstat(Folder.c_str(), &St) == 0 && S_ISDIR(St.st_mode) && access(Folder.c_str(), W_OK | X_OK) == 0 &&
         statvfs(Folder.c_str(), &Fs) == 0 && static_cast<unsigned long long>(Fs.f_bavail) * Fs.f_frsize >= Room;
}

void KeepWrittenClassDataArchive(const TyClassDataArchive& Archive) {
  if (Archive.Dump.empty()) return;
  if (IsOwnPrivateFile(Archive.Dump)) rename(Archive.Dump.c_str(), Archive.Path.c_str());
  else unlink(Archive.Dump.c_str());
  const size_t Slash = Archive.Path.rfind('/');
  const std::string Folder = Archive.Path.substr(0, Slash), Own = Archive.Path.substr(Slash + 1);
  DIR* D = opendir(Folder.c_str());
  if (!D) return;
  while (const dirent* E = readdir(D)) {
    const std::string_view Name = E->d_name;
    if (!Name.starts_with(ArchivePrefix) || Name == Own) continue;
    bool Remove = Name.ends_with(ArchiveSuffix);
    if (Name.ends_with(DumpSuffix)) {
      // "<archive>.<process>.tmp": another run's, unless that run goes on.
      const size_t Dot = Name.rfind('.', Name.size() - sizeof(DumpSuffix));
      const long Process = Dot == std::string_view::npos ? 0 : std::strtol(Name.data() + Dot + 1, nullptr, 10);
      Remove = Process <= 0 || (kill(static_cast<pid_t>(Process), 0) != 0 && errno == ESRCH);
    }
    if (Remove) unlinkat(dirfd(D), E->d_name, 0);
  }
  closedir(D);
}

int JavaHelperNiceness(const TyJavaHostSettings& Settings) {
  errno = 0;
  const int Own = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  const int Base = errno == 0 ? Own : 0;
  return std::min(19, Base + Settings.HelperNiceness);
}

namespace {

// Loads the library and works out the options: the failures a user meets
// (no runtime, a broken one, a bad folder) end the process here, on the
// caller's thread.
TyHostLoad LoadHost(const TyJavaHostSettings& Settings) {
  const std::string Library = Settings.JVMLibrary.empty() ? FindJVMLibrary() : Settings.JVMLibrary;
  void* Handle = dlopen(Library.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!Handle) Fail(u"The Java virtual machine cannot be loaded: %s", {UTF8ToCharLenient(dlerror())});
  TyHostLoad Load;
  Load.Create = reinterpret_cast<TCreate>(dlsym(Handle, "JNI_CreateJavaVM"));
  if (!Load.Create) Fail(u"The Java virtual machine library %s has no JNI_CreateJavaVM.", {UTF8ToCharLenient(Library)});
  try {
    Load.Options = JavaHostOptions(Settings);
    Load.Archive = JavaClassDataArchive(Settings, Library, Load.Options);
    for (auto& O : ClassDataArchiveOptions(Load.Archive)) Load.Options.push_back(std::move(O));
  } catch (const std::exception& E) {
    Fail(u"The Java virtual machine cannot be started: %s", {ExceptionMessageW(E)});
  }
  Load.HelperNiceness = JavaHelperNiceness(Settings);
  return Load;
}

// Creates the machine and its class loader; the calling thread is attached
// by the creation. ReniceNewThreads: the threads the creation started get
// the helpers' nice value (a caller that runs at that value already has
// them inherit it).
void CreateHost(TyHostLoad Load, bool ReniceNewThreads) {
  auto& H = Host();
  std::vector<std::string>& Options = Load.Options;
  std::vector<JavaVMOption> Records(Options.size());
  for (size_t I = 0; I < Options.size(); ++I) {
    Records[I].optionString = Options[I].data();
    Records[I].extraInfo = nullptr;
  }
  JavaVMInitArgs Arguments;
  Arguments.version = JNI_VERSION_1_6;
  Arguments.nOptions = static_cast<jint>(Records.size());
  Arguments.options = Records.data();
  Arguments.ignoreUnrecognized = JNI_FALSE;
  JavaVM* VM = nullptr;
  void* Env = nullptr;
  const std::set<long> Before = ReniceNewThreads ? ProcessThreadIDs() : std::set<long>();
  const jint Result = Load.Create(&VM, &Env, &Arguments);
  // The threads the creation started are the machine's own; those they
  // start later inherit the value (raising it needs no privilege, and a
  // failure leaves a thread as it was).
  if (Result >= 0 && ReniceNewThreads)
    for (const long ID : ProcessThreadIDs())
      if (!Before.count(ID)) setpriority(PRIO_PROCESS, static_cast<id_t>(ID), Load.HelperNiceness);
  if (Result < 0) Fail(u"The Java virtual machine cannot be created (JNI error %d).", {Result});
  const Ref<CyJavaVM> Machine = New<CyJavaVM>(VM);
  H.Machine = Machine.get();
  H.VM = Machine;
  H.Archive = Load.Archive;
  // An archive the machine refused (made by another runtime, damaged) is
  // written again at this run's end.
  if (!H.Archive.Path.empty() && H.Archive.Dump.empty() && !ProcessMaps(H.Archive.Path)) unlink(H.Archive.Path.c_str());
  ForgetJavaEnvOfEveryThread();

  auto E = NewJavaEnv();
  H.ClassClass = E->NewGlobalRef(E->FindClass_STARTUP_(u"java/lang/Class")->getID());
  H.StringClass = E->NewGlobalRef(E->FindClass_STARTUP_(u"java/lang/String")->getID());
  {
    auto LoaderClass = E->FindClass_STARTUP_(u"TavrixClassLoader");
    const TJavaMethodID Init = E->GetMethodID(LoaderClass, "<init>", "()V");
    auto Loader = E->NewObjectA(LoaderClass, Init, nullptr);
    H.ClassLoader = New<CyJavaObject>(E->NewGlobalRef(Loader->getID()), true);
  }
  auto LoaderClass = E->FindClass_STARTUP_(u"TavrixClassLoader");
  H.LoadClass = E->GetMethodID(LoaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
}

}  // namespace

void StartJavaHost(const TyJavaHostSettings& Settings) {
  auto& H = Host();
  if (H.VM || H.State.load(std::memory_order_acquire) != HostIdle || DesignHost()->IsDesignTime()) return;
  CreateHost(LoadHost(Settings), true);
  H.State.store(HostReady, std::memory_order_release);
}

namespace {

// Creates the machine on a thread of its own from the library loaded; the
// state is HostStarting already.
void RunStarter(TyHostLoad Load, std::function<void()> Ready, std::function<void()> Then) {
  auto& H = Host();
  std::lock_guard Guard(H.StarterLock);
  H.Starter = std::thread([Load = std::move(Load), Ready = std::move(Ready), Then = std::move(Then)] {
    auto& Host_ = Host();
    IsStarterThread = true;
    // The machine's threads are made from this one and inherit its nice
    // value: behind the main thread, as StartJavaHost sets them.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), Load.HelperNiceness);
    CreateHost(Load, false);
    if (Ready) Ready();
    IsStarterThread = false;
    Host_.State.store(HostReady, std::memory_order_release);
    WakeMainThreadWaiters();
    if (Then) Then();
    // The creating thread leaves the machine as any worker does; the stop
    // may run on another thread.
    Host_.VM->DetachCurrentThread();
  });
}

// The first use of a deferred start: the one thread that moves the state
// on loads the library (a failure ends the process here) and starts the
// machine's thread; every other waits with it in JavaVMInstance.
void BeginDeferredStart() {
  auto& H = Host();
  int Expected = HostDeferred;
  if (!H.State.compare_exchange_strong(Expected, HostStarting, std::memory_order_acq_rel)) return;
  TyHostLoad Load = H.DeferredLoad ? std::move(*H.DeferredLoad) : LoadHost(H.DeferredSettings);
  H.DeferredLoad.reset();
  Load.HelperNiceness = H.DeferredNiceness;
  RunStarter(std::move(Load), std::move(H.DeferredReady), std::move(H.DeferredThen));
}

}  // namespace

void StartJavaHostOnThread(const TyJavaHostSettings& Settings, std::function<void()> Ready,
                           std::function<void()> Then) {
  auto& H = Host();
  if (H.VM || H.State.load(std::memory_order_acquire) != HostIdle || DesignHost()->IsDesignTime()) return;
  TyHostLoad Load = LoadHost(Settings);
  H.Owner = std::this_thread::get_id();
  H.OwnerNeedsAttach.store(true, std::memory_order_relaxed);
  H.State.store(HostStarting, std::memory_order_release);
  RunStarter(std::move(Load), std::move(Ready), std::move(Then));
}

void DeferJavaHostStart(const TyJavaHostSettings& Settings, std::function<void()> Ready, std::function<void()> Then) {
  auto& H = Host();
  if (H.VM || H.State.load(std::memory_order_acquire) != HostIdle || DesignHost()->IsDesignTime()) return;
  H.DeferredSettings = Settings;
  H.DeferredReady = std::move(Ready);
  H.DeferredThen = std::move(Then);
  H.DeferredNiceness = JavaHelperNiceness(Settings);
  H.Owner = std::this_thread::get_id();
  H.OwnerNeedsAttach.store(true, std::memory_order_relaxed);
  H.State.store(HostDeferred, std::memory_order_release);
}

void FinishJavaHostStart() noexcept {
  auto& H = Host();
  {
    std::lock_guard Guard(H.StarterLock);
    if (H.Starter.joinable()) H.Starter.join();
  }
  // A start never asked for stays undone.
  if (H.State.load(std::memory_order_acquire) == HostDeferred) return;
  // The caller's first use attaches it; one that never used Java is
  // attached here, so the stop deletes its references on an attached thread.
  JavaVMInstance();
}

void StopJavaHost() noexcept {
  auto& H = Host();
  FinishJavaHostStart();
  if (!H.VM) {
    // A deferred start that no one used: nothing ran.
    H.DeferredReady = nullptr;
    H.DeferredThen = nullptr;
    H.DeferredLoad.reset();
    H.State.store(HostIdle, std::memory_order_release);
    H.OwnerNeedsAttach.store(false, std::memory_order_relaxed);
    return;
  }
  H.ClassLoader = nullptr;  // deletes its global reference first
  if (auto* Env = static_cast<JNIEnv*>(H.VM->getCurrentJavaEnv())) {
    Env->DeleteGlobalRef(H.ClassClass);
    Env->DeleteGlobalRef(H.StringClass);
  }
  H.ClassClass = H.StringClass = nullptr;
  H.LoadClass = nullptr;
  // A machine that cannot write the archive it writes as it is destroyed
  // ends the process with status 1 there, before the rest of the shut-down
  // (the settings' save): then it is left to the process's end, which
  // writes nothing.
  if (!H.Archive.Dump.empty() && !ClassDataArchiveWritable(H.Archive)) H.Machine->LeaveToProcessEnd();
  H.Machine = nullptr;
  H.VM = nullptr;  // the last reference: destroys the machine (and writes its archive)
  KeepWrittenClassDataArchive(H.Archive);
  H.Archive = TyClassDataArchive();
  H.State.store(HostIdle, std::memory_order_release);
  H.OwnerNeedsAttach.store(false, std::memory_order_relaxed);
  ForgetJavaEnvOfEveryThread();
}

Ref<IyJavaVM> JavaVMInstance() {
  auto& H = Host();
  int State = H.State.load(std::memory_order_acquire);
  if (State == HostDeferred) {
    BeginDeferredStart();
    State = H.State.load(std::memory_order_acquire);
  }
  if (State == HostStarting && !IsStarterThread) {
    // The main thread serves the queue meanwhile: the start's failure
    // message is shown through it.
    WaitServingMainThread([&H] { return H.State.load(std::memory_order_acquire) != HostStarting; });
  }
  if (H.State.load(std::memory_order_acquire) != HostReady) return H.VM;
  if (H.OwnerNeedsAttach.load(std::memory_order_acquire) && std::this_thread::get_id() == H.Owner &&
      H.OwnerNeedsAttach.exchange(false))
    H.VM->AttachCurrentThread();
  if (AttachOnUse && !AttachedOnUse && H.VM) {
    AttachedOnUse = H.VM;
    H.VM->AttachCurrentThread();
  }
  return H.VM;
}

void BeginJavaHostStart() {
  if (Host().State.load(std::memory_order_acquire) == HostDeferred) BeginDeferredStart();
}

void LoadDeferredJavaHost() {
  auto& H = Host();
  if (H.State.load(std::memory_order_acquire) == HostDeferred && !H.DeferredLoad)
    H.DeferredLoad = LoadHost(H.DeferredSettings);
}

void AttachCurrentThreadOnUse() {
  AttachOnUse = true;
  // A machine that runs takes the thread at once, as a worker's start did.
  if (JavaHostStarted() && !JavaHostStarting()) JavaVMInstance();
}

void DetachCurrentThreadIfAttached() noexcept {
  const Ref<IyJavaVM> Attached = std::move(AttachedOnUse);
  AttachedOnUse = nullptr;
  AttachOnUse = false;
  if (Attached) Attached->DetachCurrentThread();
}

bool JavaHostStarting() {
  const int State = Host().State.load(std::memory_order_acquire);
  return State == HostDeferred || State == HostStarting;
}

bool JavaHostRunsOrStarts() {
  const int State = Host().State.load(std::memory_order_acquire);
  return State == HostDeferred || State == HostStarting || (State == HostReady && Host().VM);
}

bool JavaHostStarted() {
  const int State = Host().State.load(std::memory_order_acquire);
  return State == HostStarting || (State == HostReady && Host().VM);
}

Ref<IyJavaObject> ClassLoaderObject() { return Host().ClassLoader; }
TJavaMethodID LoadClassMethodID() { return Host().LoadClass; }
TJavaRef JavaLangClassRef() { return Host().ClassClass; }
TJavaRef JavaLangStringRef() { return Host().StringClass; }
