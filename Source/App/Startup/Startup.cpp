#include "App/Startup/Startup.h"

#include "IO/FileSystemShell_y.h"
#include "IO/MIMETypes_y.h"
#include "Platform/LockFiles/LockFiles.h"
#include "Platform/MIMETypes/MIMETypesFile.h"
#include "Platform/Random/KernelRandom.h"
#include "Platform/RegistryHive/FileHive.h"
#include "Platform/StackTrace/BacktraceWalker.h"
#include "Platform/XmlEngine/XmlEngine.h"
#include "RemoteFS/RemoteFileSystems_y.h"
#include "System/GUID_y.h"
#include "System/Log_y.h"
#include "System/Mutex_y.h"
#include "System/ObjectCrusher_y.h"
#include "System/Profiler_y.h"
#include "System/Quill_y.h"
#include "System/Random_y.h"
#include "System/Registry_y.h"
#include "System/StackTrace_y.h"
#include "System/WorkerPool_y.h"
#include "Text/E2U_y.h"
#include "Text/Encodings_y.h"
#include "XMLProcessor/MSXMLDOM_y.h"
#include "XPath31/XPath31Functions_y.h"
#include "XPath31/XPath31SchemaXPath_y.h"

void RunStartup() {
  // 1. Arithmetic: IEEE results instead of traps, before any computation.
  MaskFloatingPointExceptions();

  // 2. The platform pieces the base layer calls. The stack walker first, so
  //    a failure in any later step can be reported with its call stack.
  RegisterBacktraceWalker();
  RegisterKernelRandom();
  RegisterLockFiles();
  RegisterFileHive();
  // The sample generators' seed comes from the clock unless a dialog sets it.
  Randomize();

  // 3. Base services: the log accepts lines, the profiler's time starts, the
  //    worker pool that runs parallel steps and the thread that releases
  //    large documents away from the main thread.
  Log::Open();
  Profiler()->Start(u"");
  StartWorkerPool();
  StartObjectCrusher();

  // 4. Texts. The encodings table tells the data blocks how much padding a
  //    decoded character needs: it must exist before the first block is
  //    made. The one-line escaping checks its reference examples.
  Encodings();
  CyE2UWhitespace::CheckExamples();

  // 5. Files: the system's media types; file systems register here, before
  //    the first URL is compared (a URL's case rule comes from its file
  //    system).
  RegisterMIMETypesFile();
  RegisterLocalFileSystems();
  RegisterRemoteFileSystems();

  // 6. The XML engine: it reads every external resource through the file
  //    systems registered above, so it comes after them.
  RegisterXMLEngine();
  // The DOM helper of the engine's nodes, which it serves.
  RegisterMSXMLDOMHelper();

  // 7. XPath 3.1: the function catalogue (its sizes are checked while it is
  //    built) and the parser-based rewriting of the engine's schema XPaths.
  InitializeXPath31Functions();
  RegisterXPath31XMLSchemaPrefixer();
}

void RunShutdown() {
  // The reverse order: what registered last goes first.
  FinalizeXPath31Functions();
  SetMIMETypesSource(nullptr);
  // The crusher may still release documents on the pool: it stops first.
  StopObjectCrusher();
  StopWorkerPool();
  Log::Close();
  SetRegistryHive(nullptr);
  SetLockFiles(nullptr);
  SetRandomSource(nullptr);
  SetStackWalker(nullptr);
}
