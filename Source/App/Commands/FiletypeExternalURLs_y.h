// The documents the active document refers to, by grammar kind, for the
// main window's "Go To" menus (DTD, Relax NG schema, Schematron schema,
// XML Schema). Everything comes from what is already known: the document's
// footprint (its opening part and, for schemas and stylesheets, the
// references their views record), its xml-model instructions and, for a DTD
// or a Relax NG schema, the grammar model the syntax manager has cached
// (asked with smBuildNever: nothing is read from disk or converted here).
//
// Each call answers a new sorted set of distinct URL texts; the same URL
// named twice is listed once. An XML document without a DOCTYPE gives a DTD
// set with one empty entry (the menu leaves empty entries out). The modules
// of a cached grammar are listed without the document's own URL, compared
// exactly (file names are case-sensitive).
//
// Main thread only (the syntax manager).
#pragma once

#include "Collections/Fast/FastDictionary_y.h"
#include "XML/Filetype_y.h"

struct IyFiletypeExternalURLs : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{12A13824-2247-4219-B9F1-E61C9EB5EB4C}");
  virtual Ref<IyFastStringDictionary> GetDTDs(const Ref<IyFiletype>& Filetype) = 0;
  virtual Ref<IyFastStringDictionary> GetRelaxNCSchemas(const Ref<IyFiletype>& Filetype) = 0;
  virtual Ref<IyFastStringDictionary> GetRelaxNGSchemas(const Ref<IyFiletype>& Filetype) = 0;
  virtual Ref<IyFastStringDictionary> GetSchematronSchemas(const Ref<IyFiletype>& Filetype) = 0;
  virtual Ref<IyFastStringDictionary> GetXMLSchemas(const Ref<IyFiletype>& Filetype) = 0;
};
Y_REGISTER_INTERFACE(IyFiletypeExternalURLs);

// Without state.
class CyFiletypeExternalURLs final : public CyObject, public virtual IyFiletypeExternalURLs {
 public:
  Ref<IyFastStringDictionary> GetDTDs(const Ref<IyFiletype>& Filetype) override;
  Ref<IyFastStringDictionary> GetRelaxNCSchemas(const Ref<IyFiletype>& Filetype) override;
  Ref<IyFastStringDictionary> GetRelaxNGSchemas(const Ref<IyFiletype>& Filetype) override;
  Ref<IyFastStringDictionary> GetSchematronSchemas(const Ref<IyFiletype>& Filetype) override;
  Ref<IyFastStringDictionary> GetXMLSchemas(const Ref<IyFiletype>& Filetype) override;
};

// The one instance, made on first use.
Ref<IyFiletypeExternalURLs> FiletypeExternalURLs();
