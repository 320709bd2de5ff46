// Boxed values: one character, 32-bit integer, 64-bit unsigned integer or
// text wrapped in a framework object, so that it can live in the generic
// containers, key the keyed containers and compare by value through the
// IyObject protocol.
//
// A boxed value never changes after construction; operations that produce
// another value return a new object, even when the value is unchanged.
// CompareToObject compares the own value with the same conversion of the
// other object (getToChar, getToInteger, getToNativeUInt or getToStr), so
// the other object may be of any class that offers it. The conversions that
// make no sense for a kind end the process as states that must never occur.
#pragma once

#include "System/Object_y.h"
#include "System/String_y.h"

struct IyChar : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{E4CB38A4-6D83-4EF9-B1AF-0BC3E01AFE65}");
  virtual Ref<IyChar> ToLower() = 0;
  virtual Ref<IyChar> ToUpper() = 0;
  virtual Char getValue() = 0;
};
Y_REGISTER_INTERFACE(IyChar);

struct IyInteger : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{7EF52657-A04C-426A-92AE-E036C0667CBA}");
  // yInteger::Capacity(Count); the boxed value takes no part.
  virtual Integer Capacity(Integer Count) = 0;
  virtual Integer Max(const Ref<IyInteger>& O) = 0;
  virtual Integer Max(Integer V) = 0;
  virtual Integer Min(const Ref<IyInteger>& O) = 0;
  virtual Integer Min(Integer V) = 0;
  virtual Integer getValue() = 0;
};
Y_REGISTER_INTERFACE(IyInteger);

struct IyNativeUInt : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{CF2B4FD8-2422-44AC-A3FA-9A418E5DFAE9}");
  virtual NativeUInt getValue() = 0;
};
Y_REGISTER_INTERFACE(IyNativeUInt);

// The string helpers of yString on the boxed text. Each operation passes the
// boxed text as V of the yString operation of the same name; an argument
// given as an IyString passes its getToStr; text results come as new
// CyString objects; the out-positions of the parts by occurrence are
// dropped. Replace is case-sensitive.
struct IyString : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{CA719AF0-3D25-476D-A71E-17EA0A46C554}");
  using RString = Ref<IyString>;

  virtual Integer IndexOf(Integer Head, Integer SubVOrder, bool SubVInclude, const RString& SubO, Integer Tail) = 0;
  virtual Integer IndexOf(Integer Head, Integer SubVOrder, bool SubVInclude, StringView SubV, Integer Tail) = 0;
  virtual Integer IndexOf(Integer Head, Integer SubVOrder, bool SubVInclude, const RString& SubO) = 0;
  virtual Integer IndexOf(Integer Head, Integer SubVOrder, bool SubVInclude, StringView SubV) = 0;
  virtual Integer IndexOf(Integer SubVOrder, bool SubVInclude, const RString& SubO, Integer Tail) = 0;
  virtual Integer IndexOf(Integer SubVOrder, bool SubVInclude, StringView SubV, Integer Tail) = 0;
  virtual Integer IndexOf(Integer SubVOrder, bool SubVInclude, const RString& SubO) = 0;
  virtual Integer IndexOf(Integer SubVOrder, bool SubVInclude, StringView SubV) = 0;
  virtual RString LeftString(Integer Tail) = 0;
  virtual RString MiddString(Integer Head, Integer Tail) = 0;
  virtual RString RightString(Integer Head) = 0;
  virtual RString LeftString(Integer SubVOrder, bool SubVInclude, const RString& SubO) = 0;
  virtual RString LeftString(Integer SubVOrder, bool SubVInclude, StringView SubV) = 0;
  virtual RString MiddString(Integer Head, Integer SubV1Order, bool SubV1Include, const RString& SubO1,
                             Integer SubV2Order, bool SubV2Include, const RString& SubO2, Integer Tail) = 0;
  virtual RString MiddString(Integer Head, Integer SubV1Order, bool SubV1Include, StringView SubV1, Integer SubV2Order,
                             bool SubV2Include, StringView SubV2, Integer Tail) = 0;
  virtual RString MiddString(Integer Head, Integer SubV1Order, bool SubV1Include, const RString& SubO1,
                             Integer SubV2Order, bool SubV2Include, const RString& SubO2) = 0;
  virtual RString MiddString(Integer Head, Integer SubV1Order, bool SubV1Include, StringView SubV1, Integer SubV2Order,
                             bool SubV2Include, StringView SubV2) = 0;
  virtual RString MiddString(Integer SubV1Order, bool SubV1Include, const RString& SubO1, Integer SubV2Order,
                             bool SubV2Include, const RString& SubO2, Integer Tail) = 0;
  virtual RString MiddString(Integer SubV1Order, bool SubV1Include, StringView SubV1, Integer SubV2Order,
                             bool SubV2Include, StringView SubV2, Integer Tail) = 0;
  virtual RString MiddString(Integer SubV1Order, bool SubV1Include, const RString& SubO1, Integer SubV2Order,
                             bool SubV2Include, const RString& SubO2) = 0;
  virtual RString MiddString(Integer SubV1Order, bool SubV1Include, StringView SubV1, Integer SubV2Order,
                             bool SubV2Include, StringView SubV2) = 0;
  virtual RString RightString(Integer SubVOrder, bool SubVInclude, const RString& SubO) = 0;
  virtual RString RightString(Integer SubVOrder, bool SubVInclude, StringView SubV) = 0;
  virtual RString ToLower() = 0;
  virtual RString ToUpper() = 0;
  virtual RString Replace(const RString& OldO, const RString& NewO) = 0;
  virtual RString Replace(StringView OldV, StringView NewV) = 0;
  virtual RString Replace(const TyArrayOfString& OldO, const RString& NewO) = 0;
  virtual RString Replace(const TyArrayOfString& OldO, StringView NewV) = 0;
  virtual RString Normalize() = 0;
  virtual RString Trim() = 0;
  virtual bool IsWhitespace() = 0;
  virtual Integer Count(Char C) = 0;
  virtual bool Contains(const RString& SubO) = 0;
  virtual bool Contains(StringView SubV) = 0;
  virtual bool StartsWith(const RString& SubO) = 0;
  virtual bool StartsWith(StringView SubV) = 0;
  virtual bool EndsWith(const RString& SubO) = 0;
  virtual bool EndsWith(StringView SubV) = 0;
  virtual String getValue() = 0;
};
Y_REGISTER_INTERFACE(IyString);

class CyChar : public CyObject, public virtual IyChar {
 public:
  explicit CyChar(Char Value) : _Value(Value) {}

  // yChar::CompareTo(own character, O's getToChar).
  Int64 CompareToObject(const Ref<IyObject>& O) override;
  bool getToBoolean() override;  // ends the process
  Char getToChar() override;
  Integer getToInteger() override;
  Int64 getToInt64() override;
  NativeUInt getToNativeUInt() override;
  String getToStr() override;  // ends the process

  Ref<IyChar> ToLower() override;
  Ref<IyChar> ToUpper() override;
  virtual bool IsWhitespace();
  Char getValue() override;

 protected:
  ~CyChar() override = default;

 private:
  const Char _Value;
};

class CyInteger : public CyObject, public virtual IyInteger {
 public:
  explicit CyInteger(Integer Value) : _Value(Value) {}

  // The exact difference of the own value and O's getToInteger.
  Int64 CompareToObject(const Ref<IyObject>& O) override;
  bool getToBoolean() override;  // ends the process
  Char getToChar() override;
  Integer getToInteger() override;
  Int64 getToInt64() override;
  NativeUInt getToNativeUInt() override;
  String getToStr() override;

  Integer Capacity(Integer Count) override;
  Integer Max(const Ref<IyInteger>& O) override;
  Integer Max(Integer V) override;
  Integer Min(const Ref<IyInteger>& O) override;
  Integer Min(Integer V) override;
  Integer getValue() override;

 protected:
  ~CyInteger() override = default;

 private:
  const Integer _Value;
};

class CyNativeUInt : public CyObject, public virtual IyNativeUInt {
 public:
  explicit CyNativeUInt(NativeUInt Value) : _Value(Value) {}

  // -1, 0 or 1 by unsigned order of the own value and O's getToNativeUInt.
  Int64 CompareToObject(const Ref<IyObject>& O) override;
  bool getToBoolean() override;  // ends the process
  Char getToChar() override;
  Integer getToInteger() override;
  Int64 getToInt64() override;
  NativeUInt getToNativeUInt() override;
  String getToStr() override;

  NativeUInt getValue() override;

 protected:
  ~CyNativeUInt() override = default;

 private:
  const NativeUInt _Value;
};

class CyString : public CyObject, public virtual IyString {
 public:
  explicit CyString(StringView Value) : _Value(Value) {}

  // Case-sensitive ordinal order of the own text and O's getToStr.
  Int64 CompareToObject(const Ref<IyObject>& O) override;
  bool getToBoolean() override;
  Char getToChar() override;  // ends the process
  Integer getToInteger() override;
  Int64 getToInt64() override;
  NativeUInt getToNativeUInt() override;
  String getToStr() override;

  Integer IndexOf(Integer Head, Integer SubVOrder, bool SubVInclude, const RString& SubO, Integer Tail) override;
  Integer IndexOf(Integer Head, Integer SubVOrder, bool SubVInclude, StringView SubV, Integer Tail) override;
  Integer IndexOf(Integer Head, Integer SubVOrder, bool SubVInclude, const RString& SubO) override;
  Integer IndexOf(Integer Head, Integer SubVOrder, bool SubVInclude, StringView SubV) override;
  Integer IndexOf(Integer SubVOrder, bool SubVInclude, const RString& SubO, Integer Tail) override;
  Integer IndexOf(Integer SubVOrder, bool SubVInclude, StringView SubV, Integer Tail) override;
  Integer IndexOf(Integer SubVOrder, bool SubVInclude, const RString& SubO) override;
  Integer IndexOf(Integer SubVOrder, bool SubVInclude, StringView SubV) override;
  RString LeftString(Integer Tail) override;
  RString MiddString(Integer Head, Integer Tail) override;
  RString RightString(Integer Head) override;
  RString LeftString(Integer SubVOrder, bool SubVInclude, const RString& SubO) override;
  RString LeftString(Integer SubVOrder, bool SubVInclude, StringView SubV) override;
  RString MiddString(Integer Head, Integer SubV1Order, bool SubV1Include, const RString& SubO1, Integer SubV2Order,
                     bool SubV2Include, const RString& SubO2, Integer Tail) override;
  RString MiddString(Integer Head, Integer SubV1Order, bool SubV1Include, StringView SubV1, Integer SubV2Order,
                     bool SubV2Include, StringView SubV2, Integer Tail) override;
  RString MiddString(Integer Head, Integer SubV1Order, bool SubV1Include, const RString& SubO1, Integer SubV2Order,
                     bool SubV2Include, const RString& SubO2) override;
  RString MiddString(Integer Head, Integer SubV1Order, bool SubV1Include, StringView SubV1, Integer SubV2Order,
                     bool SubV2Include, StringView SubV2) override;
  RString MiddString(Integer SubV1Order, bool SubV1Include, const RString& SubO1, Integer SubV2Order, bool SubV2Include,
                     const RString& SubO2, Integer Tail) override;
  RString MiddString(Integer SubV1Order, bool SubV1Include, StringView SubV1, Integer SubV2Order, bool SubV2Include,
                     StringView SubV2, Integer Tail) override;
  RString MiddString(Integer SubV1Order, bool SubV1Include, const RString& SubO1, Integer SubV2Order, bool SubV2Include,
                     const RString& SubO2) override;
  RString MiddString(Integer SubV1Order, bool SubV1Include, StringView SubV1, Integer SubV2Order, bool SubV2Include,
                     StringView SubV2) override;
  RString RightString(Integer SubVOrder, bool SubVInclude, const RString& SubO) override;
  RString RightString(Integer SubVOrder, bool SubVInclude, StringView SubV) override;
  RString ToLower() override;
  RString ToUpper() override;
  RString Replace(const RString& OldO, const RString& NewO) override;
  RString Replace(StringView OldV, StringView NewV) override;
  RString Replace(const TyArrayOfString& OldO, const RString& NewO) override;
  RString Replace(const TyArrayOfString& OldO, StringView NewV) override;
  RString Normalize() override;
  RString Trim() override;
  bool IsWhitespace() override;
  Integer Count(Char C) override;
  bool Contains(const RString& SubO) override;
  bool Contains(StringView SubV) override;
  bool StartsWith(const RString& SubO) override;
  bool StartsWith(StringView SubV) override;
  bool EndsWith(const RString& SubO) override;
  bool EndsWith(StringView SubV) override;
  String getValue() override;

 protected:
  ~CyString() override = default;

 private:
  const String _Value;
};
