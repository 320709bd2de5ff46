/*
 * Decides whether a grammar may pull in a further resource, and opens such resources for the
 * converters. The check on a pair of URLs and the opening are separate steps: opening does not
 * repeat the check. The opener in use is one process-wide value behind a lock.
 */
#include "Grammars/GrammarSources_y.h"

#include <mutex>

#include "IO/URLSyntax_y.h"
#include "System/Exceptions_y.h"
#include "System/Format_y.h"
#include "XML/InternetProtocol_y.h"
#include "XML/Resolver_y.h"
#include "XMLProcessor/EntityOriginChecker_y.h"
#include "XMLProcessor/Redirector_y.h"
#include "XMLProcessor/UnaskedReads_y.h"

namespace {
std::mutex OpenerLock;
TyGrammarSourceOpener& Opener() {
  static TyGrammarSourceOpener Value;
  return Value;
}
// Whether the XML catalogs map URL elsewhere (a resolver that cannot
// answer maps nothing).
bool MappedByCatalogs(StringView URL) {
  try {
    const String Mapped = ResolverInstance()->ResolveNamespaceURLToURL(u"", URL);
    return !Mapped.empty() && Mapped != URL;
  } catch (const std::exception&) {
    return false;
  }
}
}  // namespace

bool MayReadGrammarPart(StringView ReferrerURL, StringView TargetURL) {
  if (!IsNetworkURL(ReferrerURL)) return MayReadNamedGrammar(ReferrerURL, TargetURL);
  try {
    // Origins are compared first, so the catalogs are asked only about a target elsewhere or one
    // whose origin cannot be told.
    if (CyEntityOriginChecker::Origin(TargetURL) == CyEntityOriginChecker::Origin(ReferrerURL)) return true;
  } catch (const std::exception&) {
    // A URL that cannot be split has no origin: only the catalogs decide.
  }
  return MappedByCatalogs(TargetURL);
}

void CheckGrammarPart(StringView ReferrerURL, StringView TargetURL) {
  if (MayReadGrammarPart(ReferrerURL, TargetURL)) return;
  if (!IsNetworkURL(ReferrerURL)) throw QuillException(NetworkGrammarFetchRefused(TargetURL));
  throw QuillException(FormatText(u"The resource %s is not read: a grammar from %s reads only from its own server.",
                                  {HidePassword(TargetURL), HidePassword(ReferrerURL)}));
}

void SetGrammarSourceOpener(const TyGrammarSourceOpener& NewOpener) {
  std::lock_guard Guard(OpenerLock);
  Opener() = NewOpener;
}

Ref<IyRewindableInputStream> OpenGrammarSource(const Ref<IyURL>& URL) {
  TyGrammarSourceOpener Current;
  {
    // The opener is copied under the lock and called outside it, so a slow read blocks no other
    // thread and an opener may itself call SetGrammarSourceOpener.
    std::lock_guard Guard(OpenerLock);
    Current = Opener();
  }
  if (Current) return Current(URL);
  return RedirectorInstance()->OpenAsRewindableInputStream(URL);
}
