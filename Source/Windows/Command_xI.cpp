/*
 * Holds the process-wide command object and page factory, and makes the document command object
 * for a page.
 */
#include "Windows/Command_xI.h"

namespace {

Ref<IxFiles> GFilesInstance;
TxFileFactory GFileFactory;

}  // namespace

void SetFilesInstance(const Ref<IxFiles>& Files) { GFilesInstance = Files; }

Ref<IxFiles> FilesInstance() { return GFilesInstance; }

void SetFileFactory(TxFileFactory Factory) { GFileFactory = std::move(Factory); }

Ref<IxFile> MakeFile(const Ref<IxFiles>& Files, TPageW* Page) {
  if (Page == nullptr || !GFileFactory) return FileNil();
  Ref<IxFile> File = GFileFactory(Files, Page);
  // A factory that answers nil also ends in the null document.
  return File != nullptr ? File : FileNil();
}

Ref<IxFile> FileNil() {
  static const Ref<IxFile> Nil = New<TxFileNil>();
  return Nil;
}
