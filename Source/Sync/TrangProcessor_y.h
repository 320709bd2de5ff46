// Grammar generation with Trang: a DTD, an XML Schema or a Relax NG schema
// made from sample documents (or one grammar converted into another) by the
// Java converter object of the system's Java classes
// (Java/TavrixTrangProcessor.java).
//
// Convert never hands the converter the user's documents themselves. The
// input wrapper first copies each input, read through the redirector (so an
// open editor's unsaved text is what is converted), into a file under a new
// GUID name in the user's private folder "Temporary/Trang"; for a plain XML
// document the copy's root start tag has every attribute of the XML Schema
// instance namespace blanked (schema-location hints would otherwise become
// part of the generated grammar), line breaks kept, so every other character
// keeps its line and column. The copies are deleted when the call ends,
// whether it succeeded, reported messages or raised; copies made before an
// input that could not be read are deleted too.
//
// Any message of the converter, a warning included, fails the conversion.
// Output files for an output path are written aside by the Java side and
// moved over the existing files only when nothing was reported, so a failed
// conversion leaves earlier grammar files as they were.
//
// Main thread (the generate command); the calling thread must be attached to
// the Java virtual machine.
#pragma once

#include "Collections/Fast/FastAssoc_y.h"
#include "IO/FileSystem_y.h"
#include "IO/Path_y.h"
#include "IO/URLs_y.h"
#include "XML/XMLErr_y.h"

struct IyTrangProcessor : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{B11636AB-FCA7-4E78-A5B5-6D44AAAFD339}");
  // Converts InputURLs of InputType ("xml", "dtd", "rng", "rnc", "xsd" as
  // Trang names them) into OutputType, written to OutputPath (further files,
  // such as one XML Schema per namespace, beside it) or, without a path, the
  // main document into OutputStream. True when the converter reported
  // nothing; XMLErrs is then nil. Otherwise XMLErrs holds the messages, with
  // the output file's name and extension as description when OutputPath is
  // given. An input that cannot be read raises, and nothing is converted.
  virtual bool Convert(StringView InputType, const Ref<IyURLs>& InputURLs, StringView OutputType,
                       const Ref<IyPath>& OutputPath, const Ref<IyOutputStream>& OutputStream,
                       Ref<IyXMLErrs>& XMLErrs) = 0;
  // "Trang", "Trang 2018.1222".
  virtual Ref<IyProcessorInfo> getProcessorInfo() = 0;
};
Y_REGISTER_INTERFACE(IyTrangProcessor);

class CyTrangProcessor final : public CyObject, public virtual IyTrangProcessor {
 public:
  // Makes the Java converter object (a global reference).
  CyTrangProcessor();
  bool Convert(StringView InputType, const Ref<IyURLs>& InputURLs, StringView OutputType, const Ref<IyPath>& OutputPath,
               const Ref<IyOutputStream>& OutputStream, Ref<IyXMLErrs>& XMLErrs) override;
  Ref<IyProcessorInfo> getProcessorInfo() override;

 private:
  Ref<IyObject> _JavaTrangProcessor;
};

// The one converter of the process, made on first use.
Ref<IyTrangProcessor> TrangProcessorInstance();
// Drops it (and its Java object); before the Java host stops.
void ReleaseTrangProcessor() noexcept;

// The temporary copies of one conversion's inputs.
struct IyTrangInputWrapper : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{880EF4A8-544B-4CD4-AD06-C5FE84FE373B}");
  // Copies the input (Algorithms of the pump) and records it.
  virtual void Add(const Ref<IyURL>& URL) = 0;
  // Deletes the copy of an added input and forgets it; a URL that was not
  // added is a failed check.
  virtual void Remove(const Ref<IyURL>& URL) = 0;
  // The list as it came; its errors name the copies.
  virtual Ref<IyXMLErrs> CheckError(const Ref<IyXMLErrs>& XMLErrs) = 0;
  virtual Integer getCount() = 0;
  // The copy's URL at a 0-based index, in the order of the input URLs.
  virtual Ref<IyURL> getURLs(Integer Index) = 0;
  // The copies' URL texts in index order joined by Separator.
  virtual String getText(StringView Separator) = 0;
};
Y_REGISTER_INTERFACE(IyTrangInputWrapper);

class CyTrangInputWrapper final : public CyObject, public virtual IyTrangInputWrapper {
 public:
  // Copies every URL of the list. When one cannot be copied, the copies
  // already made (and the partial one) are deleted before the error passes
  // on.
  explicit CyTrangInputWrapper(const Ref<IyURLs>& URLs);
  // Deletes every copy that is left; a copy that cannot be deleted is
  // skipped.
  ~CyTrangInputWrapper() noexcept override;
  void Add(const Ref<IyURL>& URL) override;
  void Remove(const Ref<IyURL>& URL) override;
  Ref<IyXMLErrs> CheckError(const Ref<IyXMLErrs>& XMLErrs) override { return XMLErrs; }
  Integer getCount() override { return _URLs->getCount(); }
  Ref<IyURL> getURLs(Integer Index) override { return _URLs->getValuesByIndex(Index); }
  String getText(StringView Separator) override;
  String getToStr() override { return getText(u" "); }

 private:
  void RemoveAll() noexcept;
  // The user's "Temporary/Trang" folder as a URL ending in "/".
  Ref<IyURL> _TemporaryFolder;
  Ref<IyFileSystemID> _TemporaryFolderID;
  Ref<IyFastObjectAssoc<IyURL, IyURL>> _URLs;
};

// Copies one input for the converter.
struct CyTrangInputWrapperStreamPump {
  // Decodes the whole input (encoding by byte-order mark and declaration,
  // undecodable UTF-8 replaced without asking) and detects its kind. A plain
  // XML document whose prefix mappings bind a prefix to the XML Schema
  // instance namespace is written again in its encoding, with its byte-order
  // mark when it had one, with each attribute of its root start tag whose
  // name begins with that prefix and a colon replaced by blanks up to and
  // with the value's closing quote (carriage returns and line feeds stay).
  // Anything else is copied byte for byte.
  static void Pump(const Ref<IyURL>& URL, const Ref<IyRewindableInputStream>& RewindableInputStream,
                   const Ref<IyOutputStream>& OutputStream);
};
