/*
 * Compares the origin texts of two URLs, returning on a match and raising otherwise.
 */
#include "XMLProcessor/EntityOriginChecker_y.h"

#include "IO/URLSyntax_y.h"
#include "System/Exceptions_y.h"

String CyEntityOriginChecker::Origin(StringView URL) {
  return CyURLSyntax::GetParts(
      TNeededURLSyntaxParts{NeedURLSyntaxProtocol, NeedURLSyntaxUserName, NeedURLSyntaxUserNameSep,
                            NeedURLSyntaxPassword, NeedURLSyntaxPasswordSep, NeedURLSyntaxHostName, NeedURLSyntaxPortNr,
                            NeedURLSyntaxPortNrSep},
      URL, true);
}

void CyEntityOriginChecker::Check(StringView ReferenceURL, StringView TargetURL) {
  const String Target = Origin(TargetURL);
  // An empty target origin is refused even when the reference's is empty too, as the two would
  // otherwise compare equal.
  if (!Target.empty() && Target == Origin(ReferenceURL)) return;
  throw QuillException();
}
