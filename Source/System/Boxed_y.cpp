/*
 * Wraps a character, an integer, a native unsigned integer and a text as objects. The methods pass
 * the held value to the functions of yChar, yInteger, yNativeUInt and yString, or return it as it
 * is. Comparison first converts the other object to the receiver's own type. Text arguments given
 * as objects are unwrapped by TextOf and then treated like the plain text forms. Results that are
 * texts come back in new objects, so a receiver keeps its value.
 */
#include "System/Boxed_y.h"

#include "System/Exceptions_y.h"
#include "System/Values_y.h"

namespace {
using RString = Ref<IyString>;

// The text of an IyString argument; a nil argument raises instead of
// reading through a null reference.
String TextOf(const RString& O) {
  if (!O) throw CyNilObjectException();
  return O->getToStr();
}

// Each text result below is wrapped here, so callers get an object of their own and not the
// receiver.
RString Box(String V) { return New<CyString>(V); }
}  // namespace

// --- CyChar ---------------------------------------------------------------------

// Every object orders after nil, as with the root object's identity order.
Int64 CyChar::CompareToObject(const Ref<IyObject>& O) { return O ? yChar::CompareTo(_Value, O->getToChar()) : 1; }
bool CyChar::getToBoolean() { return yChar::ToBoolean(_Value); }
Char CyChar::getToChar() { return _Value; }
Integer CyChar::getToInteger() { return yChar::ToInteger(_Value); }
Int64 CyChar::getToInt64() { return yChar::ToInt64(_Value); }
NativeUInt CyChar::getToNativeUInt() { return yChar::ToNativeUInt(_Value); }
String CyChar::getToStr() { return yChar::ToStr(_Value); }
// Changing the case makes a new object; this one may be shared and stays as it is.
Ref<IyChar> CyChar::ToLower() { return New<CyChar>(yChar::ToLower(_Value)); }
Ref<IyChar> CyChar::ToUpper() { return New<CyChar>(yChar::ToUpper(_Value)); }
bool CyChar::IsWhitespace() { return yChar::IsWhitespace(_Value); }
Char CyChar::getValue() { return _Value; }

// --- CyInteger ------------------------------------------------------------------

Int64 CyInteger::CompareToObject(const Ref<IyObject>& O) {
  // The other object converts itself: a CyString is parsed by yString::ToInteger and a CyChar goes
  // through yChar::ToInteger. Whatever such a conversion raises passes through to the caller.
  return O ? yInteger::CompareTo(_Value, O->getToInteger()) : 1;
}
bool CyInteger::getToBoolean() { return yInteger::ToBoolean(_Value); }
Char CyInteger::getToChar() { return yInteger::ToChar(_Value); }
Integer CyInteger::getToInteger() { return _Value; }
Int64 CyInteger::getToInt64() { return yInteger::ToInt64(_Value); }
NativeUInt CyInteger::getToNativeUInt() { return yInteger::ToNativeUInt(_Value); }
String CyInteger::getToStr() { return yInteger::ToStr(_Value); }
// Depends on Count alone; the held value plays no part.
Integer CyInteger::Capacity(Integer Count) { return yInteger::Capacity(Count); }
Integer CyInteger::Max(const Ref<IyInteger>& O) {
  // Unlike the comparison, where nil has a place in the order, there is no number to take from nil
  // here, so it raises.
  if (!O) throw CyNilObjectException();
  return yInteger::Max(_Value, O->getToInteger());
}
// The larger number is returned as a plain Integer and the held value is not replaced.
Integer CyInteger::Max(Integer V) { return yInteger::Max(_Value, V); }
Integer CyInteger::Min(const Ref<IyInteger>& O) {
  // The same nil rule as in Max.
  if (!O) throw CyNilObjectException();
  return yInteger::Min(_Value, O->getToInteger());
}
Integer CyInteger::Min(Integer V) { return yInteger::Min(_Value, V); }
Integer CyInteger::getValue() { return _Value; }

// --- CyNativeUInt ---------------------------------------------------------------

Int64 CyNativeUInt::CompareToObject(const Ref<IyObject>& O) {
  // The comparison is made in the unsigned type, after the other object's own conversion to it.
  return O ? yNativeUInt::CompareTo(_Value, O->getToNativeUInt()) : 1;
}
bool CyNativeUInt::getToBoolean() { return yNativeUInt::ToBoolean(_Value); }
Char CyNativeUInt::getToChar() { return yNativeUInt::ToChar(_Value); }
Integer CyNativeUInt::getToInteger() { return yNativeUInt::ToInteger(_Value); }
// The value is turned into a signed one before the call. Where NativeUInt has 64 bits, values from
// 2^63 up arrive as negative numbers.
Int64 CyNativeUInt::getToInt64() { return yNativeUInt::ToInt64(static_cast<Int64>(_Value)); }
NativeUInt CyNativeUInt::getToNativeUInt() { return _Value; }
String CyNativeUInt::getToStr() { return yNativeUInt::ToStr(_Value); }
NativeUInt CyNativeUInt::getValue() { return _Value; }

// --- CyString -------------------------------------------------------------------

Int64 CyString::CompareToObject(const Ref<IyObject>& O) {
  // Both sides are compared as texts. A mixed pair is thus judged by the receiver's type: a text
  // against a boxed integer compares texts, while the integer against the text compares numbers.
  return O ? yString::CompareTo(getToStr(), O->getToStr()) : 1;
}
// This and the next four conversions read the text through yString; nothing is caught here, so an
// error raised by the parse reaches the caller.
bool CyString::getToBoolean() { return yString::ToBoolean(_Value); }
Char CyString::getToChar() { return yString::ToChar(_Value); }
Integer CyString::getToInteger() { return yString::ToInteger(_Value); }
Int64 CyString::getToInt64() { return yString::ToInt64(_Value); }
NativeUInt CyString::getToNativeUInt() { return yString::ToNativeUInt(_Value); }
String CyString::getToStr() { return _Value; }

// The eight IndexOf forms combine three choices: with or without Head, with or without Tail, and
// the text sought as an object or as plain text. Each passes on just what it was given, so the
// defaults for a missing Head or Tail are those of yString. In the object forms a nil SubO raises
// before the search starts.
Integer CyString::IndexOf(Integer Head, Integer SubVOrder, bool SubVInclude, const RString& SubO, Integer Tail) {
  return yString::IndexOf(_Value, Head, SubVOrder, SubVInclude, TextOf(SubO), Tail);
}
Integer CyString::IndexOf(Integer Head, Integer SubVOrder, bool SubVInclude, StringView SubV, Integer Tail) {
  return yString::IndexOf(_Value, Head, SubVOrder, SubVInclude, SubV, Tail);
}
Integer CyString::IndexOf(Integer Head, Integer SubVOrder, bool SubVInclude, const RString& SubO) {
  return yString::IndexOf(_Value, Head, SubVOrder, SubVInclude, TextOf(SubO));
}
Integer CyString::IndexOf(Integer Head, Integer SubVOrder, bool SubVInclude, StringView SubV) {
  return yString::IndexOf(_Value, Head, SubVOrder, SubVInclude, SubV);
}
// This form and the one with Head but no Tail both take four arguments; only the argument types
// tell them apart, so the flag should be passed as a real bool.
Integer CyString::IndexOf(Integer SubVOrder, bool SubVInclude, const RString& SubO, Integer Tail) {
  return yString::IndexOf(_Value, SubVOrder, SubVInclude, TextOf(SubO), Tail);
}
Integer CyString::IndexOf(Integer SubVOrder, bool SubVInclude, StringView SubV, Integer Tail) {
  return yString::IndexOf(_Value, SubVOrder, SubVInclude, SubV, Tail);
}
Integer CyString::IndexOf(Integer SubVOrder, bool SubVInclude, const RString& SubO) {
  return yString::IndexOf(_Value, SubVOrder, SubVInclude, TextOf(SubO));
}
Integer CyString::IndexOf(Integer SubVOrder, bool SubVInclude, StringView SubV) {
  return yString::IndexOf(_Value, SubVOrder, SubVInclude, SubV);
}

// These three cut by position; positions outside the text are left to yString to deal with.
RString CyString::LeftString(Integer Tail) { return Box(yString::LeftString(_Value, Tail)); }
RString CyString::MiddString(Integer Head, Integer Tail) { return Box(yString::MiddString(_Value, Head, Tail)); }
RString CyString::RightString(Integer Head) { return Box(yString::RightString(_Value, Head)); }

RString CyString::LeftString(Integer SubVOrder, bool SubVInclude, const RString& SubO) {
  // TextOf returns a temporary String that lives until the call has ended, so the view made from
  // it stays valid throughout. The callee must not keep that view.
  return LeftString(SubVOrder, SubVInclude, TextOf(SubO));
}
RString CyString::LeftString(Integer SubVOrder, bool SubVInclude, StringView SubV) {
  // T only fills the helper's last parameter. It is not read afterwards, and the caller gets just
  // the text.
  Integer T;
  return Box(yString::LeftString(_Value, SubVOrder, SubVInclude, SubV, T));
}

// As with IndexOf, there are eight forms with marks: Head and Tail each given or not, and the
// marks as objects or as plain texts. The object forms only unwrap and call the plain form with
// the same remaining arguments.
RString CyString::MiddString(Integer Head, Integer SubV1Order, bool SubV1Include, const RString& SubO1,
                             Integer SubV2Order, bool SubV2Include, const RString& SubO2, Integer Tail) {
  // Both marks are unwrapped before the call, so a nil in either one raises before any searching.
  return MiddString(Head, SubV1Order, SubV1Include, TextOf(SubO1), SubV2Order, SubV2Include, TextOf(SubO2), Tail);
}
RString CyString::MiddString(Integer Head, Integer SubV1Order, bool SubV1Include, StringView SubV1, Integer SubV2Order,
                             bool SubV2Include, StringView SubV2, Integer Tail) {
  // H and T take the helper's two last arguments and are dropped, here and in the three other
  // plain forms.
  Integer H, T;
  return Box(
      yString::MiddString(_Value, Head, SubV1Order, SubV1Include, SubV1, SubV2Order, SubV2Include, SubV2, Tail, H, T));
}
RString CyString::MiddString(Integer Head, Integer SubV1Order, bool SubV1Include, const RString& SubO1,
                             Integer SubV2Order, bool SubV2Include, const RString& SubO2) {
  return MiddString(Head, SubV1Order, SubV1Include, TextOf(SubO1), SubV2Order, SubV2Include, TextOf(SubO2));
}
RString CyString::MiddString(Integer Head, Integer SubV1Order, bool SubV1Include, StringView SubV1, Integer SubV2Order,
                             bool SubV2Include, StringView SubV2) {
  Integer H, T;
  // Without a Tail argument the helper's own overload is used, so its default end is not repeated
  // here.
  return Box(yString::MiddString(_Value, Head, SubV1Order, SubV1Include, SubV1, SubV2Order, SubV2Include, SubV2, H, T));
}
RString CyString::MiddString(Integer SubV1Order, bool SubV1Include, const RString& SubO1, Integer SubV2Order,
                             bool SubV2Include, const RString& SubO2, Integer Tail) {
  return MiddString(SubV1Order, SubV1Include, TextOf(SubO1), SubV2Order, SubV2Include, TextOf(SubO2), Tail);
}
RString CyString::MiddString(Integer SubV1Order, bool SubV1Include, StringView SubV1, Integer SubV2Order,
                             bool SubV2Include, StringView SubV2, Integer Tail) {
  Integer H, T;
  // Here Tail is given and Head is not; the order of the arguments has to match the helper's
  // overload, since neighbouring forms differ only in argument types.
  return Box(yString::MiddString(_Value, SubV1Order, SubV1Include, SubV1, SubV2Order, SubV2Include, SubV2, Tail, H, T));
}
RString CyString::MiddString(Integer SubV1Order, bool SubV1Include, const RString& SubO1, Integer SubV2Order,
                             bool SubV2Include, const RString& SubO2) {
  // The shortest object form; it too goes through the plain form, so both give the same result for
  // equal texts.
  return MiddString(SubV1Order, SubV1Include, TextOf(SubO1), SubV2Order, SubV2Include, TextOf(SubO2));
}
RString CyString::MiddString(Integer SubV1Order, bool SubV1Include, StringView SubV1, Integer SubV2Order,
                             bool SubV2Include, StringView SubV2) {
  Integer H, T;
  return Box(yString::MiddString(_Value, SubV1Order, SubV1Include, SubV1, SubV2Order, SubV2Include, SubV2, H, T));
}

RString CyString::RightString(Integer SubVOrder, bool SubVInclude, const RString& SubO) {
  // The unwrapped text lives until the inner call returns, as in LeftString.
  return RightString(SubVOrder, SubVInclude, TextOf(SubO));
}
RString CyString::RightString(Integer SubVOrder, bool SubVInclude, StringView SubV) {
  // The counterpart of T in LeftString: it fills the helper's last parameter and is not read.
  Integer H;
  return Box(yString::RightString(_Value, SubVOrder, SubVInclude, SubV, H));
}

RString CyString::ToLower() { return Box(yString::ToLower(_Value)); }
RString CyString::ToUpper() { return Box(yString::ToUpper(_Value)); }

// A nil on either side raises; it is not taken as an empty text, so deleting a text needs an empty
// string object as NewO.
RString CyString::Replace(const RString& OldO, const RString& NewO) { return Replace(TextOf(OldO), TextOf(NewO)); }
// This and the plain array form are the two that reach yString::Replace. The fixed last argument
// stands in both and must be changed in both to keep them alike.
RString CyString::Replace(StringView OldV, StringView NewV) { return Box(yString::Replace(_Value, OldV, NewV, true)); }
// The array holds plain texts, so only the replacement needs the nil check.
RString CyString::Replace(const TyArrayOfString& OldO, const RString& NewO) { return Replace(OldO, TextOf(NewO)); }
RString CyString::Replace(const TyArrayOfString& OldO, StringView NewV) {
  return Box(yString::Replace(_Value, OldO, NewV, true));
}

// Like Trim, it leaves this object alone and returns the changed text in a new one.
RString CyString::Normalize() { return Box(yString::Normalize(_Value)); }
RString CyString::Trim() { return Box(yString::Trim(_Value)); }
bool CyString::IsWhitespace() { return yString::IsWhitespace(_Value); }
Integer CyString::Count(Char C) { return yString::Count(_Value, C); }
// In this test and the two below, a nil object raises instead of answering false, so callers with
// an optional text must check it first.
bool CyString::Contains(const RString& SubO) { return yString::Contains(_Value, TextOf(SubO)); }
bool CyString::Contains(StringView SubV) { return yString::Contains(_Value, SubV); }
bool CyString::StartsWith(const RString& SubO) { return yString::StartsWith(_Value, TextOf(SubO)); }
bool CyString::StartsWith(StringView SubV) { return yString::StartsWith(_Value, SubV); }
bool CyString::EndsWith(const RString& SubO) { return yString::EndsWith(_Value, TextOf(SubO)); }
bool CyString::EndsWith(StringView SubV) { return yString::EndsWith(_Value, SubV); }
// Returned by value: a caller may change its copy without touching this object.
String CyString::getValue() { return _Value; }
