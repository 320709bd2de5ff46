/*
 * Lists the keyboard shortcuts of the action manager's bars, together with a fixed table of editor
 * keys, in a two-column list that sorts by column. ShowModal refills the list before each showing:
 * CollectShortcuts walks the item tree of each bar and gathers text rows in a string dictionary,
 * and FillShortcuts copies these into the list view and sorts them. The sort callback finds its
 * list through a file-level pointer that is set only while Sort runs.
 */
#include "Dialogs/ShortcutsDialog_y.h"

#include "Controls/Widgets/Shortcut_y.h"
#include "System/String_y.h"
#include "System/Values_y.h"

namespace {

// The key-name texts the fixed bindings are built from.
constexpr StringView KeyCtrl = u"Ctrl+", KeyShift = u"Shift+", KeyDel = u"Del", KeyHome = u"Home", KeyEnd = u"End",
                     KeySpace = u"Space", KeyEsc = u"Esc", KeyD = u"D";

// The list view the running sort compares in (set by Sort for one call).
TListViewW* SortingListView = nullptr;

// SortedColumn is one-based and its sign is the direction, so that column 0 can be sorted both
// ways; 0 means no sorting and leaves all rows equal. For example, -2 compares caption 1 in
// descending order.
Integer CompareShortcutRows(TListItem* Item1, TListItem* Item2, Integer SortedColumn) {
  if (SortedColumn == 0 || !SortingListView) return 0;
  const size_t Column = static_cast<size_t>(SortedColumn > 0 ? SortedColumn - 1 : -SortedColumn - 1);
  TListViewExtra* L = SortingListView->getListViewExtra();
  auto Text = [&](TListItem* Item) -> String {
    const std::vector<String>& Captions = L->ItemRecord(Item).Captions;
    // A row with fewer captions than the sorted column compares as empty text instead of reading
    // past the end.
    return Column < Captions.size() ? Captions[Column] : String();
  };
  const Int64 R =
      SortedColumn > 0 ? yString::CompareTo(Text(Item1), Text(Item2)) : yString::CompareTo(Text(Item2), Text(Item1));
  // The Int64 result is reduced to its sign, since narrowing a large difference to Integer could
  // change it.
  return R < 0 ? -1 : (R > 0 ? 1 : 0);
}

// Turns a menu caption into plain text, so "&Open" is listed as "Open".
String WithoutAmpersands(StringView Caption) {
  String Result;
  for (Char C : Caption)
    if (C != u'&') Result += C;
  return Result;
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference.
const std::vector<TyFixedShortcut>& FixedEditorShortcuts() {
  static const std::vector<TyFixedShortcut> Table = {
      {String(KeyShift) + String(KeyDel), u"Delete Line"},
      {String(KeyCtrl) + String(KeyD), u"Delete Lines"},
      {String(KeyHome), u"Move To Beginning of Line"},
      {String(KeyCtrl) + String(KeyHome), u"Move To Beginning of Document"},
      {String(KeyEnd), u"Move To End of Line"},
      {String(KeyCtrl) + String(KeyEnd), u"Move To End of Document"},
      {String(KeyCtrl) + String(KeySpace), u"Invoke XML Completion"},
      {String(KeyEsc), u"Focus Editor"},
      {String(KeyShift) + String(KeyEsc), u"Close Tool Window"},
  };
  return Table;
}

// Rows take the form shortcut, description, image index as text; FillShortcuts reads them by these
// positions. The fixed rows are inserted on every recursive call, not just the outermost.
void CollectShortcuts(TActionClientItem* Client, IyStringDictionary* Rows) {
  for (const TyFixedShortcut& F : FixedEditorShortcuts()) Rows->Insert({F.Shortcut, String(F.Description), u"-1"});
  for (Integer I = 0; I < Client->ItemCount(); ++I) {
    TActionClientItem* Child = Client->Items(I);
    // Children are visited before the shortcut test below, so a submenu that has no shortcut
    // itself still contributes its items.
    CollectShortcuts(Child, Rows);
    TCustomAction* Action = Child->Action();
    const String Shortcut = ShortcutOfActionToText(Action);
    if (Shortcut.empty()) continue;
    auto* Wide = dynamic_cast<TActionW*>(Action);
    String Description = Wide ? Wide->getHintW() : Action->Hint();
    // The hint is preferred as description; the item's caption stands in when the hint is empty.
    if (Description.empty()) {
      auto* WideItem = dynamic_cast<TActionClientItemW*>(Child);
      Description = WithoutAmpersands(WideItem ? WideItem->getCaptionW() : Child->Caption());
    }
    const String Image = yInteger::ToStr(Child->ImageIndex());
    Rows->Insert({Shortcut, Description, Image});
    if (!Wide) continue;
    // Each secondary shortcut gets its own row with the description and image of the primary one.
    for (TShortCut Secondary : Wide->SecondaryShortCuts) {
      const String Text = ShortcutToTextW(Secondary);
      if (!Text.empty()) Rows->Insert({Text, Description, Image});
    }
  }
}

TyShortcutsDialog::TyShortcutsDialog(TWinControl* Owner) : TyDialogWindow(Owner) {
  SetCaption(ShortcutsDialogCaption);
  // The dialog registry makes it sizeable.
  SetBorderStyle(bsDialog);
  constexpr Integer Width = 480, Height = 420, Margin = 8, ButtonWidth = 89, ButtonHeight = 26;
  SetBounds(Left(), Top(), Width, Height);

  ShortcutsListView = new TListViewW(this);
  ShortcutsListView->Name = u"ShortcutsListView";
  ShortcutsListView->SetParent(this);
  // The height leaves three margins and the button: 420 - 24 - 26 = 370, so the list ends at 378
  // and the button starts at 386.
  ShortcutsListView->SetBounds(Margin, Margin, Width - 2 * Margin, Height - 3 * Margin - ButtonHeight);
  ShortcutsListView->SetAnchors(akLeft | akTop | akRight | akBottom);
  ShortcutsListView->setViewStyle(vsReport);
  ShortcutsListView->setRowSelect(true);
  ShortcutsListView->setReadOnly(true);
  ShortcutsListView->setCheckboxes(false);
  ShortcutsListView->setMultiSelect(false);
  ShortcutsListView->setShowColumnHeaders(true);
  ShortcutsListView->setColumnClick(true);
  ShortcutsListView->setAutoSizeColumns(true);
  ShortcutsListView->setSmallImages(&SmallSVGImageListClone);
  ShortcutsListView->SetTabStop(true);
  ShortcutsListView->OnColumnClick = [this](TListViewW* Sender, IyListColumn* Column) {
    ShortcutsListViewColumnClick(Sender, Column);
  };

  CloseButton = new TPushButtonW(this);
  CloseButton->Name = u"CloseButton";
  CloseButton->SetParent(this);
  CloseButton->SetBounds(Width - Margin - ButtonWidth, Height - Margin - ButtonHeight, ButtonWidth, ButtonHeight);
  CloseButton->SetAnchors(akRight | akBottom);
  CloseButton->setCaptionW(u"&Close");
  CloseButton->setDefault(true);
  CloseButton->setCancel(true);
  CloseButton->SetTabStop(true);
  CloseButton->OnClick = [this](TWinControl*) { SetModalResult(mrCancel); };
  SmallSVGImageListClone.setImageSize(TySVGImageListImageSize::isFixed);
}

// The body runs before the members are destroyed, so the image list still exists while it is
// detached. Deleting a child must lower ControlCount, or the loop would not end.
TyShortcutsDialog::~TyShortcutsDialog() noexcept {
  // The list goes before the image list it shows.
  ShortcutsListView->setSmallImages(nullptr);
  while (ControlCount() > 0) delete Controls(ControlCount() - 1);
}

void TyShortcutsDialog::FillShortcuts() {
  // The columns are added only once, while the rows are rebuilt each time the dialog is shown.
  if (!_ColumnsMade) {
    _ColumnsMade = true;
    Ref<IyListColumn> Description = ShortcutsListView->InsertColumnAtEnd();
    Description->setCaptionW(u"Description");
    Description->setWidth(200);
    ShortcutsListView->InsertColumnAtEnd()->setCaptionW(u"Shortcut");
  }
  const Ref<IyStringDictionary> Rows = New<CyStringDictionary>(3);
  // Without an action manager the list stays empty, fixed keys included.
  if (ActionManagerW)
    for (Integer I = 0; I < ActionManagerW->ActionBarCount(); ++I) {
      TActionBarItem& Bar = ActionManagerW->ActionBars(I);
      if (Bar.ActionBar && Bar.Items) CollectShortcuts(Bar.Items.get(), Rows.get());
    }
  ShortcutsListView->BeginUpdate();
  try {
    ShortcutsListView->Clear();
    for (Integer I = 0; I < Rows->getCount0(); ++I) {
      const Ref<IyListItem> Item = ShortcutsListView->InsertBefore(nullptr);
      // The order is swapped here: the dictionary holds the shortcut first, the list shows the
      // description first.
      Item->setCaptionW(0, Rows->getValues(I, 1));
      Item->setCaptionW(1, Rows->getValues(I, 0));
      Item->setImageIndex(yString::ToInteger(Rows->getValues(I, 2)));
    }
  } catch (...) {
    ShortcutsListView->EndUpdate();
    throw;
  }
  ShortcutsListView->EndUpdate();
  Sort(0, dirSortUp);
}

TModalResult TyShortcutsDialog::ShowModal() {
  FillShortcuts();
  return TyDialogWindow::ShowModal();
}

// CompareShortcutRows has no parameter for the list, hence the shared pointer. It is cleared on
// both the normal and the exception path, so it never outlives the call.
void TyShortcutsDialog::Sort(Integer ColumnIndex, TListViewWSortDirection SortDirection) {
  SortingListView = ShortcutsListView;
  try {
    ShortcutsListView->CustomSort(CompareShortcutRows, ColumnIndex, SortDirection);
  } catch (...) {
    SortingListView = nullptr;
    throw;
  }
  SortingListView = nullptr;
}

void TyShortcutsDialog::ShortcutsListViewColumnClick(TListViewW*, IyListColumn* Column) {
  if (Column) Sort(Column->getIndex(), dirSortChange);
}
