// Small modal dialogs built at run time from XML layout texts.
//
// A layout is an XML document: the root element stands for the dialog
// form, each child element for one control of the class "T" + the element's
// name, made by the class registry and put on the form in document order.
// Attributes set published properties by name (CyObjectWrapper); an
// attribute whose name begins with "On" binds that event to the dialog's
// method named by its value ("OK" or "Cancel"). Coordinates are pixels at
// 96 PPI; the finished form is scaled to the primary monitor's PPI.
// An element of a model class (TyModelD, TyModelM) makes a model the dialog
// owns, named for the views after it (their Model attribute); models have
// no bounds and are not scaled.
//
// The layout is a format text: each argument is escaped as XML attribute
// text ("&", "<", ">", quotes) before it replaces its "%s", so names from
// disk or a server read back unchanged and add no attributes.
//
// Failures raise QuillException: the parser's reason for a layout that is
// not well-formed; "Class not registered: "%s"." for an element (or a
// comment, "#comment") of no registered class; "Method does not exist:
// "%s"." with the attribute's name; the wrapper's texts for properties;
// "Cannot find control: "%s"." and "Unsupported control: "%s"." for values.
//
// Execute places the form (its remembered place since the program started,
// else centred on the main form's monitor), shows it modally and answers
// True only when OK closed it this time. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "Controls/Form_y.h"
#include "Controls/Placement_y.h"
#include "Editor/ModelView_y.h"
#include "XML/XMLDOM_y.h"
#include "XMLViews/Dialogs/ObjectWrapper_y.h"

enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};

// The form of an XML-described dialog: the light or dark palette's first
// colour as it stands when made; the default focus is the first tab stop
// in tab order, searched into child containers.
class TyDialogForm : public TyForm {
 public:
  explicit TyDialogForm(TWinControl* Owner);
  TWinControl* getDefaultFocus() override;
  bool getTakesScreenDPI() override { return true; }
  TPosition getPosition() { return _Position; }
  void setPosition(TPosition Value) { _Position = Value; }

 private:
  TPosition _Position = poDesigned;
};

struct IyDialog : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8C1F2A6E-4B3D-4F70-9E25-6A1D7C3B9F42}");
  virtual bool Execute() = 0;
  // The control of that Name among the form's direct children.
  virtual TWinControl* FindWinControl(StringView Name) = 0;
  virtual TyDialogForm* getForm() = 0;
  // The text of a combo box or edit, the caption of a label.
  virtual String getValue(StringView Name) = 0;
  virtual void setValue(StringView Name, StringView Value) = 0;
};
Y_REGISTER_INTERFACE(IyDialog);

class CyDialog final : public CyObject, public virtual IyDialog {
 public:
  CyDialog(const TGUID& GUID, StringView Caption, StringView Format, const std::vector<String>& Args);
  ~CyDialog() noexcept override;

  bool Execute() override;
  TWinControl* FindWinControl(StringView Name) override;
  TyDialogForm* getForm() override { return _Dialog.get(); }
  String getValue(StringView Name) override;
  void setValue(StringView Name, StringView Value) override;

  // The methods layouts bind: close the form with the answer.
  void OK(TWinControl* Sender);
  void Cancel(TWinControl* Sender);

 private:
  void ApplyLayoutAttributes(CyObjectWrapper& Wrapper, const Ref<IXMLDOMNode>& Element);

  // The layout's models; they outlive the form, whose views drop them first.
  std::vector<std::unique_ptr<TyModel>> _Models;
  std::unique_ptr<TyDialogForm> _Dialog;
  bool _ExecResult = false;
  TGUID _GUID;
};

Ref<IyDialog> CreateDialog(const TGUID& GUID, StringView Caption, StringView Format, const std::vector<String>& Args);

// Text as XML attribute text ("&amp;", "&lt;", "&gt;", "&quot;", "&apos;").
String EscapeXMLAttributeText(StringView Text);

// Scales the control's bounds from 96 PPI to PPI (MulDiv, nearest), lets
// the font manager adjust its fonts, then its children the same way.
void ScaleControlTree(TWinControl* Control, Integer PPI);

// The memory of dialog places for this run (nothing reaches the disk).
struct IyDialogLocations : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{2E7B5C19-0A64-4D8F-B3C1-95F0E6A27D18}");
  // The remembered place of GUID, else centred on the main form's monitor.
  virtual void Position(const TGUID& GUID, TForm* Form) = 0;
  virtual void Remember(const TGUID& GUID, TForm* Form) = 0;
  virtual bool Find(const TGUID& GUID, TyDialogPlace& Place) = 0;
};
Y_REGISTER_INTERFACE(IyDialogLocations);

Ref<IyDialogLocations> DialogLocations();
void ReleaseDialogLocations();

// Registers the dialog form's class (start-up, after the control classes).
void RegisterDialogClasses();
