/*
 * Compares an object with a plain value by converting the object to that value's type and leaving
 * the order to the type's CompareTo. The IsSameAs methods ask the matching CompareTo method for 0,
 * so a class that overrides a conversion or a comparison changes its equality too. Comparing with
 * another object needs no conversion and goes by address.
 */
#include "System/Object_y.h"

#include "System/Exceptions_y.h"
#include "System/String_y.h"
#include "System/Values_y.h"

Int64 CyObject::CompareToBoolean(bool V) { return yBoolean::CompareTo(getToBoolean(), V); }

Int64 CyObject::CompareToChar(Char V) { return yChar::CompareTo(getToChar(), V); }

// The identities are read without taking counted references: a counted
// reference to this object, dropped again here, would destroy an object
// whose count is still 0 because no reference holds it yet.
Int64 CyObject::CompareToObject(const Ref<IyObject>& O) {
  const IxObject* Self = static_cast<const IxObject*>(static_cast<IyObject*>(this));
  // A nil reference has address 0 and so differs from every object. The order holds only while the
  // objects live and can change from run to run.
  return yNativeUInt::CompareTo(reinterpret_cast<uintptr_t>(Self), reinterpret_cast<uintptr_t>(O.Identity()));
}

// Reads getToInteger, not getToInt64: a class that overrides only the latter still ends the
// process here.
Int64 CyObject::CompareToInteger(Integer V) { return yInt64::CompareTo(getToInteger(), V); }

Int64 CyObject::CompareToNativeUInt(NativeUInt V) { return yNativeUInt::CompareTo(getToNativeUInt(), V); }

Int64 CyObject::CompareToString(StringView V) { return yString::CompareTo(getToStr(), V); }

bool CyObject::IsSameAsBoolean(bool V) { return CompareToBoolean(V) == 0; }
bool CyObject::IsSameAsChar(Char V) { return CompareToChar(V) == 0; }
bool CyObject::IsSameAsInteger(Integer V) { return CompareToInteger(V) == 0; }
bool CyObject::IsSameAsNativeUInt(NativeUInt V) { return CompareToNativeUInt(V) == 0; }
bool CyObject::IsSameAsObject(const Ref<IyObject>& O) { return CompareToObject(O) == 0; }
bool CyObject::IsSameAsString(StringView V) { return CompareToString(V) == 0; }

// Also reached through the comparisons above when a class has not overridden the conversion they
// use.
bool CyObject::getToBoolean() { ShouldNeverHappen(); }
Char CyObject::getToChar() { ShouldNeverHappen(); }
Integer CyObject::getToInteger() { ShouldNeverHappen(); }
Int64 CyObject::getToInt64() { ShouldNeverHappen(); }
NativeUInt CyObject::getToNativeUInt() { ShouldNeverHappen(); }
String CyObject::getToStr() { ShouldNeverHappen(); }

// QueryInterface still finds IDispatch on these objects; it is the calls themselves that do not
// return a result.
HRESULT CyAutoObject::GetTypeInfoCount(Integer&) { ShouldNeverHappen(); }
HRESULT CyAutoObject::GetTypeInfo(Integer, Integer, void*&) { ShouldNeverHappen(); }
HRESULT CyAutoObject::GetIDsOfNames(const TGUID&, void*, Integer, Integer, void*) { ShouldNeverHappen(); }
HRESULT CyAutoObject::Invoke(Integer, const TGUID&, Integer, uint16_t, void*, void*, void*, void*) {
  ShouldNeverHappen();
}
