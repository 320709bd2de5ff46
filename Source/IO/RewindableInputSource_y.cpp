#include "IO/RewindableInputSource_y.h"

#include "IO/ADS_y.h"
#include "IO/FileSystem_y.h"

CyRewindableInputSource::CyRewindableInputSource(const Ref<IyURL>& URL, StringView MIME)
    : CyRewindableInputSource(URL) {
  _MIME = MIME;
}

CyRewindableInputSource::CyRewindableInputSource(const Ref<IyURL>& URL) : _URL(URL) {
  _RewindableInputStream = FileSystems()->OpenRewindableInputStream(URL, New<CyADSStore>(), _MIME);
}
