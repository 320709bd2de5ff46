/*
 * Builds a fixed set of controls in code and turns the user's ticks into a list of document
 * indexes. Buttons work through actions: Yes, No and Cancel set the modal result, while the two
 * selection actions change the ticks and leave the dialog open. The caller's index travels as a
 * boxed integer in each row's data, and CheckedIndexes reads it back after the dialog closes.
 * Nothing is saved here; that is left to the caller.
 */
#include "Dialogs/SaveAllFilesDialog_y.h"

#include "Controls/WindowServices_y.h"
#include "System/ApplicationInfo_y.h"
#include "System/Boxed_y.h"
#include "System/ResourceStrings_y.h"

namespace {

constexpr Integer SaveAllDialogWidth = 520, SaveAllDialogHeight = 320, SaveAllMargin = 8, SaveAllButtonWidth = 89,
                  SaveAllButtonHeight = 26;

}  // namespace

TySaveAllFilesDialog::TySaveAllFilesDialog(TWinControl* Owner) : TyDialogWindow(Owner) {
  // The registry makes it sizeable; the caption is set at every show.
  SetBorderStyle(bsDialog);
  SetCaption(u"[RUNTIME]");
  SetBounds(Left(), Top(), SaveAllDialogWidth, SaveAllDialogHeight);
  DialogActionManagerW = std::make_unique<TActionManagerW>(this);
  SmallSVGImageListClone.setImageSize(TySVGImageListImageSize::isFixed);

  LabelW1 = new TLabelW(this);
  LabelW1->SetParent(this);
  LabelW1->SetBounds(SaveAllMargin, SaveAllMargin, SaveAllDialogWidth - 2 * SaveAllMargin, 16);
  LabelW1->setCaption(LoadResText(SaveAllFilesQuestion));

  constexpr Integer ButtonsTop = SaveAllDialogHeight - SaveAllMargin - SaveAllButtonHeight;
  FilesListView = new TListViewW(this);
  FilesListView->Name = u"FilesListView";
  FilesListView->SetParent(this);
  // The buttons start at 320 - 8 - 26 = 286 and the list at 30, so its height of 248 ends it at
  // 278, one margin above them.
  FilesListView->SetBounds(SaveAllMargin, SaveAllMargin + 22, SaveAllDialogWidth - 2 * SaveAllMargin,
                           ButtonsTop - SaveAllMargin - (SaveAllMargin + 22));
  FilesListView->SetAnchors(akLeft | akTop | akRight | akBottom);
  FilesListView->setViewStyle(vsReport);
  FilesListView->setCheckboxes(true);
  FilesListView->setReadOnly(true);
  FilesListView->setRowSelect(true);
  FilesListView->setShowColumnHeaders(true);
  FilesListView->setColumnClick(false);
  FilesListView->setAutoSizeColumns(true);
  FilesListView->setMultiSelect(false);
  FilesListView->setSmallImages(&SmallSVGImageListClone);
  FilesListView->SetTabStop(true);
  const struct {
    StringView Caption;
    Integer Width;
  } Columns[] = {{u"Save?", 75}, {u"Name", 200}, {u"Folder", 0}};
  for (const auto& C : Columns) {
    const Ref<IyListColumn> Column = FilesListView->InsertColumnAtEnd();
    Column->setCaptionW(LoadResText(C.Caption));
    // A width of 0 marks the folder column, which gets no explicit width.
    if (C.Width > 0) Column->setWidth(C.Width);
  }

  auto NewAction = [this](StringView Caption, std::function<void()> Execute) {
    auto A = std::make_unique<TActionW>();
    A->SetCaption(LoadResText(Caption));
    A->OnExecute = [Execute = std::move(Execute)](TBasicAction*) { Execute(); };
    // The manager takes ownership here, so the action fields are plain pointers that are valid
    // only until the destructor resets the manager.
    return DialogActionManagerW->AddAction(std::move(A));
  };
  YesAction = NewAction(u"&Yes", [this] { SetModalResult(SaveAllYes); });
  // Recomputed at each action update, so ticking by hand, Select All and Deselect All need no code
  // of their own to enable or disable Yes.
  YesAction->OnUpdate = [this](TBasicAction*) { YesAction->SetEnabled(AnyChecked()); };
  NoAction = NewAction(u"&No", [this] { SetModalResult(SaveAllNo); });
  CancelAction = NewAction(u"Cancel", [this] { SetModalResult(mrCancel); });
  SelectAll = NewAction(u"&Select All", [this] { FilesListView->CheckAll(true); });
  DeselectAll = NewAction(u"&Deselect All", [this] { FilesListView->CheckAll(false); });

  auto NewButton = [this](TActionW* Action, Integer L) {
    auto* B = new TPushButtonW(this);
    B->SetParent(this);
    B->SetBounds(L, ButtonsTop, SaveAllButtonWidth, SaveAllButtonHeight);
    B->SetAnchors((L < SaveAllDialogWidth / 2 ? akLeft : akRight) | akBottom);
    B->setAction(Action);
    B->SetTabStop(true);
    return B;
  };
  PushButtonW1 = NewButton(SelectAll, SaveAllMargin);
  PushButtonW2 = NewButton(DeselectAll, SaveAllMargin + SaveAllButtonWidth + 6);
  // Counted back from the right edge in steps of 97: Yes at 229, No at 326 and Cancel at 423,
  // which ends at 512, one margin short of 520.
  PushButtonW3 = NewButton(YesAction, SaveAllDialogWidth - 3 * (SaveAllMargin + SaveAllButtonWidth));
  PushButtonW3->setDefault(true);
  PushButtonW5 = NewButton(NoAction, SaveAllDialogWidth - 2 * (SaveAllMargin + SaveAllButtonWidth));
  PushButtonW4 = NewButton(CancelAction, SaveAllDialogWidth - SaveAllMargin - SaveAllButtonWidth);
  PushButtonW4->setCancel(true);
}

TySaveAllFilesDialog::~TySaveAllFilesDialog() noexcept {
  // The list goes before the image list it shows.
  FilesListView->setSmallImages(nullptr);
  // The controls are deleted in this body because members such as the image list are destroyed
  // right after it, before the base class destructor runs. The loop ends only because deleting a
  // control also takes it out of the parent's list.
  DialogActionManagerW.reset();
  while (ControlCount() > 0) delete Controls(ControlCount() - 1);
}

TModalResult TySaveAllFilesDialog::ShowModal() {
  SetFormCaptionW(this, GetApplicationInfo()->getName());
  return TyDialogWindow::ShowModal();
}

void TySaveAllFilesDialog::AddFile(Integer ImageIndex, StringView Name, StringView Folder, Integer Index) {
  const Ref<IyListItem> Item = FilesListView->InsertBefore(nullptr);
  Item->setChecked(true);
  Item->setImageIndex(ImageIndex);
  // Column 0 shows just the check box, so its text stays empty and the name and folder go to
  // columns 1 and 2.
  Item->setCaptionW(0, u"");
  Item->setCaptionW(1, Name);
  Item->setCaptionW(2, Folder);
  // Boxed because row data is an object; CheckedIndexes queries it for IyInteger.
  Item->setData(New<CyInteger>(Index).get());
}

std::vector<Integer> TySaveAllFilesDialog::CheckedIndexes() {
  std::vector<Integer> Indexes;
  for (Integer I = 0; I < FilesListView->getCount(); ++I) {
    const Ref<IyListItem> Item = FilesListView->getItem(I);
    if (!Item->getChecked()) continue;
    const Ref<IyInteger> Data = Query<IyInteger>(Item->getData());
    // A row without a boxed integer falls back to its list position. Rows added with indexes 0, 3
    // and 5, the middle one unticked, give 0 and 5.
    Indexes.push_back(Data ? Data->getValue() : I);
  }
  return Indexes;
}

bool TySaveAllFilesDialog::AnyChecked() {
  for (Integer I = 0; I < FilesListView->getCount(); ++I)
    if (FilesListView->getItem(I)->getChecked()) return true;
  return false;
}
