// Form translation: the user-visible texts of a live form, through a
// listener that decides what each text becomes.
//
// Forms are made in code, so there is no form text to scan: the translator
// walks the made form instead, once, before it is shown (the form-made hook
// of Controls/Form_y.h). What it offers:
//   - the form's own caption, to TranslateDialogCaption; no other property of
//     the form itself;
//   - every non-empty text property (kind tkString in the class registry) of
//     every control on the form, found through the control's registered
//     class and its bases, to TranslatePropertyValue, except the pairs of
//     ExcludedTextProperties (texts that are data, not words: drop-down
//     items, model XPaths, file names, sub-URLs) and the properties that hold
//     no text of their own (NonTextProperties);
//   - the captions of action clients and bars (TranslateActionClients), item
//     by item with "TActionClientItemW" as their class, and the actions'
//     captions and hints.
// Every offered text has lost its "&"; a text the listener takes is set as
// it answered, so a translated text has no "&"; a text it declines stays as
// it was, "&" included.
#pragma once

#include <optional>
#include <vector>

#include "Controls/ClassRegistry_y.h"
#include "Platform/Actions/Actions_y.h"
#include "System/Object_y.h"

struct IyDFMTranslatorListener : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8F34FF50-2EC7-4E8D-BE37-3855131CDFC9}");
  virtual bool TranslateDialogCaption(StringView OldDialogCaption, String& NewDialogCaption) = 0;
  virtual bool TranslateResource(StringView OldResource, String& NewResource) = 0;
  virtual bool TranslatePropertyValue(StringView OldPropertyValue, String& NewPropertyValue) = 0;
};
Y_REGISTER_INTERFACE(IyDFMTranslatorListener);

// The type information of a registered class.
struct IyClassWrapper : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8142573B-77E2-41CB-BF5C-AF93424A8728}");
  // The kind of a published property; Name may be a dotted path through
  // class-typed properties. Empty for an unknown property at any step.
  virtual std::optional<TTypeKind> getPropertyTypeKind(StringView Name) = 0;
  // The type name of the property; empty for an unknown one.
  virtual String getPropertyTypeName(StringView Name) = 0;
  virtual TClass getClass_() = 0;
};
Y_REGISTER_INTERFACE(IyClassWrapper);

class CyClassWrapper : public CyObject, public virtual IyClassWrapper {
 public:
  // Raises QuillException "Class %s not found" for a name no class is
  // registered under.
  explicit CyClassWrapper(StringView Name);
  explicit CyClassWrapper(TClass Class_) : _Class(Class_) {}
  std::optional<TTypeKind> getPropertyTypeKind(StringView Name) override;
  String getPropertyTypeName(StringView Name) override;
  TClass getClass_() override { return _Class; }

 private:
  const TyPropInfo* Resolve(StringView Name);
  TClass _Class;
};

// Where the walk stands: the classes, objects and properties it is inside.
struct IyDFMTranslatorPath : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{837674D6-C738-4352-B497-119FF0AC8AD2}");
  virtual void PushClassName(StringView ClassNameW) = 0;
  virtual void PopClassName() = 0;
  virtual void PushObjectName(StringView ObjectName) = 0;
  virtual void PopObjectName() = 0;
  virtual void PushPropertyName(StringView PropertyName) = 0;
  virtual void PopPropertyName() = 0;
  // The class names from the bottom up, joined by ".".
  virtual String getPath() = 0;
  virtual String getClassNameW() = 0;
  virtual String getObjectName() = 0;
  virtual String getPropertyName() = 0;
  // The class registered under the top class name (raises for none).
  virtual TClass getClass_() = 0;
  // The kind of the top property in the top class; empty when unknown.
  virtual std::optional<TTypeKind> getTypeKind() = 0;
};
Y_REGISTER_INTERFACE(IyDFMTranslatorPath);

class CyDFMTranslatorPath : public CyObject, public virtual IyDFMTranslatorPath {
 public:
  void PushClassName(StringView ClassNameW) override { _ClassNames.emplace_back(ClassNameW); }
  void PopClassName() override { _ClassNames.pop_back(); }
  void PushObjectName(StringView ObjectName) override { _ObjectNames.emplace_back(ObjectName); }
  void PopObjectName() override { _ObjectNames.pop_back(); }
  void PushPropertyName(StringView PropertyName) override { _PropertyNames.emplace_back(PropertyName); }
  void PopPropertyName() override { _PropertyNames.pop_back(); }
  String getPath() override;
  String getClassNameW() override { return _ClassNames.empty() ? String() : _ClassNames.back(); }
  String getObjectName() override { return _ObjectNames.empty() ? String() : _ObjectNames.back(); }
  String getPropertyName() override { return _PropertyNames.empty() ? String() : _PropertyNames.back(); }
  TClass getClass_() override;
  std::optional<TTypeKind> getTypeKind() override;

 private:
  std::vector<String> _ClassNames, _ObjectNames, _PropertyNames;
};

// The class and property pairs whose texts are never offered: the object's
// class inherits from the class and the property has exactly this name.
struct TyExcludedTextProperty {
  StringView ClassName;
  StringView PropertyName;
};
extern const TyExcludedTextProperty ExcludedTextProperties[5];
// Text properties that hold no words of their own: the component's name,
// the unescaped view of a text, an edit's character filter, the values a
// check box writes to the settings.
extern const StringView NonTextProperties[5];

// Walks a made form (or any control tree): the form's caption when Form is a
// TForm, then every control below it, depth first in child order.
void TranslateForm(TWinControl* Form, const Ref<IyDFMTranslatorListener>& Listener);
// The captions of the client items below Item, item by item, and of their
// actions.
void TranslateActionClients(TActionClientItem* Item, const Ref<IyDFMTranslatorListener>& Listener);
// The captions and hints of the actions of an action manager and the items
// of its bars.
void TranslateActionManager(TActionManager* Manager, const Ref<IyDFMTranslatorListener>& Listener);
// TranslateForm, then the action managers owned by Form or a control inside
// it (a window's menus, toolbars and dialog buttons), in the order they
// were made.
void TranslateFormAndActions(TWinControl* Form, const Ref<IyDFMTranslatorListener>& Listener);
