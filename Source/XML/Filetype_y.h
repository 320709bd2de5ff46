// The file type record of a document: its URL, its kind and how its bytes
// are encoded. This is the part of the record that processors read today;
// the footprint, the XML vocabulary and schema codes, the icon and the
// display names come with file type detection.
#pragma once

#include "IO/RewindableInputSource_y.h"
#include "IO/URL_y.h"
#include "System/Object_y.h"
#include "Text/Encodings_y.h"

enum TyFiletypeID : uint8_t { idBinary, idDTD, idHTML, idJSON, idRelaxNCSchema, idText, idXML };

struct IyFiletype : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{B7A2C5E9-3F14-4D68-9B0E-6C1F8A4D2E73}");
  virtual Ref<IyURL> getURL() = 0;
  // False for untitled or converted text.
  virtual bool getURLIsReal() = 0;
  virtual TyFiletypeID getID() = 0;
  // The document starts with a byte-order mark of its encoding.
  virtual bool getBOM() = 0;
  virtual Ref<IyEncoding> getEncoding() = 0;
};
Y_REGISTER_INTERFACE(IyFiletype);

// An immutable record made from its values.
class CyFiletype : public CyObject, public virtual IyFiletype {
 public:
  CyFiletype(const Ref<IyURL>& URL, bool URLIsReal, TyFiletypeID ID, bool BOM, const Ref<IyEncoding>& Encoding)
      : _URL(URL), _URLIsReal(URLIsReal), _ID(ID), _BOM(BOM), _Encoding(Encoding) {}
  Ref<IyURL> getURL() override { return _URL; }
  bool getURLIsReal() override { return _URLIsReal; }
  TyFiletypeID getID() override { return _ID; }
  bool getBOM() override { return _BOM; }
  Ref<IyEncoding> getEncoding() override { return _Encoding; }

 private:
  Ref<IyURL> _URL;
  bool _URLIsReal;
  TyFiletypeID _ID;
  bool _BOM;
  Ref<IyEncoding> _Encoding;
};

// Least stand-in of the full file type detection over encoded content: the
// kind from the URL's extension (binary, DTD, JSON, compact Relax NG, else
// XML) and the mark and encoding from the encoding detector. The stream is
// rewound afterwards.
struct CyFiletypeDetector {
  static Ref<IyFiletype> DetectInEncodedFull(const Ref<IyRewindableInputSource>& RewindableInputSource);
};
