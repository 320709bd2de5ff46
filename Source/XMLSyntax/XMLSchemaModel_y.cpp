/*
 * Both functions share one slot, so a loader must be set before the first request, which otherwise
 * raises QuillException.
 */
#include "XMLSyntax/XMLSchemaModel_y.h"

#include "System/PlatformSlot_y.h"

namespace {
TyPlatformSlot<IySchemaModelLoader> LoaderSlot;
}

IySchemaModelLoader* SetSchemaModelLoader(IySchemaModelLoader* Loader) noexcept { return LoaderSlot.Set(Loader); }

IySchemaModelLoader& SchemaModelLoader() {
  IySchemaModelLoader* Loader = LoaderSlot.Get();
  if (!Loader) throw QuillException(u"No XML Schema compiler is registered.");
  return *Loader;
}
