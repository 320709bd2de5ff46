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
// The vocabulary of an XML file and the kind of schema it names.
enum TyFiletypeIDNamespace : uint8_t {
  idnXMLFile,
  idnRelaxNGSchema,
  idnSchematronSchema,
  idnXMLSchema,
  idnXProcScript,
  idnXSLTStylesheet
};
enum TyFiletypeIDSchema : uint8_t {
  idsXMLFileWithoutSchema,
  idsXMLFileDefinedByExternalDTD,
  idsXMLFileDefinedByInternalDTD,
  idsXMLFileDefinedByRelaxNCSchemas,
  idsXMLFileDefinedByRelaxNGSchemas,
  idsXMLFileDefinedByXMLSchemas
};

// What the opening part of an XML document tells. So far only the system
// identifier of the DOCTYPE; file type detection fills in the rest.
struct IyXMLFootprint : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0C7E2B95-6A41-4D38-B9F2-E5A8C1D3F046}");
  // Empty when there is no DOCTYPE or it names no system identifier.
  virtual String getDoctypeSystemID() = 0;
};
Y_REGISTER_INTERFACE(IyXMLFootprint);

class CyXMLFootprint : public CyObject, public virtual IyXMLFootprint {
 public:
  explicit CyXMLFootprint(String DoctypeSystemID = {}) : _DoctypeSystemID(std::move(DoctypeSystemID)) {}
  String getDoctypeSystemID() override { return _DoctypeSystemID; }

 private:
  String _DoctypeSystemID;
};

struct IyFiletype : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{B7A2C5E9-3F14-4D68-9B0E-6C1F8A4D2E73}");
  virtual Ref<IyURL> getURL() = 0;
  // False for untitled or converted text.
  virtual bool getURLIsReal() = 0;
  virtual TyFiletypeID getID() = 0;
  virtual TyFiletypeIDNamespace getIDNamespace() = 0;
  virtual TyFiletypeIDSchema getIDSchema() = 0;
  // The document starts with a byte-order mark of its encoding.
  virtual bool getBOM() = 0;
  virtual Ref<IyEncoding> getEncoding() = 0;
  // The encoding was chosen by the user and is kept by later loads.
  virtual bool getEncodingFixed() = 0;
  // The icon of the kind; -1 for none.
  virtual Integer getImageIndex() = 0;
  // The document's footprint (nil when none is known).
  virtual Ref<IyXMLFootprint> getAsXML() = 0;
};
Y_REGISTER_INTERFACE(IyFiletype);

// An immutable record made from its values.
class CyFiletype : public CyObject, public virtual IyFiletype {
 public:
  CyFiletype(const Ref<IyURL>& URL, bool URLIsReal, TyFiletypeID ID, TyFiletypeIDNamespace IDNamespace,
             TyFiletypeIDSchema IDSchema, bool BOM, const Ref<IyEncoding>& Encoding, bool EncodingFixed,
             Integer ImageIndex, const Ref<IyXMLFootprint>& XMLFootprint)
      : _URL(URL),
        _URLIsReal(URLIsReal),
        _ID(ID),
        _IDNamespace(IDNamespace),
        _IDSchema(IDSchema),
        _BOM(BOM),
        _Encoding(Encoding),
        _EncodingFixed(EncodingFixed),
        _ImageIndex(ImageIndex),
        _XMLFootprint(XMLFootprint) {}
  // A plain XML file without schema, encoding not fixed, no icon or footprint.
  CyFiletype(const Ref<IyURL>& URL, bool URLIsReal, TyFiletypeID ID, bool BOM, const Ref<IyEncoding>& Encoding)
      : CyFiletype(URL, URLIsReal, ID, idnXMLFile, idsXMLFileWithoutSchema, BOM, Encoding, false, -1, nullptr) {}
  Ref<IyURL> getURL() override { return _URL; }
  bool getURLIsReal() override { return _URLIsReal; }
  TyFiletypeID getID() override { return _ID; }
  TyFiletypeIDNamespace getIDNamespace() override { return _IDNamespace; }
  TyFiletypeIDSchema getIDSchema() override { return _IDSchema; }
  bool getBOM() override { return _BOM; }
  Ref<IyEncoding> getEncoding() override { return _Encoding; }
  bool getEncodingFixed() override { return _EncodingFixed; }
  Integer getImageIndex() override { return _ImageIndex; }
  Ref<IyXMLFootprint> getAsXML() override { return _XMLFootprint; }

 private:
  Ref<IyURL> _URL;
  bool _URLIsReal;
  TyFiletypeID _ID;
  TyFiletypeIDNamespace _IDNamespace;
  TyFiletypeIDSchema _IDSchema;
  bool _BOM;
  Ref<IyEncoding> _Encoding;
  bool _EncodingFixed;
  Integer _ImageIndex;
  Ref<IyXMLFootprint> _XMLFootprint;
};

// Least stand-in of the full file type detection over encoded content: the
// kind from the URL's extension (binary, DTD, JSON, compact Relax NG, else
// XML) and the mark and encoding from the encoding detector. The stream is
// rewound afterwards.
struct CyFiletypeDetector {
  static Ref<IyFiletype> DetectInEncodedFull(const Ref<IyRewindableInputSource>& RewindableInputSource);
  // The file type of a binary file at URL: real, idBinary, no byte-order
  // mark, the binary encoding, not fixed, image index 2, and the footprint
  // of an empty input.
  static Ref<IyFiletype> Binary(const Ref<IyURL>& URL);
};
