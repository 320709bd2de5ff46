// The external-entity check: whether a document may fetch an external
// entity or DTD subset from a URL. A document reads entities only from its
// own origin (protocol, user, password, host and port, compared as text);
// a document on a server never reaches local files this way, nor one local
// file a server. A reference that the XML catalogs mapped is the user's own
// choice and is not checked here. Stricter than the engine's guard
// (CyXXEChecker, XML/InternetProtocol_y.h), which compares with the document
// type's system identifier and lets file targets through: the Java resolver
// compares with the entity's own base, so a file the catalogs chose keeps
// reading its neighbours while a server's document never reaches local files.
#pragma once

#include "System/Object_y.h"

struct CyEntityOriginChecker {
  // Returns when fetching TargetURL for a document at ReferenceURL is
  // allowed; raises QuillException with an empty message otherwise.
  static void Check(StringView ReferenceURL, StringView TargetURL);
  // The text of the origin parts of URL.
  static String Origin(StringView URL);
};
