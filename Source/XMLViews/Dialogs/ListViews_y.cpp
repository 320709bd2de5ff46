#include "XMLViews/Dialogs/ListViews_y.h"

#include "Controls/ClassRegistry_y.h"
#include "Controls/Widgets/StringClub_y.h"
#include "System/Format_y.h"
#include "XMLSyntax/XMLSyntaxItems_y.h"

namespace {

// Enabled exactly while Active, the node and EnabledExtra are all there.
void ApplyListViewEnabledRule(TyView* View) {
  View->SetEnabled(View->getActive() && View->getXMLData() != nullptr && View->getEnabledExtra());
}

// The particle an optional or repeated particle wraps, down to the first
// item of a group.
Ref<IyXMLSyntaxItem> ListFirstParticle(Ref<IyXMLSyntaxItem> Item) {
  for (int Depth = 0; Item && Depth < 64; ++Depth) {
    if (auto S = Query<IySequence>(Item)) Item = S->getCount() > 0 ? S->getItems(0) : nullptr;
    else if (auto C = Query<IyChoice>(Item)) Item = C->getCount() > 0 ? C->getItems(0) : nullptr;
    else if (auto I = Query<IyInterleave>(Item)) Item = I->getCount() > 0 ? I->getItems(0) : nullptr;
    else if (auto R = Query<IyRepetition>(Item)) Item = R->getItem();
    else if (auto O = Query<IyOptionalParticle>(Item)) Item = O->getItem();
    else return Item;
  }
  return nullptr;
}

// The number of particles of a content model (a group counts its items).
Integer ListParticleCount(Ref<IyXMLSyntaxItem> Pattern) {
  for (int Depth = 0; Pattern && Depth < 64; ++Depth) {
    if (auto S = Query<IySequence>(Pattern)) return S->getCount();
    if (auto C = Query<IyChoice>(Pattern)) return C->getCount();
    if (auto I = Query<IyInterleave>(Pattern)) return I->getCount();
    if (auto R = Query<IyRepetition>(Pattern)) Pattern = R->getItem();
    else if (auto O = Query<IyOptionalParticle>(Pattern)) Pattern = O->getItem();
    else return 1;
  }
  return 1;
}

Ref<IyXMLSyntaxItem> ListContentPattern(const Ref<IyElement>& Element) {
  if (!Element) return nullptr;
  const auto Type = Query<IyComplexType>(Element->getType_());
  if (!Type) return nullptr;
  const auto Model = Query<IyModelComplex>(Type->getModel());
  return Model ? Model->getPattern() : nullptr;
}

Ref<IyElement> ListElementOf(Ref<IyXMLSyntaxItem> Item) {
  if (auto E = Query<IyElement>(Item)) return E;
  if (auto R = Query<IyElementRef>(Item)) {
    Ref<IyElement> E;
    if (R->FindElement(E)) return E;
  }
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- check list

TWinControl* TyCheckListView::CreateWinControl() {
  auto* L = new TListViewW(this);
  L->SetVisible(false);
  L->SetParent(this);
  L->setCheckboxes(true);
  L->setHideSelection(false);
  L->setReadOnly(true);
  L->setRowSelect(true);
  L->setShowColumnHeaders(false);
  L->setViewStyle(vsReport);
  L->setUseExplorerTheme(true);
  L->OnCheck = [this](TListViewW* Sender, IyListItem* Item) { CheckEvent(Sender, Item); };
  L->OnDragDropEvent = [this](TWinControlW* Sender, IyDragDropEvent* E, bool& Accept) {
    DragDropEvent(Sender, E, Accept);
  };
  L->OnLeftButtonDoubleClick = [this](TWinControlW* Sender) { DoubleClickEvent(Sender); };
  return L;
}

TListViewW* TyCheckListView::getListViewW() { return static_cast<TListViewW*>(getWinControl()); }

void TyCheckListView::Synchronize(bool Reset) {
  TListViewW* L = getListViewW();
  // The check marks set here are the node's own: nothing to write back.
  auto Saved = std::move(L->OnCheck);
  L->OnCheck = nullptr;
  try {
    if (Reset) L->setItemIndex(-1);
    const Ref<IyStringCheckList> Rows = New<CyStringCheckList>(getAsMV()->getAsList());
    if (L->getColumnCount() != 1) {
      L->setAutoSizeColumns(false);
      while (L->getColumnCount() < 1) L->InsertColumnAtEnd();
      while (L->getColumnCount() > 1) L->RemoveColumn(L->getColumnCount() - 1);
      L->setAutoSizeColumns(true);
    }
    const Integer Count = Rows->getCount();
    while (L->getCount() < Count) L->InsertBefore(nullptr);
    while (L->getCount() > Count) L->Remove(L->getItem(L->getCount() - 1)->getListItem());
    for (Integer I = 0; I < Count; ++I) {
      const auto Item = L->getItem(I);
      const String Text = Rows->getValues(I);
      if (Item->getCaptionW(0) != Text) Item->setCaptionW(0, Text);
      const bool Checked = Rows->getValueChecked(I);
      if (Item->getChecked() != Checked) Item->setChecked(Checked);
    }
  } catch (const std::exception&) {
    L->Clear();
  }
  L->OnCheck = std::move(Saved);
}

void TyCheckListView::CheckEvent(TListViewW*, IyListItem* ListItem) {
  try {
    const Ref<IyStringCheckList> Rows = New<CyStringCheckList>(getAsMV()->getAsList());
    Rows->setValueChecked(ListItem->getIndex(), ListItem->getChecked());
  } catch (const std::exception&) {
    // A check the model refuses is not kept.
  }
}

void TyCheckListView::DragDropEvent(TWinControlW* Sender, IyDragDropEvent* E, bool& Accept) {
  if (OnDragDrop) OnDragDrop(Sender, E, Accept);
}

// ---------------------------------------------------------------- list

TWinControl* TyListView::CreateWinControl() {
  auto* L = new TListViewW(this);
  L->SetVisible(false);
  L->SetParent(this);
  L->setAutoSizeColumns(true);
  L->setColorGroup(getColorGroup());
  L->setColumnClick(false);
  L->setGridLines(true);
  L->setHideSelection(false);
  L->setRowSelect(true);
  L->SetShowHint(false);
  L->setViewStyle(vsReport);
  L->OnCustomDrawItem = [this](TListViewW* Sender, TCanvas& Canvas, IyListItem* Item, TCustomDrawState State,
                               bool& DefaultDraw) { CustomDrawItemEvent(Sender, Canvas, Item, State, DefaultDraw); };
  L->OnLeftButtonDoubleClick = [this](TWinControlW* Sender) { DoubleClickEvent(Sender); };
  L->OnEdited = [this](TListViewW* Sender, IyListItem* Item, const String& Caption, bool& Allow) {
    EditedEvent(Sender, Item, Caption, Allow);
  };
  L->getListViewExtra()->OnResize = [this, L](TWinControl*) { ResizeEvent(L); };
  L->OnSelectItem = [this](TListViewW* Sender) { SelectItemEvent(Sender); };
  // Hovering a row shows its visible columns as "caption: text" lines.
  L->OnInfoTip = [this](TListViewW* Sender, IyListItem* Item, String& Tip) { InfoTipEvent(Sender, Item, Tip); };
  return L;
}

TListViewW* TyListView::getListViewW() { return static_cast<TListViewW*>(getWinControl()); }

void TyListView::setCurrentIndex(Integer Index) {
  try {
    getListViewW()->setItemIndex(Index);
  } catch (const std::exception&) {
    // A row that cannot be selected leaves the selection as it was.
  }
}

Integer TyListView::ColumnCount() {
  const Ref<IyElement> Declaration = getAsMV()->getXMLDeclaration();
  if (!Declaration) throw QuillException(u"The list has no declaration");
  Integer N = 1;
  const Ref<IyElement> Row = ListElementOf(ListFirstParticle(ListContentPattern(Declaration)));
  if (const auto Pattern = ListContentPattern(Row)) N = ListParticleCount(Pattern);
  if (_VisibleColumns != -1) N = std::min(N, _VisibleColumns);
  return N;
}

void TyListView::Synchronize(bool Reset) {
  ApplyListViewEnabledRule(this);
  TListViewW* L = getListViewW();
  // Selecting while refilling is the refill's own doing, not the user's.
  auto SavedSelect = std::move(L->OnSelectItem);
  L->OnSelectItem = nullptr;
  try {
    if (Reset) L->setItemIndex(-1);
    const Ref<IyStringList> Rows = getAsMV()->getAsList();
    const Integer N = ColumnCount();
    if (L->getColumnCount() != N) {
      const bool Auto = L->getAutoSizeColumns();
      L->setAutoSizeColumns(false);
      try {
        while (L->getColumnCount() < N) L->InsertColumnAtEnd();
        while (L->getColumnCount() > N) L->RemoveColumn(L->getColumnCount() - 1);
      } catch (...) {
        L->setAutoSizeColumns(Auto);
        throw;
      }
      L->setAutoSizeColumns(Auto);
    }
    for (Integer I = 0; I < N; ++I) {
      const auto Column = L->getColumns(I);
      String Caption;
      if (OnGetColumnCaption) OnGetColumnCaption(this, Column.get(), Caption);
      if (Column->getCaptionW() != Caption) Column->setCaptionW(Caption);
    }
    const Integer Count = Rows->getCount0();
    L->BeginUpdate();
    try {
      while (L->getCount() < Count) L->InsertBefore(nullptr);
      while (L->getCount() > Count) L->Remove(L->getItem(L->getCount() - 1)->getListItem());
      for (Integer I = 0; I < Count; ++I) {
        const auto Item = L->getItem(I);
        for (Integer J = 0; J < N; ++J) {
          const String Value = Rows->getValueByIndex(I, J);
          if (Item->getCaptionW(J) != Value) Item->setCaptionW(J, Value);
        }
      }
    } catch (...) {
      L->EndUpdate();
      throw;
    }
    L->EndUpdate();
  } catch (const std::exception&) {
    L->Clear();
  }
  L->OnSelectItem = std::move(SavedSelect);
}

void TyListView::CustomDrawItemEvent(TListViewW*, TCanvas& Canvas, IyListItem* ListItem, TCustomDrawState State,
                                     bool& DefaultDraw) {
  if (OnCustomDrawItem) OnCustomDrawItem(this, Canvas, ListItem, State, DefaultDraw);
}

void TyListView::EditedEvent(TListViewW* Sender, IyListItem*, const String& Caption, bool&) {
  try {
    getAsMV()->getAsList()->setValueByIndex(Sender->getItemIndex(), 0, Caption);
  } catch (const std::exception&) {
    // A caption the model refuses is not kept.
  }
}

void TyListView::InfoTipEvent(TListViewW* Sender, IyListItem* ListItem, String& InfoTip) {
  const Integer Columns = Sender->getColumnCount();
  const Integer N = std::min(Columns, _VisibleColumns);
  String Tip;
  for (Integer I = 0; I < N; ++I)
    Tip += FormatText(u"%s: %s%s", {Sender->getColumns(I)->getCaptionW(), ListItem->getCaptionW(I),
                                    String(I < Columns - 1 ? u"\r\n" : u"")});
  InfoTip = Tip;
}

void TyListView::ResizeEvent(TListViewW* Sender) {
  if (!_WaitingForResizeEvent) return;
  _WaitingForResizeEvent = false;
  const Integer N = Sender->getColumnCount();
  if (N == 0) return;
  const Integer W = Sender->getListViewExtra()->ClientRect().Right / N;
  for (Integer I = 0; I + 1 < N; ++I) Sender->getColumns(I)->setWidth(W);
}

void TyListView::SelectItemEvent(TListViewW*) { getAsMV()->CurrentChangeEvent(); }

void TyListView::setReadOnly(bool Value) {
  getListViewW()->setReadOnly(Value);
  getAsMV()->Update(true);
}

void TyListView::setShowColumnHeaders(bool Value) {
  getListViewW()->setShowColumnHeaders(Value);
  getAsMV()->Update(true);
}

void TyListView::setViewStyle(TViewStyle Value) {
  getListViewW()->setViewStyle(Value);
  getAsMV()->Update(true);
}

void TyListView::setVisibleColumns(Integer Value) {
  _VisibleColumns = Value;
  getAsMV()->Update(true);
}

// ---------------------------------------------------------------- registry

namespace {

template <class T>
TyClassInfo ListViewClassInfo(StringView Name, StringView BaseName) {
  TyClassInfo I = ControlClassInfo<T>(Name, BaseName, false);
  I.Create = [](TWinControl* Owner) -> void* {
    auto* V = new T(Owner);
    V->Construct();
    return V;
  };
  return I;
}

void AddListViewProperties(TyClassInfo& I) {
  I.Properties.push_back(BoolPropInfo<TyListView>(u"GridLines", &TyListView::getGridLines, &TyListView::setGridLines));
  I.Properties.push_back(BoolPropInfo<TyListView>(u"ReadOnly", &TyListView::getReadOnly, &TyListView::setReadOnly));
  I.Properties.push_back(BoolPropInfo<TyListView>(u"ShowColumnHeaders", &TyListView::getShowColumnHeaders,
                                                  &TyListView::setShowColumnHeaders));
  I.Properties.push_back(BoolPropInfo<TyListView>(u"UseExplorerTheme", &TyListView::getUseExplorerTheme,
                                                  &TyListView::setUseExplorerTheme));
  I.Properties.push_back(BoolPropInfo<TyListView>(u"UseThemes", &TyListView::getUseThemes, &TyListView::setUseThemes));
  I.Properties.push_back(EnumPropInfo<TyListView, TViewStyle>(u"ViewStyle", u"TViewStyle",
                                                              {u"vsIcon", u"vsSmallIcon", u"vsList", u"vsReport"},
                                                              &TyListView::getViewStyle, &TyListView::setViewStyle));
  I.Properties.push_back(
      IntegerPropInfo<TyListView>(u"VisibleColumns", &TyListView::getVisibleColumns, &TyListView::setVisibleColumns));
}

}  // namespace

void RegisterDialogListViewClasses() {
  if (FindClass(u"TyListView")) return;
  RegisterClass(ListViewClassInfo<TyCheckListView>(u"TyCheckListView", u"TyView"));
  TyClassInfo List = ListViewClassInfo<TyListView>(u"TyListView", u"TyView");
  AddListViewProperties(List);
  RegisterClass(std::move(List));
  RegisterClass(ListViewClassInfo<TySnippetsInspector>(u"TySnippetsInspector", u"TyListView"));
}
