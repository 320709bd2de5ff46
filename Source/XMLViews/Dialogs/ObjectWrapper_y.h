// Property access by name: reads and writes the published properties and
// events of a registered class's instance, values as text, over the class
// registry's property tables (Controls/ClassRegistry_y.h).
//
// Conversions of setValue by the property's kind:
//   integer "TColor"   a class-library identifier ("clBtnFace"), a decimal
//                      number, else NameToColor: a colour name ("Red"),
//                      the project's identifiers ("sysButtonFace"), "#RRGGBB"
//   integer "TCursor"  a cursor identifier ("crHandPoint") or a decimal
//                      number, kept to 16 bits
//   other integers     a decimal number
//   enumeration        the exact name of one of its values ("bsDialog",
//                      "True"); any other text is refused
//   class, with a text setter
//                      a component reference: the component's name (a
//                      sub-object without one, "Font", takes no text)
//   other kinds        the text as it stands, converted by the property
// Dotted names ("Font.Name") reach through class-kind properties.
//
// Failures raise QuillException "Cannot get object property: "%s.%s".",
// "Cannot get value of property: "%s.%s"." or "Cannot set value of
// property: "%s.%s"." with the class of the object whose property was
// sought and the property's name as passed to it; a refused value leaves
// the property as it was.
//
// Controls find their properties in their class and its bases, then among
// the properties every windowed control has (the class "TWinControl":
// Left, Top, Width, Height, Name, Color, Font, Enabled, Visible ...).
// Main thread only.
#pragma once

#include "Controls/ClassRegistry_y.h"

class CyObjectWrapper {
 public:
  // Object must be an instance of Class; the wrapper does not own it.
  // Changed runs after a value was stored (sub-objects tell their holder).
  CyObjectWrapper(void* Object, TClass Class, std::function<void()> Changed = {});
  // A control with its registered class (the common control class when
  // its type is not registered).
  explicit CyObjectWrapper(TWinControl* Control);

  TNotifyEvent getMethod(StringView Name);
  void setMethod(StringView Name, TNotifyEvent Method);
  CyObjectWrapper getObject_(StringView Name);
  String getValue(StringView Name);
  void setValue(StringView Name, StringView Value);

  String ClassName() const;

 private:
  const TyPropInfo* Find(StringView Name) const;

  void* _Object;
  TClass _Class;
  bool _IsControl = false;
  std::function<void()> _Changed;
};

// The class library's cursor identifiers ("crDefault", "crHandPoint" ...)
// and their numbers; false for a name that is none.
bool IdentToCursor(StringView Ident, Integer& Cursor);

// Registers the classes the dialog layouts rely on: the common properties
// of windowed controls ("TWinControl"), the font ("TFont"), forms
// ("TForm"). Start-up, once.
void RegisterControlBaseClasses();
