// IyObject and CyObject: the comparison and conversion protocol that every
// framework object speaks, and CyAutoObject for dual automation interfaces.
//
// Containers find elements with IsSameAsObject, sort them with
// CompareToObject and print them with getToStr. A plain object compares by
// identity; value classes (the boxed values) override CompareToObject and the
// conversions.
#pragma once

#include "System/Object_xT.h"

struct IyObject : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{0F76E3BB-D4C2-40E3-985C-15185FEDB35F}");

  virtual Int64 CompareToBoolean(bool V) = 0;
  virtual Int64 CompareToChar(Char V) = 0;
  virtual Int64 CompareToObject(const Ref<IyObject>& O) = 0;
  virtual Int64 CompareToInteger(Integer V) = 0;
  virtual Int64 CompareToNativeUInt(NativeUInt V) = 0;
  virtual Int64 CompareToString(StringView V) = 0;
  virtual bool IsSameAsBoolean(bool V) = 0;
  virtual bool IsSameAsChar(Char V) = 0;
  virtual bool IsSameAsInteger(Integer V) = 0;
  virtual bool IsSameAsNativeUInt(NativeUInt V) = 0;
  virtual bool IsSameAsObject(const Ref<IyObject>& O) = 0;
  virtual bool IsSameAsString(StringView V) = 0;
  virtual bool getToBoolean() = 0;
  virtual Char getToChar() = 0;
  virtual Integer getToInteger() = 0;
  virtual Int64 getToInt64() = 0;
  virtual NativeUInt getToNativeUInt() = 0;
  virtual String getToStr() = 0;
};
Y_REGISTER_INTERFACE(IyObject);

class CyObject : public TxObject, public virtual IyObject {
 public:
  Int64 CompareToBoolean(bool V) override;
  Int64 CompareToChar(Char V) override;
  // Identity order: nil first, then objects by the address of their root.
  Int64 CompareToObject(const Ref<IyObject>& O) override;
  Int64 CompareToInteger(Integer V) override;
  Int64 CompareToNativeUInt(NativeUInt V) override;
  Int64 CompareToString(StringView V) override;
  bool IsSameAsBoolean(bool V) override;
  bool IsSameAsChar(Char V) override;
  bool IsSameAsInteger(Integer V) override;
  bool IsSameAsNativeUInt(NativeUInt V) override;
  bool IsSameAsObject(const Ref<IyObject>& O) override;
  bool IsSameAsString(StringView V) override;
  // A plain object has no value: each conversion ends the process as a
  // state that must never occur.
  bool getToBoolean() override;
  Char getToChar() override;
  Integer getToInteger() override;
  Int64 getToInt64() override;
  NativeUInt getToNativeUInt() override;
  String getToStr() override;

 protected:
  ~CyObject() override = default;
};

// Windows' late-binding interface (COM), kept so that dual interfaces keep
// their shape; late binding itself is not supported.
struct IDispatch : virtual IxObject {
  static constexpr TGUID IID = MakeGUID("{00020400-0000-0000-C000-000000000046}");
  virtual HRESULT GetTypeInfoCount(Integer& Count) = 0;
  virtual HRESULT GetTypeInfo(Integer Index, Integer LocaleID, void*& TypeInfo) = 0;
  virtual HRESULT GetIDsOfNames(const TGUID& IID, void* Names, Integer NameCount, Integer LocaleID, void* DispIDs) = 0;
  virtual HRESULT Invoke(Integer DispID, const TGUID& IID, Integer LocaleID, uint16_t Flags, void* Params,
                         void* VarResult, void* ExcepInfo, void* ArgErr) = 0;
};
Y_REGISTER_INTERFACE(IDispatch);

class CyAutoObject : public CyObject, public virtual IDispatch {
 public:
  // Every late-bound call ends the process as a state that must never occur.
  HRESULT GetTypeInfoCount(Integer& Count) override;
  HRESULT GetTypeInfo(Integer Index, Integer LocaleID, void*& TypeInfo) override;
  HRESULT GetIDsOfNames(const TGUID& IID, void* Names, Integer NameCount, Integer LocaleID, void* DispIDs) override;
  HRESULT Invoke(Integer DispID, const TGUID& IID, Integer LocaleID, uint16_t Flags, void* Params, void* VarResult,
                 void* ExcepInfo, void* ArgErr) override;

 protected:
  ~CyAutoObject() override = default;
};
