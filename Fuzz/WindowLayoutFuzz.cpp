// The window layout reader ("Windows.xml", the children of
// VX:workspace/VX:windows) over the program's window groups and windows: a
// damaged layout is refused with a reason before any window is made; a
// layout that passes the check goes on to make its windows (here by
// classes no one registered, which raises the registry's own error).
#include "App/MainWindow/WindowRegistration_y.h"
#include "FuzzSupport.h"
#include "Workbench/WindowManager_y.h"
#include "XML/MSXML6_y.h"

TAVRIX_FUZZ_STARTUP(XMLEngine MIMETypes StackTrace Random RegistryHive)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const Ref<IXMLDOMDocument2> D = XMLEngine()->CreateDocument(false);
  bool Parsed = false;
  FuzzRun([&] { Parsed = D->loadXML(FuzzText(Data, Size)); });
  if (!Parsed || !D->Get_documentElement()) return 0;
  Ref<IXMLDOMNode> Windows;
  for (Ref<IXMLDOMNode> N = D->Get_documentElement()->Get_firstChild(); N && !Windows; N = N->Get_nextSibling())
    if (N->Get_nodeName() == u"windows") Windows = N;
  if (!Windows) return 0;
  const Ref<CyWindowManagerWindows> R = New<CyWindowManagerWindows>();
  RegisterDefaultWindows(*R);
  const Integer Rows = R->getCount();
  try {
    R->Read(Windows);
  } catch (const EWindowLayoutError& E) {
    FUZZ_CHECK(!E.Message().empty());
    FUZZ_CHECK(R->getCount() == Rows);
    FUZZ_CHECK(!R->getMainWindow());
  } catch (const Exception& E) {
    FUZZ_CHECK(!E.Message().empty());
  }
  return 0;
}
