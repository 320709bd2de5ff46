// The records of the XML engine's errors before they enter the error model:
// one error of an operation (IyXMLError) with its all-errors list
// (IyMSXMLErrors of IyMSXMLError), made from a failed load's parse error,
// from a raised engine error or from the caller's texts; and the two URL
// functions that turn URLs as the engine reports them into the system's
// form. Every record is immutable.
#pragma once

#include <vector>

#include "XML/MSXML6_y.h"
#include "XML/MSXMLError_y.h"

// The system's text for the failure code E_FAIL, as the engine's records
// use it for an empty reason.
String EFailMessage();

struct IyMSXMLErrors : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5E0A8B31-7C2D-4F19-9A64-2B8D3E1F0C57}");
  virtual Integer getCount() = 0;
  virtual Ref<IyMSXMLError> getMSXMLErrors(Integer Index) = 0;
};
Y_REGISTER_INTERFACE(IyMSXMLErrors);

struct IyXMLError : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{C3A1E7F2-9B48-4D06-8E25-71F4A0B9D3C8}");
  virtual String getLongDisplayMessage() = 0;
  virtual String getShortDisplayMessage() = 0;
  virtual String getURL() = 0;
  virtual Integer getLine() = 0;
  virtual Integer getLinepos() = 0;
  virtual String getReason() = 0;
  virtual Integer getReasonCode() = 0;
  virtual Ref<IyXMLAddress> getXMLAddressWithText() = 0;
  virtual String getXPath() = 0;
  // Every error of the failed operation, or nil when the engine gave none.
  virtual Ref<IyMSXMLErrors> getMSXMLErrors() = 0;
};
Y_REGISTER_INTERFACE(IyXMLError);

class CyMSXMLError final : public CyObject, public virtual IyMSXMLError {
 public:
  CyMSXMLError(StringView URL, StringView Reason, StringView ReasonDoc, StringView ReasonID,
               TyMSXMLErrorSeverity Severity, Integer Line, Integer Linepos, const Ref<IyXMLAddress>& XMLAddress,
               StringView XPath);
  CyMSXMLError(StringView URL, StringView Reason, TyMSXMLErrorSeverity Severity, Integer Line, Integer Linepos,
               const Ref<IyXMLAddress>& XMLAddress, StringView XPath);
  // One entry of the engine's all-errors list. With URLs given, its URL is
  // taken from there when the engine's text is the one converted last
  // (the entries of one list nearly all name one document), else
  // converted and kept there.
  struct TyConvertedURL {
    bool Made = false;
    String EngineURL, URL;
  };
  explicit CyMSXMLError(const Ref<IXMLDOMParseError2>& XMLDOMParseError2, TyConvertedURL* URLs = nullptr);

  Integer getLine() override { return _Line; }
  Integer getLinepos() override { return _Linepos; }
  String getReason() override { return _Reason; }
  String getReasonDoc() override { return _ReasonDoc; }
  String getReasonID() override { return _ReasonID; }
  Ref<IyFastStringList> getReasonParameters() override { return _ReasonParameters; }
  TyMSXMLErrorSeverity getSeverity() override { return _Severity; }
  String getURL() override { return _URL; }
  Ref<IyXMLAddress> getXMLAddressWithText() override { return _XMLAddress; }
  String getXPath() override { return _XPath; }

 private:
  Integer _Line = -1, _Linepos = -1;
  String _Reason, _ReasonDoc, _ReasonID;
  Ref<IyFastStringList> _ReasonParameters;
  TyMSXMLErrorSeverity _Severity = sevError;
  String _URL;
  Ref<IyXMLAddress> _XMLAddress;
  String _XPath;
};

class CyMSXMLErrors final : public CyObject, public virtual IyMSXMLErrors {
 public:
  explicit CyMSXMLErrors(const Ref<IXMLDOMParseError2>& XMLDOMParseError2);
  explicit CyMSXMLErrors(const std::vector<Ref<IyMSXMLError>>& MSXMLErrors);
  Integer getCount() override { return static_cast<Integer>(_MSXMLErrors.size()); }
  Ref<IyMSXMLError> getMSXMLErrors(Integer Index) override;

 private:
  std::vector<Ref<IyMSXMLError>> _MSXMLErrors;
};

class CyXMLError final : public CyObject, public virtual IyXMLError {
 public:
  // The seven constructors of the record.
  static Ref<IyXMLError> Create_AAA(const std::vector<Ref<IyMSXMLError>>& MSXMLErrors);
  static Ref<IyXMLError> Create_BBB(StringView URL, Integer Line, Integer Linepos, StringView Reason,
                                    Integer ReasonCode, const Ref<IyXMLAddress>& XMLAddress, StringView XPath);
  static Ref<IyXMLError> Create_CCC(StringView URL, Integer Line, Integer Linepos, StringView Reason,
                                    Integer ReasonCode);
  static Ref<IyXMLError> Create_DDD(StringView URL, StringView FormatStr, TyFormatArgs Args);
  static Ref<IyXMLError> Create_EEE(StringView URL, StringView FormatStr, TyFormatArgs Args, Integer ReasonCode);
  // From the parse error of a failed load of the document at URL.
  static Ref<IyXMLError> Create_FFF(StringView URL, const Ref<IXMLDOMParseError>& XMLDOMParseError);
  // From a raised error; the engine's errors give their code.
  static Ref<IyXMLError> Create_GGG(const std::exception& E);

  String getLongDisplayMessage() override;
  String getShortDisplayMessage() override;
  String getURL() override { return _URL; }
  Integer getLine() override { return _Line; }
  Integer getLinepos() override { return _Linepos; }
  String getReason() override { return _Reason; }
  Integer getReasonCode() override { return _ReasonCode; }
  Ref<IyXMLAddress> getXMLAddressWithText() override { return _XMLAddress; }
  String getXPath() override { return _XPath; }
  Ref<IyMSXMLErrors> getMSXMLErrors() override { return _MSXMLErrors; }

  CyXMLError() = default;

 private:
  String _URL;
  Integer _Line = -1, _Linepos = -1;
  String _Reason;
  Integer _ReasonCode = -1;
  Ref<IyXMLAddress> _XMLAddress;
  String _XPath;
  Ref<IyMSXMLErrors> _MSXMLErrors;
};

// The system's URL for a URL as the engine reports it: a file URL of a
// path, with the internal schemes mapped back.
String URLFromMSXMLURL(StringView Text);
// The URL with its folders, file name and extension unescaped and escaped
// again.
String NormalizeURLEscaping(StringView URL);
