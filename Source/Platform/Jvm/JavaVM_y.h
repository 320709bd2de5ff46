// The one Java virtual machine of the process, hosted through JNI.
//
// StartJavaHost loads libjvm.so, creates the virtual machine with the
// program's "Java" folder as class path, and constructs the system's own
// class loader TavrixClassLoader, through which every class is loaded
// afterwards (IyJavaEnv::FindClass). StartJavaHostOnThread does the same on
// a thread of its own while the caller goes on: until the machine is up,
// JavaVMInstance() waits for it (on the main thread serving its queue), and
// the calling thread is attached at its first use after that. StopJavaHost
// deletes the class loader's global reference and destroys the virtual
// machine. Both run from the program's ordered start-up and shut-down (or a
// test binary's environment), on the main thread, never from a static
// initialiser. Every other thread that uses Java attaches first and detaches
// when it ends; threads that still run Java must be joined or detached
// before StopJavaHost.
//
// A failure to load or create the virtual machine, or a Java exception while
// the class loader is made, ends the process with the crash message (from
// the start's thread too: the box is shown through the main thread's queue,
// or on standard error before the GUI runs).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Platform/Jvm/JavaEnv_y.h"

struct IyJavaVM : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A67EF0E8-1323-45B3-B459-3CFC61272CD5}");
  // Joins the calling thread as an ordinary (non-daemon) thread.
  virtual void AttachCurrentThread() = 0;
  virtual void DetachCurrentThread() = 0;
  // The calling thread's JNI environment; nil for a thread not attached.
  virtual void* getCurrentJavaEnv() = 0;
};
Y_REGISTER_INTERFACE(IyJavaVM);

// How the virtual machine is started. The defaults are the program's;
// tests start it with a small heap and their own extra class folders.
struct TyJavaHostSettings {
  // The program folder; empty: the executable's folder. The class path is
  // its sub-folder "Java".
  std::string ProgramFolder;
  // The virtual machine library; empty: found from $JAVA_HOME, else the
  // default runtime's folder (/usr/lib/jvm/default-java).
  std::string JVMLibrary;
  // The "-Xmx" value.
  std::string MaxHeap = "16G";
  // Core dumps on a crash would hold document text and passwords: off
  // unless asked for.
  bool CreateCoredumpOnCrash = false;
  // Jars and class folders the class loader reads after the class path:
  // the libraries' jars, looked up in the program's "Java" folder first,
  // then in /usr/share/java. Missing ones are left out.
  std::vector<std::string> Libraries = {"xercesImpl.jar", "jing.jar", "isorelax.jar", "trang.jar", "Saxon-HE.jar"};
  // Further jars or folders, by full path (tests add their own classes).
  std::vector<std::string> ExtraClassPath;
  // How far behind the starting thread the machine's own threads run (its
  // collector, compilers and service threads, and the threads they start
  // later): their nice value is the starting thread's plus this, at most 19,
  // as the background runners' workers give way, so that compiling or
  // collecting for a validation on a worker never delays a keystroke. It is
  // added to the starting thread's own value, so a program started under
  // `nice` keeps its machine behind it rather than raising it ahead. Threads
  // the program attaches keep their own.
  int HelperNiceness = 10;
  // The folder that keeps the class data archive (the program's private
  // folder below the user's cache folder); empty: the machine maps none and
  // writes none.
  std::string ClassDataFolder;
};

// The class data archive of a start. The machine maps the classes that the
// program's Java paths loaded in an earlier run from it, instead of reading,
// parsing and verifying them again. It is kept in Settings.ClassDataFolder
// under a name made from the identity (path, device, inode, size,
// modification time) of the runtime library, the program's jar and the
// libraries, and from the start's options: a changed runtime, jar or option
// gets an archive of its own. An archive of that name is used when it is a
// regular file of this user that no one else may write (never a link); the
// start then checks that the machine mapped it and removes it when the
// machine refused it. Otherwise the machine writes one as it is destroyed,
// into Dump (a name of this process's own, so two runs never write one
// file), which StopJavaHost renames to Path; the archives of other names
// are removed then.
struct TyClassDataArchive {
  std::string Path;  // empty: no archive (no folder, or one the class path would split)
  std::string Dump;  // empty: Path is used
};
TyClassDataArchive JavaClassDataArchive(const TyJavaHostSettings& Settings, const std::string& Library,
                                        const std::vector<std::string>& Options);
// The machine's options for the archive: "-XX:SharedArchiveFile=" to use
// it, "-XX:ArchiveClassesAtExit=" to write it, with the machine's archive
// messages off (the classes it leaves out are no fault of the program's).
std::vector<std::string> ClassDataArchiveOptions(const TyClassDataArchive& Archive);
// True when the machine can write the archive into Dump's folder: it is a
// folder this process may write, on a file system with room to spare. The
// machine ends the process when it cannot, so StopJavaHost leaves a machine
// that would write one to the process's end when this is false.
bool ClassDataArchiveWritable(const TyClassDataArchive& Archive);
// After the stop: the written archive renamed to its path, or removed when
// the machine left it empty, and the folder's archives of other names
// removed (with the unfinished ones of runs that ended).
void KeepWrittenClassDataArchive(const TyClassDataArchive& Archive);

// The nice value the machine's own threads get when the calling thread
// starts it: the caller's own plus HelperNiceness, at most 19.
int JavaHelperNiceness(const TyJavaHostSettings& Settings);

// The library path list handed to the class loader: each library found in
// the program's "Java" folder, else in /usr/share/java, then the extras.
std::vector<std::string> JavaHostLibraryPaths(const TyJavaHostSettings& Settings);

// The options the virtual machine is created with, in order: the class
// path (the program's "Java/Tavrix.jar"), the maximum heap, the core dump switch, the libraries, the signal
// switch, the heap's free ratios (it shrinks after a large build). Raises
// QuillException when the program folder or a library path is not absolute
// or holds a ":" (the separator of both lists), as the program folder is
// when the executable's path cannot be read.
std::vector<std::string> JavaHostOptions(const TyJavaHostSettings& Settings);

// The virtual machine library: $JAVA_HOME/lib/server/libjvm.so when
// $JAVA_HOME is absolute and the file exists, else the default runtime's.
std::string FindJVMLibrary();

// Starts the host unless it runs already or the program runs at design time.
void StartJavaHost(const TyJavaHostSettings& Settings);
// Starts the host as StartJavaHost does, on a thread of its own (at the
// helpers' nice value, which the machine's threads inherit), unless it runs
// already or the program runs at design time. Ready runs on that thread once
// the machine is up, before any other thread is given it; Then runs there
// afterwards, still attached. The calling thread is attached at its first
// use of the machine.
void StartJavaHostOnThread(const TyJavaHostSettings& Settings, std::function<void()> Ready, std::function<void()> Then);
// Registers the start StartJavaHostOnThread makes, loading nothing yet
// (unless the host runs already or the program runs at design time): the
// first use of the machine (JavaVMInstance(), on any thread, from several
// at once too) loads the library on its own thread and starts the machine
// as StartJavaHostOnThread does, once, and waits for it with every other
// user. Until then the host counts as starting (JavaHostRunsOrStarts and
// JavaHostStarting answer true, JavaHostStarted false), so that the Java
// processors are listed and named without starting it. A failure of that
// start ends the process with the crash message, on the thread that used
// the machine first. The calling thread is the one attached at its first
// use, as by StartJavaHostOnThread.
void DeferJavaHostStart(const TyJavaHostSettings& Settings, std::function<void()> Ready, std::function<void()> Then);
// Begins a deferred start now, without waiting for it (the library is
// loaded on the calling thread, the machine made on its own); nothing when
// no start is deferred.
void BeginJavaHostStart();
// Loads the library of a deferred start now, on the calling thread (a
// runtime that cannot be loaded ends the process here, as the start would),
// and keeps it for the start, which then only makes the machine; nothing
// when no start is deferred or its library is loaded. For the thread that
// deferred the start, before another thread may use Java.
void LoadDeferredJavaHost();
// Waits for the start's thread to end (its Then routine included) and
// attaches the thread that started the host if it has not used Java yet; a
// deferred start that no use began stays undone. StopJavaHost does it
// first.
void FinishJavaHostStart() noexcept;
// Releases the class loader and destroys the virtual machine; nothing when
// the host never started (a deferred start is dropped). A machine that would write the class data archive
// where it cannot (ClassDataArchiveWritable) is left to the process's end.
void StopJavaHost() noexcept;

// The process-wide virtual machine; nil before the start and after the stop.
// While the host starts on its thread, waits until it is up; a deferred
// start begins here. A thread marked by AttachCurrentThreadOnUse is
// attached here once the machine is up.
Ref<IyJavaVM> JavaVMInstance();
// For a background thread that may call Java: attaches the calling thread
// at once when the machine runs, else at its first use of the machine
// (JavaVMInstance), which a deferred start does not begin here.
void AttachCurrentThreadOnUse();
// Detaches the calling thread when AttachCurrentThreadOnUse attached it,
// and drops the mark. The thread calls it before it ends.
void DetachCurrentThreadIfAttached() noexcept;
// True when the host runs or is starting, or its start is deferred, without
// waiting for it or beginning it.
bool JavaHostRunsOrStarts();
// True while the host starts on its thread or its start is deferred
// (JavaVMInstance() would wait).
bool JavaHostStarting();
// True once the machine runs or its start has begun (false while a deferred
// start waits for its first use).
bool JavaHostStarted();
// The global reference to the one TavrixClassLoader; nil when not started.
Ref<IyJavaObject> ClassLoaderObject();
// The loader's loadClass method.
TJavaMethodID LoadClassMethodID();

// Global references to java.lang.Class and java.lang.String, kept by the
// host so that the wrapper can tell the kind of an object result.
TJavaRef JavaLangClassRef();
TJavaRef JavaLangStringRef();
