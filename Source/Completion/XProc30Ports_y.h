// CyXProc30Ports: the output ports of the standard XProc 3 steps, read once
// from the eight step libraries under Frameworks/XProc/Library/ (each a
// p:library of p:declare-step elements, each step with an xml:id naming it
// by the local name of its type and p:output children with a port).
//
// Find answers a step's port names as a set sorted by ordinal comparison;
// a step that no library declares, or that has no output port, answers
// the shared empty set. A step declared in two libraries answers the union
// of its ports. The sets are never changed after construction; callers
// must not change them either.
//
// A library that cannot be opened or is not well-formed adds nothing (what
// was read of it before the error is dropped); a p:declare-step without an
// xml:id is left out. Each is logged and kept in getSkipped; the other
// libraries and steps still answer.
//
// GetXProc30Ports: the process-wide instance, made on first use (main
// thread only).
#pragma once

#include <vector>

#include "Collections/Fast/FastDictionary_y.h"
#include "Collections/Fast/FastMap_y.h"

struct IyXProc30Ports : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6B0F3C2E-9A41-4D57-8E1B-2C7D5A9F0E63}");
  virtual Ref<IyFastStringDictionary> Find(StringView StepName) = 0;
};
Y_REGISTER_INTERFACE(IyXProc30Ports);

class CyXProc30Ports final : public CyObject, public virtual IyXProc30Ports {
 public:
  // The standard libraries in the program's frameworks folder.
  CyXProc30Ports();
  // The given libraries (paths relative to LibraryFolderURL, which ends
  // with "/").
  CyXProc30Ports(StringView LibraryFolderURL, const std::vector<String>& Libraries);

  // Reads one library, a path relative to the library folder.
  void AddLibrary(StringView Library);
  Ref<IyFastStringDictionary> Find(StringView StepName) override;
  // One line per library or step left out: the library's path and why.
  const std::vector<String>& getSkipped() const { return _Skipped; }

  // The library folder's URL and the eight libraries, in reading order.
  static String LibraryFolderURL();
  static const std::vector<String>& StandardLibraries();

 private:
  void Skip(StringView Library, StringView Reason);
  String _LibraryFolderURL;
  Ref<IyFastStringDictionary> _Empty;
  Ref<IyFastObjectMap<IyFastStringDictionary>> _Map;
  std::vector<String> _Skipped;
};

Ref<IyXProc30Ports> GetXProc30Ports();
