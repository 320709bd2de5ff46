// The error model through which every processor reports: one message
// (IyXMLErr) with its severity, location and processor; a list of messages
// with a caption (IyXMLErrs); lists that cap or filter a given list.
//
// Messages, lists and locations are built by one thread (usually a worker)
// and handed over whole; indexes count from 0, and an index outside 0 ..
// getCount - 1 raises an assertion failure (the one-message list of a fatal
// failure answers its message for every index).
#pragma once

#include <vector>

#include "Collections/Fast/FastList_y.h"
#include "System/Format_y.h"
#include "XML/MSXMLError_y.h"
#include "XML/XMLAddress_y.h"

enum TyXMLErrSeverity : uint8_t { errError, errFatal, errInfo, errOk, errTermination, errWarning };

struct IyProcessorInfo : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{7275CC87-D8C1-489E-8F8E-AF219A5D6DF8}");
  virtual String getName() = 0;
  virtual String getNameWithVersion() = 0;
};
Y_REGISTER_INTERFACE(IyProcessorInfo);

class CyProcessorInfo final : public CyObject, public virtual IyProcessorInfo {
 public:
  CyProcessorInfo(StringView Name, StringView NameWithVersion) : _Name(Name), _NameWithVersion(NameWithVersion) {}
  String getName() override { return _Name; }
  String getNameWithVersion() override { return _NameWithVersion; }

 private:
  String _Name, _NameWithVersion;
};

struct IyXMLErr : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8014F1AF-2E45-4844-8EAB-70DC6CD51763}");
  virtual Ref<IyProcessorInfo> getProcessorInfo() = 0;
  virtual Ref<IyXMLLocation> getLocation() = 0;
  // The reason with a final full stop (AppendPeriodIfMissing).
  virtual String getReason() = 0;
  // Where the reason is documented, such as the web address of a section.
  virtual String getReasonDoc() = 0;
  // The processor's code or rule name, such as "XTDE0040" or "cvc-id.1".
  virtual String getReasonID() = 0;
  // The values inserted into the reason; may be nil.
  virtual Ref<IyFastStringList> getReasonParameters() = 0;
  virtual TyXMLErrSeverity getSeverity() = 0;
};
Y_REGISTER_INTERFACE(IyXMLErr);

struct IyXMLErrs : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{A2227DBE-8F01-47D9-991B-D0290FD8CD2B}");
  virtual String getDescription() = 0;
  virtual void setDescription(StringView Description) = 0;
  virtual Integer getCount() = 0;
  virtual Ref<IyXMLErr> getXMLErr(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyXMLErrs);

// A list of messages that several message lists may share.
using IyXMLErrList = IyFastObjectList<IyXMLErr>;
using CyXMLErrList = CyFastObjectList<IyXMLErr>;

// An empty reason stays empty; otherwise "." is appended unless the reason
// ends in ".", "!" or "?".
String AppendPeriodIfMissing(StringView Reason);

// The fields and answers of a message. A nil processor information or
// location given to a constructor is taken as the default: empty names, and
// an empty URL text with every position -1.
class CyXMLErrBase : public CyObject, public virtual IyXMLErr {
 public:
  Ref<IyProcessorInfo> getProcessorInfo() override { return _ProcessorInfo; }
  Ref<IyXMLLocation> getLocation() override { return _Location; }
  String getReason() override { return AppendPeriodIfMissing(_Reason); }
  String getReasonDoc() override { return _ReasonDoc; }
  String getReasonID() override { return _ReasonID; }
  Ref<IyFastStringList> getReasonParameters() override { return _ReasonParameters; }
  TyXMLErrSeverity getSeverity() override { return _Severity; }
  // Orders messages by their locations; any other object by identity.
  Int64 CompareToObject(const Ref<IyObject>& O) override;

 protected:
  CyXMLErrBase(const Ref<IyProcessorInfo>& ProcessorInfo, const Ref<IyXMLLocation>& Location, StringView Reason,
               StringView ReasonDoc, StringView ReasonID, const Ref<IyFastStringList>& ReasonParameters,
               TyXMLErrSeverity Severity);
  ~CyXMLErrBase() override = default;

 private:
  Ref<IyProcessorInfo> _ProcessorInfo;
  Ref<IyXMLLocation> _Location;
  String _Reason, _ReasonDoc, _ReasonID;
  Ref<IyFastStringList> _ReasonParameters;
  TyXMLErrSeverity _Severity;
};

// A message. What a constructor does not take has its default: processor
// information with empty names, a location with an empty URL text and every
// position -1, empty reason documentation and identifier, no parameters
// (nil) and severity errOk.
class CyXMLErr final : public CyXMLErrBase {
 public:
  CyXMLErr(const Ref<IyProcessorInfo>& ProcessorInfo, const Ref<IyXMLLocation>& Location, StringView Reason,
           StringView ReasonDoc, StringView ReasonID, const Ref<IyFastStringList>& ReasonParameters,
           TyXMLErrSeverity Severity);
  CyXMLErr(const Ref<IyProcessorInfo>& ProcessorInfo, const Ref<IyXMLLocation>& Location, StringView Reason);
  // From an MSXML error: its URL text, address and XPath (no line or
  // column), reason fields and parameters; its severity mapped. A severity
  // outside the four raises an assertion failure.
  CyXMLErr(const Ref<IyProcessorInfo>& ProcessorInfo, const Ref<IyMSXMLError>& MSXMLError);
  CyXMLErr(const Ref<IyXMLLocation>& Location, StringView Reason, StringView ReasonDoc, StringView ReasonID,
           TyXMLErrSeverity Severity);
  CyXMLErr(const Ref<IyXMLLocation>& Location, StringView Reason, TyXMLErrSeverity Severity);
  CyXMLErr(const Ref<IyXMLLocation>& Location, StringView Reason);
  explicit CyXMLErr(const Ref<IyXMLLocation>& Location);
  CyXMLErr(StringView URL, StringView Reason, StringView ReasonDoc, StringView ReasonID, TyXMLErrSeverity Severity);
  CyXMLErr(StringView URL, StringView Reason, TyXMLErrSeverity Severity);
  CyXMLErr(StringView Reason, StringView ReasonDoc, StringView ReasonID, TyXMLErrSeverity Severity);
  CyXMLErr(StringView Reason, TyXMLErrSeverity Severity);
  explicit CyXMLErr(StringView Reason);
};

// A message of a processor that cannot run at all. Its reason parameters
// are always a list (a new empty one).
class CyFatalXMLErr final : public CyXMLErrBase {
 public:
  CyFatalXMLErr(const Ref<IyProcessorInfo>& ProcessorInfo, const Ref<IyXMLLocation>& Location, StringView Reason,
                StringView ReasonDoc, StringView ReasonID, TyXMLErrSeverity Severity);
  CyFatalXMLErr(const Ref<IyProcessorInfo>& ProcessorInfo, const Ref<IyXMLLocation>& Location, StringView Reason,
                TyXMLErrSeverity Severity);
  CyFatalXMLErr(const Ref<IyProcessorInfo>& ProcessorInfo, StringView URL, StringView Reason, StringView ReasonDoc,
                StringView ReasonID, TyXMLErrSeverity Severity);
  CyFatalXMLErr(const Ref<IyProcessorInfo>& ProcessorInfo, StringView URL, StringView Reason,
                TyXMLErrSeverity Severity);
};

// A list of messages in the order they were added, with a caption.
class CyXMLErrs final : public CyObject, public virtual IyXMLErrs {
 public:
  CyXMLErrs();
  explicit CyXMLErrs(const std::vector<Ref<IyXMLErr>>& XMLErrs);
  // All messages of the lists in turn; their captions are dropped.
  explicit CyXMLErrs(const std::vector<Ref<IyXMLErrs>>& XMLErrs);
  // Uses and shares the given list.
  explicit CyXMLErrs(const Ref<IyXMLErrList>& XMLErrs);
  CyXMLErrs(const Ref<IyXMLErrList>& XMLErrs, StringView Description);
  explicit CyXMLErrs(const Ref<IyXMLErr>& XMLErr);

  String getDescription() override { return _Description; }
  void setDescription(StringView Description) override { _Description = String(Description); }
  Integer getCount() override { return _XMLErrs->getCount(); }
  Ref<IyXMLErr> getXMLErr(Integer Index) override;

 private:
  String _Description;
  Ref<IyXMLErrList> _XMLErrs;
};

// The list of exactly one fatal message: getCount is 1 and getXMLErr answers
// the message for any index. FormatStr and Args make the reason.
class CyFatalXMLErrs final : public CyObject, public virtual IyXMLErrs {
 public:
  CyFatalXMLErrs(const Ref<IyProcessorInfo>& ProcessorInfo, const Ref<IyXMLLocation>& Location, StringView FormatStr,
                 TyFormatArgs Args, StringView ReasonDoc, StringView ReasonID, TyXMLErrSeverity Severity);
  CyFatalXMLErrs(const Ref<IyProcessorInfo>& ProcessorInfo, const Ref<IyXMLLocation>& Location, StringView FormatStr,
                 TyFormatArgs Args, TyXMLErrSeverity Severity);
  CyFatalXMLErrs(const Ref<IyProcessorInfo>& ProcessorInfo, const Ref<IyXMLLocation>& Location, StringView Reason,
                 StringView ReasonDoc, StringView ReasonID, TyXMLErrSeverity Severity);
  CyFatalXMLErrs(const Ref<IyProcessorInfo>& ProcessorInfo, const Ref<IyXMLLocation>& Location, StringView Reason,
                 TyXMLErrSeverity Severity);
  CyFatalXMLErrs(const Ref<IyProcessorInfo>& ProcessorInfo, StringView URL, StringView FormatStr, TyFormatArgs Args,
                 StringView ReasonDoc, StringView ReasonID, TyXMLErrSeverity Severity);
  CyFatalXMLErrs(const Ref<IyProcessorInfo>& ProcessorInfo, StringView URL, StringView FormatStr, TyFormatArgs Args,
                 TyXMLErrSeverity Severity);
  CyFatalXMLErrs(const Ref<IyProcessorInfo>& ProcessorInfo, StringView URL, StringView Reason, StringView ReasonDoc,
                 StringView ReasonID, TyXMLErrSeverity Severity);
  CyFatalXMLErrs(const Ref<IyProcessorInfo>& ProcessorInfo, StringView URL, StringView Reason,
                 TyXMLErrSeverity Severity);

  String getDescription() override { return _Description; }
  void setDescription(StringView Description) override { _Description = String(Description); }
  Integer getCount() override { return 1; }
  Ref<IyXMLErr> getXMLErr(Integer) override { return _XMLErr; }

 private:
  String _Description;
  Ref<IyXMLErr> _XMLErr;
};

// At most the first 100 messages of a live list; the caption is the list's.
class CyXMLErrsMaxCount final : public CyObject, public virtual IyXMLErrs {
 public:
  static constexpr Integer MaxCount = 100;
  explicit CyXMLErrsMaxCount(const Ref<IyXMLErrs>& XMLErrs) : _XMLErrs(XMLErrs) {}

  String getDescription() override { return _XMLErrs->getDescription(); }
  void setDescription(StringView Description) override { _XMLErrs->setDescription(Description); }
  Integer getCount() override;
  Ref<IyXMLErr> getXMLErr(Integer Index) override;

 private:
  Ref<IyXMLErrs> _XMLErrs;
};

// A copy, made once, of the messages of a list that the filter does not
// drop, with the list's caption at that moment. Later changes of the list
// are not seen; the copy's caption is its own.
class CyXMLErrsFilter : public CyObject, public virtual IyXMLErrs {
 public:
  using TyDrop = bool (*)(IyXMLErr& XMLErr);
  CyXMLErrsFilter(const Ref<IyXMLErrs>& XMLErrs, TyDrop Drop);

  String getDescription() override { return _XMLErrs->getDescription(); }
  void setDescription(StringView Description) override { _XMLErrs->setDescription(Description); }
  Integer getCount() override { return _XMLErrs->getCount(); }
  Ref<IyXMLErr> getXMLErr(Integer Index) override { return _XMLErrs->getXMLErr(Index); }

 protected:
  ~CyXMLErrsFilter() override = default;

 private:
  Ref<IyXMLErrs> _XMLErrs;
};

// Drops the ID and IDREF errors of XML Schema validation (cvc-id.1 to 3).
class CyXMLErrsIgnoreIDREF final : public CyXMLErrsFilter {
 public:
  explicit CyXMLErrsIgnoreIDREF(const Ref<IyXMLErrs>& XMLErrs);
};

// Drops termination errors and the codes FODC0002, FODC0005 and FOUT1170.
class CyXMLErrsIgnoreTermination final : public CyXMLErrsFilter {
 public:
  explicit CyXMLErrsIgnoreTermination(const Ref<IyXMLErrs>& XMLErrs);
};

// Drops warnings.
class CyXMLErrsIgnoreWarnings final : public CyXMLErrsFilter {
 public:
  explicit CyXMLErrsIgnoreWarnings(const Ref<IyXMLErrs>& XMLErrs);
};

// Drops warnings and the codes FORG0001, XTDE0980 and XPTY0004.
class CyXMLErrsIgnoreWarningsFORG0001XTDE0980XPTY0004 final : public CyXMLErrsFilter {
 public:
  explicit CyXMLErrsIgnoreWarningsFORG0001XTDE0980XPTY0004(const Ref<IyXMLErrs>& XMLErrs);
};

// Drops warnings and a missing initial template (XTDE0040).
class CyXMLErrsIgnoreInitialTemplateDoesNotExistAndWarning final : public CyXMLErrsFilter {
 public:
  explicit CyXMLErrsIgnoreInitialTemplateDoesNotExistAndWarning(const Ref<IyXMLErrs>& XMLErrs);
};
