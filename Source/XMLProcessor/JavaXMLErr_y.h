// The errors a Java processor call reports, read from the error writer's
// text.
//
// The text is a sequence of records, each followed by two U+FFFF; within a
// record the fields are separated by one U+FFFF and each field starts with a
// label of fixed length that is skipped unread:
//
//   field  label  value
//   0      4      URL of the document
//   1      5      line, decimal
//   2      8      column, decimal
//   3      7      character offset, decimal
//   4      7      reason (trimmed; a full stop added unless raw)
//   5      10     documentation of the reason
//   6      9      reason identifier (the processor's error key)
//   7      9      severity word: E error, F fatal, M info, O ok,
//                 T termination, W warning, by its first character
//   8...   16     one reason parameter each
//
// The list only cuts the text into records; an error cuts its record into
// fields once and interprets each field on first request. A record the
// reader cannot take apart (fewer than eight fields, a field shorter than
// its label, an unknown severity letter) reads as one error saying that the
// report is malformed, showing the record; nothing is read outside it.
#pragma once

#include <utility>
#include <vector>

#include "XML/XMLErr_y.h"

class CyJavaXMLErrs final : public CyObject, public virtual IyXMLErrs {
 public:
  CyJavaXMLErrs(const Ref<IyProcessorInfo>& ProcessorInfo, StringView Errors, bool ReasonRaw);

  String getDescription() override { return _Description; }
  void setDescription(StringView Description) override { _Description = String(Description); }
  Integer getCount() override { return _Errors->getCount(); }
  // A new error object on every call.
  Ref<IyXMLErr> getXMLErr(Integer Index) override;

 private:
  String _Description;
  Ref<IyFastStringList> _Errors;
  Ref<IyProcessorInfo> _ProcessorInfo;
  bool _ReasonRaw;
};

class CyJavaXMLErr final : public CyObject, public virtual IyXMLErr {
 public:
  // Error: one record followed by its two U+FFFF.
  CyJavaXMLErr(const Ref<IyProcessorInfo>& ProcessorInfo, StringView Error, bool ReasonRaw);

  Ref<IyProcessorInfo> getProcessorInfo() override { return _ProcessorInfo; }
  // Raises the conversion failure when a line, column or offset is not a
  // decimal integer; nothing is kept then.
  Ref<IyXMLLocation> getLocation() override;
  String getReason() override;
  String getReasonDoc() override;
  String getReasonID() override;
  Ref<IyFastStringList> getReasonParameters() override;
  TyXMLErrSeverity getSeverity() override;
  String getReasonW3CDocumentation() { return String(); }
  // Orders errors by their locations; anything else as a plain object.
  Int64 CompareToObject(const Ref<IyObject>& O) override;

  // The reason of a record that cannot be read; %s is the record.
  static constexpr const Char* MalformedReason = u"The processor reported an error that cannot be read: \"%s\"";

 private:
  Ref<IyProcessorInfo> _ProcessorInfo;
  String _Error;
  // Start and length of each field inside _Error, field 0 first.
  std::vector<std::pair<size_t, size_t>> _ErrorParts;
  bool _Malformed = false;
  Ref<IyXMLLocation> _Location;
  String _Reason, _ReasonDoc, _ReasonID;
  Ref<IyFastStringList> _ReasonParameters;
  bool _ReasonRaw;
  TyXMLErrSeverity _Severity = errOk;

  // Field Index after its label of LabelLength characters.
  StringView Field(size_t Index, size_t LabelLength) const;
};

// The severity of a severity word's first character; false for a letter
// outside the table.
bool JavaSeverityOfLetter(Char Letter, TyXMLErrSeverity& Severity);
