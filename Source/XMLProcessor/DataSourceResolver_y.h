// The data source of the XML engine's fetches (XML/InternetProtocol_y): each
// document, DTD, entity, schema or stylesheet the engine reads is opened
// through the redirector, so the engine sees open editors, cached snapshots
// and framework copies exactly as every other reader does. A fetch that is
// no file URL, made for a load that names a DOCTYPE system identifier, must
// be of that identifier's origin (CyXXEChecker); a refused one is never
// read.
//
// The bytes are handed over from the snapshot in memory: no temporary copy
// is written, so a remote document never lands on the disk on its way to
// the engine.
#pragma once

#include "XML/InternetProtocol_y.h"

class CyDataSourceResolver final : public CyObject, public virtual IyDataSourceResolver {
 public:
  // Raises the check's refusal, or the redirector's failure
  // (QuillFileNotFoundException for a document that does not exist).
  Ref<IyRewindableInputSource> Redirect(StringView DoctypeSystemID, const Ref<IyURL>& URL) override;
};
