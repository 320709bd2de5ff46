// The class registry: classes by name, each with its base class, a test
// whether a control is one of them (subclasses included), a factory for
// classes that forms and dialog layouts create by name, and its published
// properties (name, kind, type name, value names of an enumeration, getter
// and setter over the value's text).
//
// Whoever defines a class registers it once from the start-up (each
// control issue registers its own classes); lookups by name find it from
// then on, so rules that name classes of later layers (the font manager's
// triggers) start to match when those classes register. Registering a name
// twice replaces nothing and raises "Class %s already registered".
// Main thread only.
#pragma once

#include <functional>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "Platform/Gui/Controls_y.h"

enum class TTypeKind { tkInteger, tkEnumeration, tkString, tkClass, tkMethod, tkSet };

struct TyPropInfo {
  String Name;
  TTypeKind Kind = TTypeKind::tkInteger;
  String TypeName;
  std::vector<String> ValueNames;  // enumerations and sets
  std::function<String(void* Object)> Get;
  std::function<void(void* Object, StringView Value)> Set;
  // Class kind: the object the property holds (its class is the class
  // registered as TypeName), and what to tell the holder after the object
  // was changed in place (may be empty).
  std::function<void*(void* Object)> GetObject;
  std::function<void(void* Object)> ObjectChanged;
  // Method kind (events): the handler stored in the property.
  std::function<TNotifyEvent(void* Object)> GetEvent;
  std::function<void(void* Object, TNotifyEvent Event)> SetEvent;
};

struct TyClassInfo {
  String Name;
  const TyClassInfo* Base = nullptr;
  // Whether a control is an instance (nil for classes that are no control).
  std::function<bool(const TWinControl* Control)> IsInstance;
  // Makes an instance owned by Owner (nil for classes not made by name).
  std::function<void*(TWinControl* Owner)> Create;
  std::vector<TyPropInfo> Properties;  // the class's own published ones
  // The C++ type of the instances (nil when not known): a control of
  // exactly this type is of this class.
  const std::type_info* Type = nullptr;
};
using TClass = const TyClassInfo*;

// Registers a class; raises "Class %s already registered" for a known name.
TClass RegisterClass(TyClassInfo Info);
// The class of a name (case-insensitive), nil when none is registered.
TClass FindClass(StringView Name);
// Removes every registration (shut-down, tests).
void UnregisterAllClasses();
// The registered class of a control: the class of exactly its type, else
// the deepest registered class it is an instance of; nil when none is.
TClass ClassOfControl(const TWinControl* Control);
// Whether C is Ancestor or derives from it.
bool InheritsFrom(TClass C, TClass Ancestor);
// Whether the control is an instance of the class named Name (false while
// no such class is registered).
bool IsInstanceOf(const TWinControl* Control, StringView Name);
// A published property of C or of one of its bases (nil when none).
const TyPropInfo* FindPropInfo(TClass C, StringView Name);
// The text form of an integer property, and back ("'%s' is not a valid
// integer value" for a text that is none).
String PropertyIntText(Integer V);
Integer PropertyTextInt(StringView V);
// The text form of a Boolean property ("True", "False"), and back ("True"
// and "False" in any case, "1", "0"; "'%s' is not a valid boolean value"
// for any other text).
String PropertyBoolText(bool V);
bool PropertyTextBool(StringView V);

// A published property over a getter and setter pair of T.
template <class T>
TyPropInfo BoolPropInfo(StringView Name, bool (T::*Get)(), void (T::*Set)(bool)) {
  TyPropInfo P;
  P.Name = String(Name);
  P.Kind = TTypeKind::tkEnumeration;
  P.TypeName = u"Boolean";
  P.ValueNames = {u"False", u"True"};
  P.Get = [Get](void* O) { return PropertyBoolText((static_cast<T*>(O)->*Get)()); };
  P.Set = [Set](void* O, StringView V) { (static_cast<T*>(O)->*Set)(PropertyTextBool(V)); };
  return P;
}
// A control class by its C++ type: the instance test is a dynamic cast.
template <class T>
TyClassInfo ControlClassInfo(StringView Name, StringView BaseName, bool Creatable = true) {
  TyClassInfo I;
  I.Name = String(Name);
  I.Base = FindClass(BaseName);
  I.IsInstance = [](const TWinControl* C) { return dynamic_cast<const T*>(C) != nullptr; };
  I.Type = &typeid(T);
  if constexpr (std::is_constructible_v<T, TWinControl*>)
    if (Creatable) I.Create = [](TWinControl* Owner) -> void* { return new T(Owner); };
  return I;
}

// Raises "'%s' is not a valid %s value" for a property text.
[[noreturn]] void RaiseInvalidPropertyValue(StringView Value, StringView TypeName);

// Published properties over a class's getter and setter: a text, an
// integer (PropertyIntText), and an enumeration whose values are named in
// order (Boolean: {"False", "True"}).
template <class T>
TyPropInfo StringPropInfo(StringView Name, String (T::*Get)(), void (T::*Set)(StringView)) {
  TyPropInfo P;
  P.Name = String(Name);
  P.Kind = TTypeKind::tkString;
  P.TypeName = u"string";
  P.Get = [Get](void* O) { return (static_cast<T*>(O)->*Get)(); };
  P.Set = [Set](void* O, StringView V) { (static_cast<T*>(O)->*Set)(V); };
  return P;
}

template <class T>
TyPropInfo IntegerPropInfo(StringView Name, Integer (T::*Get)(), void (T::*Set)(Integer)) {
  TyPropInfo P;
  P.Name = String(Name);
  P.Kind = TTypeKind::tkInteger;
  P.TypeName = u"Integer";
  P.Get = [Get](void* O) { return PropertyIntText((static_cast<T*>(O)->*Get)()); };
  P.Set = [Set](void* O, StringView V) { (static_cast<T*>(O)->*Set)(PropertyTextInt(V)); };
  return P;
}

template <class T, class E>
TyPropInfo EnumPropInfo(StringView Name, StringView TypeName, std::vector<String> Names, E (T::*Get)(),
                        void (T::*Set)(E)) {
  TyPropInfo P;
  P.Name = String(Name);
  P.Kind = TTypeKind::tkEnumeration;
  P.TypeName = String(TypeName);
  P.ValueNames = Names;
  P.Get = [Get, Names](void* O) { return Names.at(static_cast<size_t>((static_cast<T*>(O)->*Get)())); };
  P.Set = [Set, Names, TypeName = String(TypeName)](void* O, StringView V) {
    for (size_t I = 0; I < Names.size(); ++I)
      if (Names[I] == V) return (static_cast<T*>(O)->*Set)(static_cast<E>(I));
    RaiseInvalidPropertyValue(V, TypeName);
  };
  return P;
}

// A published event over a handler field of T.
template <class T>
TyPropInfo EventPropInfo(StringView Name, TNotifyEvent T::*Field) {
  TyPropInfo P;
  P.Name = String(Name);
  P.Kind = TTypeKind::tkMethod;
  P.TypeName = u"TNotifyEvent";
  P.GetEvent = [Field](void* O) { return static_cast<T*>(O)->*Field; };
  P.SetEvent = [Field](void* O, TNotifyEvent E) { static_cast<T*>(O)->*Field = std::move(E); };
  return P;
}
