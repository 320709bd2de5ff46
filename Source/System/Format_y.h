// The format language of the system's messages: "%" [index ":"] ["-"]
// [width] ["." precision] type, with the types d u e f g n m p s x, "*" for a
// width, precision or index taken from the next argument, and "%%" for "%".
//
// Decimal digits are rounded half away from zero.
#pragma once

#include <initializer_list>
#include <string>

#include "System/Types_y.h"

// One typed value of a format argument list.
class TyFormatArg {
 public:
  enum class TyKind { Integer, Int64, UInt64, Float, Text, Char, Pointer };

  TyFormatArg(int V) : _Kind(TyKind::Integer), _Int(V) {}
  TyFormatArg(long V) : _Kind(TyKind::Int64), _Int(V) {}
  TyFormatArg(long long V) : _Kind(TyKind::Int64), _Int(V) {}
  TyFormatArg(unsigned V) : _Kind(TyKind::Int64), _Int(V) {}
  TyFormatArg(unsigned long V) : _Kind(TyKind::UInt64), _UInt(V) {}
  TyFormatArg(unsigned long long V) : _Kind(TyKind::UInt64), _UInt(V) {}
  TyFormatArg(short V) : _Kind(TyKind::Integer), _Int(V) {}
  TyFormatArg(unsigned short V) : _Kind(TyKind::Integer), _Int(V) {}
  TyFormatArg(double V) : _Kind(TyKind::Float), _Float(V) {}
  TyFormatArg(char16_t V) : _Kind(TyKind::Char), _Int(V) {}
  TyFormatArg(const char16_t* V) : _Kind(TyKind::Text), _Text(V ? V : u"") {}
  TyFormatArg(StringView V) : _Kind(TyKind::Text), _Text(V) {}
  TyFormatArg(const String& V) : _Kind(TyKind::Text), _Text(V) {}
  TyFormatArg(const void* V) : _Kind(TyKind::Pointer), _UInt(reinterpret_cast<uintptr_t>(V)) {}
  // Booleans and byte strings have no format type: convert them first.
  TyFormatArg(bool) = delete;
  TyFormatArg(const char*) = delete;

  TyKind Kind() const { return _Kind; }
  Int64 AsInt64() const { return _Int; }
  NativeUInt AsUInt64() const { return _UInt; }
  double AsFloat() const { return _Float; }
  StringView AsText() const { return _Text; }

 private:
  TyKind _Kind;
  union {
    Int64 _Int;
    NativeUInt _UInt;
    double _Float;
  };
  StringView _Text;
};

using TyFormatArgs = std::initializer_list<TyFormatArg>;

// Formats FormatStr with Args. Raises EConvertError "Format '%s' invalid or
// incompatible with argument" when a "%" item does not fit its argument
// and "No argument for format '%s'" when the arguments run out; %s holds the
// format text up to the failing item, at most 31 code units.
String FormatText(StringView FormatStr, TyFormatArgs Args);
String FormatText(StringView FormatStr, const TyFormatArg* Args, size_t Count);
