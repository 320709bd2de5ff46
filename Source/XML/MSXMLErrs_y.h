// The engine's error records seen through the error model: a list over one
// IyXMLError (its all-errors list when it has one, else the record itself)
// and the two error views. The views read the record on every call and
// copy nothing.
#pragma once

#include "XML/MSXMLErrors_y.h"
#include "XML/XMLErr_y.h"

class CyMSXMLErrs final : public CyObject, public virtual IyXMLErrs {
 public:
  CyMSXMLErrs(const Ref<IyProcessorInfo>& ProcessorInfo, const Ref<IyXMLError>& XMLError)
      : _ProcessorInfo(ProcessorInfo), _XMLError(XMLError) {}
  String getDescription() override { return _Description; }
  void setDescription(StringView Description) override { _Description = Description; }
  Integer getCount() override;
  Ref<IyXMLErr> getXMLErr(Integer Index) override;

 private:
  String _Description;
  Ref<IyProcessorInfo> _ProcessorInfo;
  Ref<IyXMLError> _XMLError;
};

class CyMSXMLErrByMSXMLError final : public CyObject, public virtual IyXMLErr {
 public:
  CyMSXMLErrByMSXMLError(const Ref<IyProcessorInfo>& ProcessorInfo, const Ref<IyMSXMLError>& MSXMLError)
      : _ProcessorInfo(ProcessorInfo), _MSXMLError(MSXMLError) {}
  Ref<IyProcessorInfo> getProcessorInfo() override { return _ProcessorInfo; }
  Ref<IyXMLLocation> getLocation() override;
  String getReason() override { return AppendPeriodIfMissing(_MSXMLError->getReason()); }
  String getReasonDoc() override { return String(); }
  String getReasonID() override { return _MSXMLError->getReasonID(); }
  Ref<IyFastStringList> getReasonParameters() override { return _MSXMLError->getReasonParameters(); }
  // A severity outside the four ends the process as a state that must
  // never occur.
  TyXMLErrSeverity getSeverity() override;
  Int64 CompareToObject(const Ref<IyObject>& O) override;

 private:
  Ref<IyProcessorInfo> _ProcessorInfo;
  Ref<IyMSXMLError> _MSXMLError;
};

class CyMSXMLErrByXMLError final : public CyObject, public virtual IyXMLErr {
 public:
  CyMSXMLErrByXMLError(const Ref<IyProcessorInfo>& ProcessorInfo, const Ref<IyXMLError>& XMLError)
      : _ProcessorInfo(ProcessorInfo), _XMLError(XMLError) {}
  Ref<IyProcessorInfo> getProcessorInfo() override { return _ProcessorInfo; }
  Ref<IyXMLLocation> getLocation() override;
  String getReason() override { return AppendPeriodIfMissing(_XMLError->getReason()); }
  String getReasonDoc() override { return String(); }
  String getReasonID() override;
  Ref<IyFastStringList> getReasonParameters() override { return New<CyFastStringList>(); }
  TyXMLErrSeverity getSeverity() override { return errError; }
  Int64 CompareToObject(const Ref<IyObject>& O) override;

 private:
  Ref<IyProcessorInfo> _ProcessorInfo;
  Ref<IyXMLError> _XMLError;
};
