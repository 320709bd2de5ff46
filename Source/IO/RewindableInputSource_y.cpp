#include "IO/RewindableInputSource_y.h"

#include "IO/ADS_y.h"
#include "IO/FileSystem_y.h"

CyRewindableInputSource::CyRewindableInputSource(const Ref<IyURL>& URL, StringView MIME)
    : CyRewindableInputSource(URL) {
  _MIME = MIME;
}

CyRewindableInputSource::CyRewindableInputSource(const Ref<IyURL>& URL) : _URL(URL) {
  // A source keeps no named streams: reading them here would only be
  // thrown away (saving reads them itself).
  _RewindableInputStream = FileSystems()->OpenRewindableInputStream(URL, nullptr, _MIME);
}
