// The least of three units of the streams and file-system layers that the
// text list needs and that are being written apart: the named-stream store a
// document carries (IyADSStore, an empty store here: local files on Linux
// carry no named streams), the parameter translation of the not-parallel
// loads (IyParameters, declared only), and the detection of the encoding
// from a byte-order mark (CyEncodingDetector, byte-order marks and a preset
// encoding only; XML and other declarations are not read here). Each keeps
// the name and arguments of the full unit, so the full one replaces this
// file without a change to its callers.
#pragma once

#include "IO/URL_y.h"
#include "System/Data_y.h"
#include "Text/Encodings_y.h"
#include "Text/Streams_y.h"

struct IyADSStore : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{68C7D573-86FD-4769-8901-B87CDE4F5E99}");
  // Reads the named streams of the file at URL into the store.
  virtual void Read(const Ref<IyURL>& URL) = 0;
  // Writes the stored streams to the file at URL.
  virtual void Write(const Ref<IyURL>& URL) = 0;
  virtual Integer getCount() = 0;
  virtual String getNames(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyADSStore);

class CyADSStore : public CyObject, public virtual IyADSStore {
 public:
  void Read(const Ref<IyURL>&) override {}
  void Write(const Ref<IyURL>&) override {}
  Integer getCount() override { return 0; }
  String getNames(Integer Index) override;
};

struct IyParameters : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2A4E6C81-93B5-4D07-8F1A-5C3E7B9D0F62}");
  // A new decoded (UTF-16LE) block with the parameters substituted.
  virtual Ref<IyData> Translate(const Ref<IyData>& Data) = 0;
};
Y_REGISTER_INTERFACE(IyParameters);

class CyEncodingDetector {
 public:
  // Reads a byte-order mark at the stream's position: EF BB BF (UTF-8),
  // FF FE (UTF-16LE) or FE FF (UTF-16BE) sets BOM and, unless EncodingFixed,
  // Encoding, and leaves the stream after the mark; without a mark the
  // stream stays where it was, BOM is false and Encoding is kept when given,
  // else UTF-8. A fixed encoding skips only its own mark.
  static void DetectEncodingAndSkipBOM(const Ref<IyURL>& BaseURL, const Ref<IyBufferedInputStream>& Stream,
                                       bool& BOM, Ref<IyEncoding>& Encoding, bool& EncodingFixed);
  static void DetectEncodingAndSkipBOM(const Ref<IyURL>& BaseURL, const Ref<IyRewindableInputStream>& Stream,
                                       bool& BOM, Ref<IyEncoding>& Encoding, bool& EncodingFixed);
};
