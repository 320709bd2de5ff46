// Kinds of file known from the extension alone: binary files, DTDs, JSON
// documents and compact Relax NG schemas. The extension is lower-cased and
// compared exactly with each table entry.
#pragma once

#include "IO/URL_y.h"

struct CyFiletypeByFileExt {
  // The URL forms read the extension as the URL holds it, escapes included.
  static bool IsBinary(const Ref<IyURL>& URL);
  static bool IsBinary(StringView URL);
  static bool IsBinaryByFileExt(StringView FileExt);
  static bool IsDTD(const Ref<IyURL>& URL);
  static bool IsDTD(StringView URL);
  static bool IsDTDByFileExt(StringView FileExt);
  static bool IsJSON(const Ref<IyURL>& URL);
  static bool IsJSON(StringView URL);
  static bool IsJSONByFileExt(StringView FileExt);
  static bool IsRelaxNCSchema(const Ref<IyURL>& URL);
  static bool IsRelaxNCSchema(StringView URL);
  static bool IsRelaxNCSchemaByFileExt(StringView FileExt);
};
