/*
 * Opens a URL through the redirector and wraps the stream in a new source under the requested URL;
 * the check runs first, as it refuses by raising.
 */
#include "XMLProcessor/DataSourceResolver_y.h"

#include "XMLProcessor/Redirector_y.h"

Ref<IyRewindableInputSource> CyDataSourceResolver::Redirect(StringView DoctypeSystemID, const Ref<IyURL>& URL) {
  if (!DoctypeSystemID.empty()) CyXXEChecker::Check(DoctypeSystemID, URL->getToStr());
  const Ref<IyRewindableInputSource> S = RedirectorInstance()->OpenAsRewindableInputSource(URL);
  // The source keeps its MIME type, else the URL's.
  return New<CyRewindableInputSource>(URL, true, S->getRewindableInputStream(),
                                      S->getMIME().empty() ? URL->getMIME() : S->getMIME());
}
