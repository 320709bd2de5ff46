// The file type record of a document and its detection. The record says
// what kind of document it is (three kind codes on which every processor
// decision rests), how its bytes are encoded, which icon stands for it, how
// it is named to the user, and keeps the footprint of its opening part. It
// never changes after construction apart from IsStatic.
//
// The detector makes records from the bytes of a file in any encoding
// (detected first), from UTF-16LE editor text, or from a footprint read
// already; the kind is decided by the footprint in every case.
//
// CyFiletypeDetector decodes at most twice the footprint's limit of raw bytes,
// read in 16 KB blocks (dbQuit: bad UTF-8 ends the text); editor text
// (UTF-16LE) skips the decoding. The detector names the kind codes and the
// icon.
#pragma once

#include <atomic>

#include "IO/RewindableInputSource_y.h"
#include "IO/URL_y.h"
#include "System/Object_y.h"
#include "Text/Encodings_y.h"
#include "XML/XMLFootprint_y.h"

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
  // The encoding's mark when BOM is set, else empty.
  virtual AnsiString getBOMBytes() = 0;
  virtual Ref<IyEncoding> getEncoding() = 0;
  // The encoding was named by the document's own declaration.
  virtual bool getEncodingFixed() = 0;
  // The footprint's first line of content; -1 for empty text or no footprint.
  virtual Integer getDataStartsAtLine() = 0;
  // The icon of the kind; -1 for none.
  virtual Integer getImageIndex() = 0;
  // The URL's MIME type, else the kind's.
  virtual String getMIME() = 0;
  virtual String getLongDisplayName__NEW__() = 0;
  virtual String getShortDisplayName__NEW__() = 0;
  virtual String getDisplayNameNew() = 0;
  // The short name, then " " and the schema display name when there is one,
  // in the user's language (LoadResText of the short name).
  virtual String getDisplayNameLong(StringView Text) = 0;
  virtual String getDisplayNameShort() = 0;
  // For an XML file: Text, the kind of its schema (in the user's language)
  // and the schema's file name in double quotes; empty without schema.
  virtual String getSchemaDisplayName(StringView Text) = 0;
  // The document's footprint (nil for a record made without one).
  virtual Ref<IyXMLFootprint> getAsXML() = 0;
  // The footprint's views; nil without a footprint.
  virtual Ref<IyXMLFootprintAsRelaxNCSchema> getAsXMLAsRelaxNCSchema() = 0;
  virtual Ref<IyXMLFootprintAsRelaxNGSchema> getAsXMLAsRelaxNGSchema() = 0;
  virtual Ref<IyXMLFootprintAsSchematronSchema> getAsXMLAsSchematronSchema() = 0;
  virtual Ref<IyXMLFootprintAsXMLSchema> getAsXMLAsXMLSchema() = 0;
  virtual Ref<IyXMLFootprintAsXProcScript> getAsXMLAsXProcScript() = 0;
  virtual Ref<IyXMLFootprintAsXSLTStylesheet> getAsXMLAsXSLTStylesheet() = 0;
  // True for a file snapshot, whose content never changes.
  virtual bool getIsStatic() = 0;
  virtual void setIsStatic(bool IsStatic) = 0;
};
Y_REGISTER_INTERFACE(IyFiletype);

class CyFiletype : public CyObject, public virtual IyFiletype {
 public:
  CyFiletype(const Ref<IyURL>& URL, bool URLIsReal, TyFiletypeID ID, TyFiletypeIDNamespace IDNamespace,
             TyFiletypeIDSchema IDSchema, bool BOM, const Ref<IyEncoding>& Encoding, bool EncodingFixed,
             Integer ImageIndex, const Ref<IyXMLFootprint>& XMLFootprint);
  // A record of the kind alone: no schema, encoding not fixed, no icon and
  // no footprint (for callers that know the kind already).
  CyFiletype(const Ref<IyURL>& URL, bool URLIsReal, TyFiletypeID ID, bool BOM, const Ref<IyEncoding>& Encoding)
      : CyFiletype(URL, URLIsReal, ID, idnXMLFile, idsXMLFileWithoutSchema, BOM, Encoding, false, -1, nullptr) {}
  Ref<IyURL> getURL() override { return _URL; }
  bool getURLIsReal() override { return _URLIsReal; }
  TyFiletypeID getID() override { return _ID; }
  TyFiletypeIDNamespace getIDNamespace() override { return _IDNamespace; }
  TyFiletypeIDSchema getIDSchema() override { return _IDSchema; }
  bool getBOM() override { return _BOM; }
  AnsiString getBOMBytes() override;
  Ref<IyEncoding> getEncoding() override { return _Encoding; }
  bool getEncodingFixed() override { return _EncodingFixed; }
  Integer getDataStartsAtLine() override;
  Integer getImageIndex() override final { return _ImageIndex; }
  String getMIME() override final;
  String getLongDisplayName__NEW__() override;
  String getShortDisplayName__NEW__() override;
  String getDisplayNameNew() override { return getLongDisplayName__NEW__(); }
  String getDisplayNameLong(StringView Text) override;
  String getDisplayNameShort() override;
  String getSchemaDisplayName(StringView Text) override;
  Ref<IyXMLFootprint> getAsXML() override { return _XMLFootprint; }
  Ref<IyXMLFootprintAsRelaxNCSchema> getAsXMLAsRelaxNCSchema() override;
  Ref<IyXMLFootprintAsRelaxNGSchema> getAsXMLAsRelaxNGSchema() override;
  Ref<IyXMLFootprintAsSchematronSchema> getAsXMLAsSchematronSchema() override;
  Ref<IyXMLFootprintAsXMLSchema> getAsXMLAsXMLSchema() override;
  Ref<IyXMLFootprintAsXProcScript> getAsXMLAsXProcScript() override;
  Ref<IyXMLFootprintAsXSLTStylesheet> getAsXMLAsXSLTStylesheet() override;
  bool getIsStatic() override { return _IsStatic; }
  void setIsStatic(bool IsStatic) override { _IsStatic = IsStatic; }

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
  std::atomic<bool> _IsStatic{false};
};

// Class operations only; any thread.
struct CyFiletypeDetector {
  static Ref<IyFiletype> DetectInEncoded(const Ref<IyRewindableInputSource>& RewindableInputSource,
                                         TyXMLFootprintOptionsType XMLFootprintOptions);
  static Ref<IyFiletype> DetectInEncodedFull(const Ref<IyRewindableInputSource>& RewindableInputSource);
  // Opens the URL through the file systems; failures to open pass through.
  static Ref<IyFiletype> DetectInEncodedFull(const Ref<IyURL>& URL);
  static Ref<IyFiletype> DetectInEncodedRootOnly(const Ref<IyRewindableInputSource>& RewindableInputSource);
  static Ref<IyFiletype> DetectInEncodedRootOnly(const Ref<IyURL>& URL);
  // Text already in UTF-16LE (the editor's lines); FiletypeAfterStart is
  // the record the document had after loading.
  static Ref<IyFiletype> DetectInUTF16LE(const Ref<IyRewindableInputSource>& RewindableInputSource,
                                         TyFiletypeDetectorOptionsType FiletypeDetectorOptions,
                                         TyXMLFootprintOptionsType XMLFootprintOptions,
                                         const Ref<IyFiletype>& FiletypeAfterStart);
  static void DetectInXMLFootprint(const Ref<IyXMLFootprint>& XMLFootprint, bool BOM, const Ref<IyEncoding>& Encoding,
                                   bool EncodingFixed, Ref<IyFiletype>& Filetype);
  static void DetectInXMLFootprint(const Ref<IyXMLFootprint>& XMLFootprint, TyFiletypeID& ID,
                                   TyFiletypeIDNamespace& IDNamespace, TyFiletypeIDSchema& IDSchema);
  // Real, idBinary, no mark, the binary encoding, icon 2, the footprint of
  // an empty input.
  static Ref<IyFiletype> Binary(const Ref<IyURL>& URL);
  // The record of an empty document at URL (the placeholder URL, not real,
  // for nil).
  static Ref<IyFiletype> Default(const Ref<IyURL>& URL);
  // The icon of a kind.
  static Integer ImageIndexOf(TyFiletypeID ID, TyFiletypeIDNamespace IDNamespace);
};

// The schema kind of the document at URL by a root-only detection: 1 DTD,
// 2 compact Relax NG, 3 Relax NG, 4 Schematron, 5 XML Schema, 0 unknown or
// unreadable. Never raises.
Integer SchemaKindOfURL(StringView URL);

// Where the file systems and the detector say they open a URL; they do
// nothing.
void TraceFileSystemOpen(StringView Text, const Ref<IyURL>& URL);
void TraceSyntaxOpen(StringView Text, const Ref<IyURL>& URL);
