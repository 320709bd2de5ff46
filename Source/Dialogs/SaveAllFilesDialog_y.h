// The save-all dialog: before documents close, lists the changed ones with
// check boxes ("Save?", "Name", "Folder") and asks whether to save the
// ticked ones. Made once by the dialog registry, which empties the list
// before every use; the caller adds one ticked row per changed document
// (AddFile) and saves the ticked rows after Yes.
//
// ShowModal answers mrYes (6), mrNo (7) or mrCancel (2). Yes is enabled
// only while at least one row is ticked; No, Cancel, Select All and
// Deselect All always are. The window is titled with the program's name.
//
// Main thread only.
#pragma once

#include <memory>

#include "Controls/Menus/ActionManagerW_y.h"
#include "Controls/Widgets/Buttons_y.h"
#include "Controls/Widgets/Labels_y.h"
#include "Controls/Widgets/ListViewW_y.h"
#include "Drawing/SVGImageList_y.h"
#include "XMLViews/Dialogs/DialogWindow_y.h"

class TySaveAllFilesDialog final : public TyDialogWindow {
 public:
  explicit TySaveAllFilesDialog(TWinControl* Owner);
  ~TySaveAllFilesDialog() noexcept override;

  TModalResult ShowModal();
  // A ticked row: the file-type image, the name, the folder (empty for an
  // untitled document) and the caller's index of the document.
  void AddFile(Integer ImageIndex, StringView Name, StringView Folder, Integer Index);
  // The caller's indexes of the ticked rows, in list order.
  std::vector<Integer> CheckedIndexes();
  bool AnyChecked();

  TLabelW* LabelW1;
  TListViewW* FilesListView;
  TPushButtonW* PushButtonW3;
  TPushButtonW* PushButtonW5;
  TPushButtonW* PushButtonW4;
  TPushButtonW* PushButtonW1;
  TPushButtonW* PushButtonW2;
  std::unique_ptr<TActionManagerW> DialogActionManagerW;
  TActionW* YesAction;
  TActionW* NoAction;
  TActionW* CancelAction;
  TActionW* SelectAll;
  TActionW* DeselectAll;
  TySVGImageList SmallSVGImageListClone;
  // The main action manager (the registry's binding), or nil.
  TActionManagerW* ActionManagerW = nullptr;
};

// The answers of ShowModal besides mrCancel.
inline constexpr TModalResult SaveAllYes = 6, SaveAllNo = 7;

inline constexpr StringView SaveAllFilesQuestion = u"Do you want to save changes to selected files?";
