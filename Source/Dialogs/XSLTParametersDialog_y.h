// "XSLT Parameters": one editable parameters grid with OK and Cancel. The
// caller opens the grid (XSLTParametersInspector->Open), shows the dialog
// and, after OK, reads the filtered parameter data (only the values that
// differ from the stylesheet's defaults). OK and Cancel are disabled while
// a cell is being edited: Enter or Escape ends the edit first. Made once
// and made sizeable by the dialog registry. Main thread only.
#pragma once

#include <memory>

#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Widgets/Buttons_y.h"
#include "XMLViews/Dialogs/DialogWindow_y.h"
#include "XMLViews/XSLTParametersInspector_y.h"

class TyXSLTParametersDialog final : public TyDialogWindow {
 public:
  explicit TyXSLTParametersDialog(TWinControl* Owner);
  ~TyXSLTParametersDialog() noexcept override;

  TWinControl* getDefaultFocus() override { return XSLTParametersInspector; }
  // A cell of the grid is being edited.
  bool IsEditing();
  // The filtered data of the grid (empty without parameters).
  String getDataFiltered();
  TActionManagerW* getActionManagerW() { return _ActionManagerW; }
  // The main action manager: the dialog's own manager takes its style.
  void setActionManagerW(TActionManagerW* Value);

  TyXSLTParametersInspector* XSLTParametersInspector;
  std::unique_ptr<TActionManagerW> DialogActionManagerW;
  TActionW* OKAction;
  TActionW* CancelAction;
  TPushButtonW* OKButton;
  TPushButtonW* CancelButton;

 private:
  TActionManagerW* _ActionManagerW = nullptr;
};

inline constexpr StringView XSLTParametersDialogCaption = u"XSLT Parameters";
