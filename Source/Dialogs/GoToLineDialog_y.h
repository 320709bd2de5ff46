// "Go To Line": a modeless, stay-on-top dialog that moves the caret of the
// active document to a line and column. Only digits can be typed into the
// two fields; OK is enabled while both hold text. Each Show empties the
// line and puts "1" into the column, so the last place is not remembered.
//
// A number too large for a 32-bit integer is refused with the conversion's
// error and the dialog stays open; line and column are otherwise passed
// unchanged (the editor clamps 0 and places past the end). Main thread only.
//
// Closing the dialog gives the focus back to the active editor
// (FocusActiveEditor).
#pragma once

#include <memory>

#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Widgets/Buttons_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Controls/Widgets/Labels_y.h"
#include "XMLViews/Dialogs/DialogWindow_y.h"

class TGoToLineDialog final : public TyDialogWindow {
 public:
  explicit TGoToLineDialog(TWinControl* Owner);
  ~TGoToLineDialog() noexcept override;

  void Show();
  TWinControl* getDefaultFocus() override { return PositionLineEdit; }
  // Digits only.
  void PositionLineEditFilter(TEditW* Sender, Integer Position, Char Ch, bool& Accept);
  void PositionCharEditFilter(TEditW* Sender, Integer Position, Char Ch, bool& Accept);
  void GoToLine_OKUpdate(TBasicAction* Sender);
  void GoToLine_CancelUpdate(TBasicAction* Sender);
  // Converts both texts, moves the active editor's caret, closes; a text
  // out of range raises EConvertError (the dialog stays open).
  void GoToLine_OKExecute(TBasicAction* Sender);
  void GoToLine_CancelExecute(TBasicAction* Sender);

  TLabelW* PositionLineLabel;
  TEditW* PositionLineEdit;
  TLabelW* PositionCharLabel;
  TEditW* PositionCharEdit;
  std::unique_ptr<TActionManagerW> ActionManagerW;
  TActionW* GoToLine_OK;
  TActionW* GoToLine_Cancel;
  TPushButtonW* OKButton;
  TPushButtonW* CancelButton;
};

inline constexpr StringView GoToLineDialogCaption = u"Go To Line";
