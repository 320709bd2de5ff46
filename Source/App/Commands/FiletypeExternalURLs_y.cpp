/*
 * Collects, for one document, the URL texts of the files it refers to, one set for each menu kind.
 * Each query starts from an empty set, merges in what the footprint records, then what the
 * xml-model instructions name. For a DTD or a Relax NG schema, the modules of the cached grammar
 * are added as well. The small helpers above the class methods accept nil sources, so a missing
 * part of the document simply adds nothing. A query always returns a set, which is empty rather
 * than nil when there is nothing to list.
 */
#include "App/Commands/FiletypeExternalURLs_y.h"

#include <functional>

#include "Grammars/XMLSyntaxManager_y.h"
#include "XMLSyntax/XMLSyntaxView_y.h"

namespace {

// The queries merge into a set of their own instead of handing out one that belongs to the
// footprint, so a caller that changes its result does not change the document's data.
Ref<IyFastStringDictionary> NewSet() { return New<CyFastStringDictionary>(); }

// The nil test sits in the loop condition, so a nil map ends the loop before getCount is called.
// The same form is used for the other indexed sources in this file.
void AddAll(const Ref<IyFastStringDictionary>& Set, const Ref<IySchemaLocationMap>& Map) {
  for (Integer I = 0; Map && I < Map->getCount(); ++I) Set->Insert(Map->getSchemaURLs(I));
}

void AddAll(const Ref<IyFastStringDictionary>& Set, const Ref<IyXMLModelSchemas>& Models) {
  for (Integer I = 0; Models && I < Models->getCount(); ++I) Set->Insert(Models->getSchemaURLs(I));
}

// Merges a whole set at once. The test keeps a nil set away from Insert.
void AddAll(const Ref<IyFastStringDictionary>& Set, const Ref<IyFastStringDictionary>& References) {
  if (References) Set->Insert(References);
}

// The xml-model instructions of the document (nil without a footprint).
Ref<IyXMLModels> Models(const Ref<IyXMLFootprint>& Footprint) {
  return Footprint ? Footprint->getXMLModels() : nullptr;
}

// The schema files of a grammar model already cached, without the document
// itself; nothing when no model is cached or it cannot be read.
void AddCachedModules(const Ref<IyFastStringDictionary>& Set, const Ref<IyFiletype>& Filetype,
                      const std::function<Ref<IxXMLSyntax>(IyXMLSyntaxManager&)>& Open) {
  // The try block covers the opening, the view and the reading of the schemas, so an error in any
  // of them ends the listing quietly. URLs inserted before the error stay in the set.
  try {
    const Ref<IxXMLSyntax> Syntax = Open(*GetXMLSyntaxManager());
    if (!Syntax || !Syntax->getIsValid()) return;
    const Ref<IyXMLSyntaxSchemas> Schemas = CreateXMLSyntaxView(Syntax)->getGlobalSchemas();
    // Own is the text each module is compared with. With Own ending in Main.rng and modules
    // Main.rng and Common.rng in the same folder, only Common.rng is inserted.
    const String Own = Filetype->getURL() ? Filetype->getURL()->getToStr() : String();
    for (Integer I = 0; Schemas && I < Schemas->getCount(); ++I) {
      const String URL = Schemas->getSchema(I)->getURL();
      if (URL != Own) Set->Insert(URL);
    }
  } catch (const std::exception&) {
    // No cached model: nothing to list.
  }
}

// True only when the XML footprint exists, so callers use getAsXML() without testing it again.
// Schemas and stylesheets pass too: they are told apart later by their namespace.
bool IsXML(const Ref<IyFiletype>& Filetype) { return Filetype && Filetype->getID() == idXML && Filetype->getAsXML(); }

}  // namespace

Ref<IyFastStringDictionary> CyFiletypeExternalURLs::GetDTDs(const Ref<IyFiletype>& Filetype) {
  const Ref<IyFastStringDictionary> Set = NewSet();
  // The ID is read on the next line without another test, so a nil filetype has to leave here. The
  // other queries get the same protection from IsXML.
  if (!Filetype) return Set;
  if (Filetype->getID() == idDTD) {
    const String URL = Filetype->getURL() ? Filetype->getURL()->getToStr() : String();
    // The lambda holds URL by reference, which works because AddCachedModules calls it before
    // returning. Keep smBuildNever: with it, opening a menu does not start building a grammar.
    AddCachedModules(Set, Filetype, [&](IyXMLSyntaxManager& M) { return M.OpenDTD(URL, true, smBuildNever, false); });
  } else if (IsXML(Filetype)) {
    // Empty when the document has no DOCTYPE or it names no file.
    Set->Insert(Filetype->getAsXML()->getDoctypeSystemID());
  }
  return Set;
}

Ref<IyFastStringDictionary> CyFiletypeExternalURLs::GetRelaxNCSchemas(const Ref<IyFiletype>& Filetype) {
  const Ref<IyFastStringDictionary> Set = NewSet();
  if (!IsXML(Filetype)) return Set;
  const Ref<IyXMLFootprint> F = Filetype->getAsXML();
  AddAll(Set, F->getRelaxNCSchemas());
  if (const Ref<IyXMLModels> M = Models(F)) AddAll(Set, M->getRelaxNCSchemas());
  return Set;
}

Ref<IyFastStringDictionary> CyFiletypeExternalURLs::GetRelaxNGSchemas(const Ref<IyFiletype>& Filetype) {
  const Ref<IyFastStringDictionary> Set = NewSet();
  if (!IsXML(Filetype)) return Set;
  const Ref<IyXMLFootprint> F = Filetype->getAsXML();
  AddAll(Set, F->getRelaxNGSchemas());
  if (const Ref<IyXMLModels> M = Models(F)) AddAll(Set, M->getRelaxNGSchemas());
  // Only a document that is itself a Relax NG schema has modules to add. Other XML documents stop
  // at the schemas they are associated with.
  if (Filetype->getIDNamespace() == idnRelaxNGSchema) {
    const Ref<IyXMLFootprintAsRelaxNGSchema> View = Filetype->getAsXMLAsRelaxNGSchema();
    const String NS = View ? View->getNS() : String();
    const String URL = Filetype->getURL() ? Filetype->getURL()->getToStr() : String();
    AddCachedModules(Set, Filetype,
                     [&](IyXMLSyntaxManager& M) { return M.OpenRelaxNGSchema(NS, URL, smBuildNever, false); });
  }
  return Set;
}

Ref<IyFastStringDictionary> CyFiletypeExternalURLs::GetSchematronSchemas(const Ref<IyFiletype>& Filetype) {
  const Ref<IyFastStringDictionary> Set = NewSet();
  if (!IsXML(Filetype)) return Set;
  if (const Ref<IyXMLModels> M = Models(Filetype->getAsXML())) AddAll(Set, M->getSchematronSchemas());
  return Set;
}

// Besides the XML Schemas associated with the document, this set takes the files that schemas,
// pipelines and stylesheets include or import. An XSLT stylesheet therefore lists its imported and
// included stylesheets here, and a Relax NG schema its externalRef and include targets. A document
// has one namespace ID, so at most one case adds to the set.
Ref<IyFastStringDictionary> CyFiletypeExternalURLs::GetXMLSchemas(const Ref<IyFiletype>& Filetype) {
  const Ref<IyFastStringDictionary> Set = NewSet();
  if (!IsXML(Filetype)) return Set;
  const Ref<IyXMLFootprint> F = Filetype->getAsXML();
  AddAll(Set, F->getXMLSchemas());
  if (const Ref<IyXMLModels> M = Models(F)) AddAll(Set, M->getXMLSchemas());
  switch (Filetype->getIDNamespace()) {
    case idnRelaxNGSchema:
      if (const Ref<IyXMLFootprintAsRelaxNGSchema> V = Filetype->getAsXMLAsRelaxNGSchema()) {
        AddAll(Set, V->getExternalRefHRefs());
        AddAll(Set, V->getIncludeHRefs());
      }
      break;
    case idnSchematronSchema:
      if (const Ref<IyXMLFootprintAsSchematronSchema> V = Filetype->getAsXMLAsSchematronSchema())
        AddAll(Set, V->getIncludeHRefs());
      break;
    case idnXMLSchema:
      if (const Ref<IyXMLFootprintAsXMLSchema> V = Filetype->getAsXMLAsXMLSchema()) {
        // Imports are pairs, unlike the plain sets of includes and redefines, so their values are
        // inserted one by one. The keys are not listed.
        const Ref<IyFastStringAssoc> Imports = V->getImportSchemaLocations();
        for (Integer I = 0; Imports && I < Imports->getCount(); ++I) Set->Insert(Imports->getValuesByIndex(I));
        AddAll(Set, V->getIncludeSchemaLocations());
        AddAll(Set, V->getRedefineSchemaLocations());
      }
      break;
    case idnXProcScript:
      if (const Ref<IyXMLFootprintAsXProcScript> V = Filetype->getAsXMLAsXProcScript())
        AddAll(Set, V->getImportHRefs());
      break;
    case idnXSLTStylesheet:
      if (const Ref<IyXMLFootprintAsXSLTStylesheet> V = Filetype->getAsXMLAsXSLTStylesheet()) {
        AddAll(Set, V->getImportHRefs());
        AddAll(Set, V->getIncludeHRefs());
      }
      break;
    default:
      break;
  }
  return Set;
}

Ref<IyFiletypeExternalURLs> FiletypeExternalURLs() {
  // Made during the first call and then held by the static reference, so the later calls share the
  // same object.
  static const Ref<IyFiletypeExternalURLs> Instance = New<CyFiletypeExternalURLs>();
  return Instance;
}
