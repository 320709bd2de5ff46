// A document source: a rewindable stream together with the URL it was read
// from, whether that URL names a real resource, and its MIME type.
#pragma once

#include "IO/URL_y.h"
#include "Text/Streams_y.h"

struct IyRewindableInputSource : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{EF814BC2-8330-4831-BEA7-03BC324D5712}");
  virtual String getMIME() = 0;
  virtual Ref<IyRewindableInputStream> getRewindableInputStream() = 0;
  virtual Ref<IyURL> getURL() = 0;
  virtual bool getURLIsReal() = 0;
};
Y_REGISTER_INTERFACE(IyRewindableInputSource);

class CyRewindableInputSource : public CyObject, public virtual IyRewindableInputSource {
 public:
  CyRewindableInputSource(const Ref<IyURL>& URL, bool URLIsReal, const Ref<IyRewindableInputStream>& Stream,
                          StringView MIME)
      : _MIME(MIME), _RewindableInputStream(Stream), _URL(URL), _URLIsReal(URLIsReal) {}
  // Opens the URL through the file-system registry and keeps the stream
  // open; the MIME type given replaces the one the file system reports.
  CyRewindableInputSource(const Ref<IyURL>& URL, StringView MIME);
  // The same, keeping the MIME type the file system reports.
  explicit CyRewindableInputSource(const Ref<IyURL>& URL);

  String getMIME() override { return _MIME; }
  Ref<IyRewindableInputStream> getRewindableInputStream() override { return _RewindableInputStream; }
  Ref<IyURL> getURL() override { return _URL; }
  bool getURLIsReal() override { return _URLIsReal; }

 private:
  String _MIME;
  Ref<IyRewindableInputStream> _RewindableInputStream;
  Ref<IyURL> _URL;
  bool _URLIsReal = true;
};
