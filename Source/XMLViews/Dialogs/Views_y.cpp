/*
 * Connects dialog controls to nodes of a settings model, in both directions. CreateWinControl
 * makes a view's inner control and wires its events; Synchronize reads the node through getAsMV
 * and shows it, and the value views' event handlers write the control's state back the same way.
 * Where showing a value could fire those handlers, they are unhooked for the time being, so that
 * display is not mistaken for input. The last part describes the view and model classes to the
 * class registry, base classes before derived ones, so that layouts can create them and set their
 * properties by name.
 */
#include "XMLViews/Dialogs/Views_y.h"

#include <exception>
#include <utility>

#include "Controls/ClassRegistry_y.h"
#include "System/Exceptions_y.h"

namespace {

// Restores a saved event handler when the scope ends, also after a failure.
template <typename T>
class TyViewRestoreHandler {
 public:
  // A moved-from handler need not be empty, so the slot is cleared explicitly. The guard keeps a
  // reference to the slot, so the control must outlive it.
  explicit TyViewRestoreHandler(T& Slot) : _Slot(Slot), _Saved(std::move(Slot)) { _Slot = nullptr; }
  // Overwrites whatever was assigned to the slot in the meantime. Guards on one slot may nest: the
  // inner one saves and restores an empty handler, the outer one brings back the real one.
  ~TyViewRestoreHandler() { _Slot = std::move(_Saved); }
  // A copy would restore the same slot a second time.
  TyViewRestoreHandler(const TyViewRestoreHandler&) = delete;
  TyViewRestoreHandler& operator=(const TyViewRestoreHandler&) = delete;

 private:
  T& _Slot;
  T _Saved;
};

template <typename T>
T* ViewInnerAs(TWinControl* Inner) {
  // A null Inner fails here as well, so using a view before its inner control exists raises
  // instead of going through a null pointer.
  auto* Result = dynamic_cast<T*>(Inner);
  if (!Result) throw EAssertionFailed(u"the view's inner control has another class");
  return Result;
}

// The first item equal to Text, -1 for none. Exact: the box's own lookup
// ignores case.
Integer IndexOfExactItem(TComboBoxW* Box, StringView Text) {
  // With the items "Ab" and "ab", the text "ab" gives 1, not 0.
  for (Integer I = 0; I < Box->getItemsCount(); ++I)
    if (Box->getItems(I) == Text) return I;
  return -1;
}

// Enabled exactly while Active, the node and EnabledExtra are all there.
void ApplyViewEnabledRule(TyView* View) {
  View->SetEnabled(View->getActive() && View->getXMLData() != nullptr && View->getEnabledExtra());
}

}  // namespace

// ---------------------------------------------------------------- check box

TWinControl* TyCheckBoxView::CreateWinControl() {
  // Hidden before it gets its parent, so that parenting alone does not show it. The other views do
  // the same.
  auto* Box = new TCheckBoxW(this);
  Box->SetVisible(false);
  Box->SetParent(this);
  Box->OnClick = [this](TWinControl* Sender) { ClickEvent(Sender); };
  return Box;
}

TCheckBoxW* TyCheckBoxView::getCheckBoxW() { return ViewInnerAs<TCheckBoxW>(getWinControl()); }

void TyCheckBoxView::Synchronize(bool) {
  ApplyViewEnabledRule(this);
  TCheckBoxW* Box = getCheckBoxW();
  bool Checked = false;
  try {
    // Any text other than ValueTRUE leaves the box unchecked, not just ValueFALSE; a node that
    // cannot be read counts as unchecked too.
    Checked = getAsMV()->getAsAtom()->getValue() == _ValueTRUE;
  } catch (const std::exception&) {
    Checked = false;
  }
  // Setting Checked in code fires no OnClick.
  if (Box->getChecked() != Checked) Box->setChecked(Checked);
}

void TyCheckBoxView::ClickEvent(TWinControl*) {
  try {
    // The box already has its new state when this runs, so getChecked gives the value to write,
    // not the one being left.
    getAsMV()->getAsAtom()->setValue(getChecked() ? _ValueTRUE : _ValueFALSE);
  } catch (const std::exception&) {
    // A value the model refuses is not kept.
  }
}

void TyCheckBoxView::setValueFALSE(StringView Value) {
  // Synchronize compares with ValueTRUE only, so this text matters when the user next unchecks the
  // box; the node is not rewritten here.
  _ValueFALSE = Value;
  getAsMV()->Update(true);
}

void TyCheckBoxView::setValueTRUE(StringView Value) {
  // The same node value may now mean the other state, hence the update that follows.
  _ValueTRUE = Value;
  getAsMV()->Update(true);
}

// ---------------------------------------------------------------- edit

TWinControl* TyEditView::CreateWinControl() {
  auto* Edit = new TEditW(this);
  Edit->SetVisible(false);
  Edit->SetParent(this);
  Edit->OnLeftButtonDoubleClick = [this](TWinControlW* Sender) { DoubleClickEvent(Sender); };
  Edit->OnChange = [this](TEditW* Sender) { ChangeEvent(Sender); };
  return Edit;
}

TEditW* TyEditView::getEditW() { return ViewInnerAs<TEditW>(getWinControl()); }

void TyEditView::Synchronize(bool) {
  ApplyViewEnabledRule(this);
  TEditW* Edit = getEditW();
  // Without this, setting the text would run ChangeEvent and write to the node. It stands outside
  // the try so that it also covers the catch: there the empty text would otherwise replace a value
  // that merely could not be read.
  TyViewRestoreHandler<TEditWChangeEvent> Quiet(Edit->OnChange);
  try {
    const String Value = getAsMV()->getAsAtom()->getValue();
    // Only a different text is set: an equal one keeps caret and selection.
    if (Edit->getText() != Value) setCurrentText(Value);
  } catch (const std::exception&) {
    Edit->setText(u"");
  }
}

void TyEditView::ChangeEvent(TEditW*) {
  try {
    // Runs for each change the control reports, so the node follows the typing and there is no
    // separate commit step.
    getAsMV()->getAsAtom()->setValue(getEditW()->getText());
  } catch (const std::exception&) {
    // A value the model refuses is not kept.
  }
}

// ---------------------------------------------------------------- editor

TWinControl* TyEditorView::CreateWinControl() {
  auto* Editor = new TxEditor(this);
  Editor->SetVisible(false);
  Editor->SetParent(this);
  Editor->setAutoShortCuts(true);
  Editor->setMarginOptions(0);
  Editor->setScrollBars(TxControlScrollBars::ssVertical);
  // The markup points are passed on for overriders; TextAfterEvent itself ignores them, because it
  // writes the whole text and not the changed range.
  Editor->OnTextAfter = [this](TxEditor* Sender, const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& OldMPMax,
                               const Ref<IxMarkupPoint>& NewMPMax) {
    TextAfterEvent(Sender, MPMin, OldMPMax, NewMPMax);
  };
  return Editor;
}

TxEditor* TyEditorView::getEditor() { return ViewInnerAs<TxEditor>(getWinControl()); }

// Has to use the same escape type as setCurrentText. Synchronize compares this result with the
// node's value, and a mismatch would make it reload the editor and lose the caret.
String TyEditorView::getCurrentText() { return CyE2U::Escape(getEditor()->getFullText(), etWhitespace); }

void TyEditorView::setCurrentText(StringView Text) { getEditor()->LoadText(CyE2U::Unescape(Text, etWhitespace)); }

void TyEditorView::Synchronize(bool) {
  TxEditor* Editor = getEditor();
  const TxTextOptions Whitespace = TextOptionBit(TxTextOption::toWhitespaceVisible);
  // Adds the one bit and keeps the other options; nothing is set when the bit is already there.
  if ((Editor->getTextOptions() & Whitespace) == 0) Editor->setTextOptions(Editor->getTextOptions() | Whitespace);
  ApplyViewEnabledRule(this);
  // Loading fires OnTextAfter: held back, so showing the node writes nothing.
  TyViewRestoreHandler<TxEditor::TxEditorTextEvent> Quiet(Editor->OnTextAfter);
  try {
    const String Value = getAsMV()->getAsAtom()->getValue();
    // Only a different text is loaded: an equal one keeps caret and selection.
    if (getCurrentText() != Value) setCurrentText(Value);
  } catch (const std::exception&) {
    Editor->Clear();
  }
}

void TyEditorView::TextAfterEvent(TxEditor*, const Ref<IxMarkupPoint>&, const Ref<IxMarkupPoint>&,
                                  const Ref<IxMarkupPoint>&) {
  // Held back during the write, so a text change that the write itself causes does not come back
  // in here. If Synchronize runs meanwhile, its own guard finds an empty handler and puts the
  // empty one back.
  TyViewRestoreHandler<TxEditor::TxEditorTextEvent> Quiet(getEditor()->OnTextAfter);
  try {
    getAsMV()->getAsAtom()->setValue(getCurrentText());
  } catch (const std::exception&) {
    // A value the model refuses is not kept.
  }
}

// ---------------------------------------------------------------- shortcut

TWinControl* TyShortcutView::CreateWinControl() {
  auto* Shortcut = new TShortcutW(this);
  Shortcut->SetVisible(false);
  Shortcut->SetParent(this);
  Shortcut->OnChange = [this](TWinControlW* Sender) { ChangeEvent(Sender); };
  return Shortcut;
}

TShortcutW* TyShortcutView::getShortcutW() { return ViewInnerAs<TShortcutW>(getWinControl()); }

void TyShortcutView::Synchronize(bool) {
  ApplyViewEnabledRule(this);
  TShortcutW* Shortcut = getShortcutW();
  try {
    const String Value = getAsMV()->getAsAtom()->getValue();
    // An equal caption is left alone, so a repeated Synchronize does not touch the control.
    if (Shortcut->getCaptionW() != Value) Shortcut->setCaptionW(Value);
  } catch (const std::exception&) {
    Shortcut->setCaptionW(u"");
  }
}

void TyShortcutView::ChangeEvent(TWinControlW*) {
  try {
    getAsMV()->getAsAtom()->setValue(getShortcutW()->getCaptionW());
  } catch (const std::exception&) {
    // A value the model refuses is not kept.
  }
}

// ---------------------------------------------------------------- drop-down

TWinControl* TyDropDownView::CreateWinControl() {
  auto* Box = new TComboBoxW(this);
  Box->SetVisible(false);
  Box->SetParent(this);
  // List style: the user can only pick an item, so SelectEvent is the one place where this view
  // writes to its node.
  Box->setStyle(boxDropDownList);
  Box->OnSelect = [this](TComboBoxW* Sender) { SelectEvent(Sender); };
  Box->OnSize = [this](TWinControlW* Sender) { SizeEvent(Sender); };
  return Box;
}

TComboBoxW* TyDropDownView::getDropDownW() { return ViewInnerAs<TComboBoxW>(getWinControl()); }

void TyDropDownView::Synchronize(bool) {
  ApplyViewEnabledRule(this);
  TComboBoxW* Box = getDropDownW();
  // Both events are held back until the function ends, so neither the style nor the index set
  // below reaches SelectEvent and the node.
  TyViewRestoreHandler<TComboBoxWChangeEvent> QuietChange(Box->OnChange);
  TyViewRestoreHandler<TComboBoxWSelectEvent> QuietSelect(Box->OnSelect);
  try {
    if (Box->getStyle() != boxDropDownList) Box->setStyle(boxDropDownList);
    const String Value = getAsMV()->getAsAtom()->getValue();
    // A value that matches no item deselects: with the items "on" and "off", the value "Off" gives
    // -1. The node keeps its value, as nothing is written here.
    Box->setItemIndex(IndexOfExactItem(Box, Value));
  } catch (const std::exception&) {
    Box->setItemIndex(-1);
  }
}

void TyDropDownView::SelectEvent(TComboBoxW* Sender) {
  try {
    getAsMV()->getAsAtom()->setValue(getCurrentText());
  } catch (const std::exception&) {
    // A refused value is not announced: OnSelect runs only after a successful write, so its
    // listeners find the node already updated.
    return;
  }
  if (OnSelect) OnSelect(Sender);
}

void TyDropDownView::SizeEvent(TWinControlW*) {
  // The view takes over the height of its inner box and keeps its own position and width. OnSize
  // comes afterwards, so its handler sees the new bounds.
  SetBounds(Left(), Top(), Width(), getDropDownW()->Height());
  if (OnSize) OnSize(this);
}

void TyDropDownView::setItems(StringView Value) {
  TComboBoxW* Box = getDropDownW();
  Box->setDelimitedText(Value);
  // Three items get the images 0, 1 and 2. The node's value is not looked up among the new items
  // here; that is left to Synchronize.
  for (Integer I = 0; I < Box->getItemsCount(); ++I) Box->setItemsImageIndexes(I, I);
}

// ---------------------------------------------------------------- combo box

TWinControl* TyComboBoxView::CreateWinControl() {
  // getStyle is virtual and decides between the editable box and the list-style one, so this must
  // run after the constructor, when the derived class's override is in effect.
  auto* Box = new TComboBoxW(this);
  Box->SetVisible(false);
  Box->SetParent(this);
  // The class's style from the start (Synchronize keeps it).
  Box->setStyle(getStyle());
  // The forwarding handlers look up the view's own handler at the time of the event, so it can be
  // set, replaced or cleared after the control was made.
  Box->OnDragDropEvent = [this](TWinControlW* Sender, IyDragDropEvent* E, bool& Accept) {
    if (OnDragDrop) OnDragDrop(Sender, E, Accept);
  };
  Box->OnKeyDown = [this](TWinControlW* Sender, WORD Key, TShiftState Keys) {
    if (OnKeyDown) OnKeyDown(Sender, Key, Keys);
  };
  Box->OnKeyUp = [this](TWinControlW* Sender, WORD Key, TShiftState Keys) {
    if (OnKeyUp) OnKeyUp(Sender, Key, Keys);
  };
  Box->OnKeyPress = [this](TWinControlW* Sender, const String& Text) {
    if (OnKeyPress) OnKeyPress(Sender, Text);
  };
  Box->OnRollUp = [this](TComboBoxW* Sender) {
    if (OnRollUp) OnRollUp(Sender);
  };
  // Selection and size go through the view's methods first, which do their own work and then call
  // the public handler.
  Box->OnSelect = [this](TComboBoxW* Sender) { SelectEvent(Sender); };
  Box->OnSize = [this](TWinControlW* Sender) { SizeEvent(Sender); };
  return Box;
}

TComboBoxW* TyComboBoxView::getComboBoxW() { return ViewInnerAs<TComboBoxW>(getWinControl()); }

void TyComboBoxView::setCurrentText(StringView Text) {
  const Integer End = static_cast<Integer>(Text.size());
  // Start and length of the selection go in together with the text: "abc" puts the caret at 3.
  getComboBoxW()->SetTextAndSelection(Text, End, 0);
}

void TyComboBoxView::setCurrentTextUnescaped(StringView Text) {
  // The position counts in the escaped text, which is what the box shows. Where escaping lengthens
  // the text, the length of Text itself would leave the caret short of the end.
  const Integer End = static_cast<Integer>(CyE2U::Escape(Text, getEscapeType()).size());
  getComboBoxW()->SetTextUnescapedAndSelection(Text, End, 0);
}

void TyComboBoxView::SelectText(StringView Text) {
  // When no item matches, the index becomes -1, so an earlier selection does not survive a failed
  // lookup.
  getComboBoxW()->setItemIndex(IndexOfExactItem(getComboBoxW(), Text));
}

void TyComboBoxView::Synchronize(bool Reset) {
  TComboBoxW* Box = getComboBoxW();
  if (Box->getStyle() != getStyle()) Box->setStyle(getStyle());
  ApplyViewEnabledRule(this);
  // The deselection and the refill below would otherwise look like a choice made by the user.
  TyViewRestoreHandler<TComboBoxWChangeEvent> QuietChange(Box->OnChange);
  TyViewRestoreHandler<TComboBoxWSelectEvent> QuietSelect(Box->OnSelect);
  // Done before the text is read, so what is put back later is the text as the deselection left
  // it.
  if (Reset) Box->setItemIndex(-1);
  // The refill moves the item index, which rewrites the text: the text being
  // typed and its selection are put back afterwards.
  const String Text = Box->getText();
  const Integer SelStart = Box->getSelStart(), SelLength = Box->getSelLength();
  try {
    const Ref<IyStringList> Rows = getAsMV()->getAsList();
    // Items are reused rather than cleared and refilled. With 2 items and 3 rows one placeholder
    // is added, with 5 items and 3 rows the last two are deleted; the loop after that replaces
    // just the items whose text differs, placeholders included.
    const Integer Count = Rows->getCount0();
    while (Box->getItemsCount() < Count) Box->ItemsAdd(u"XXXXX");
    while (Box->getItemsCount() > Count) Box->ItemsDelete(Box->getItemsCount() - 1);
    for (Integer I = 0; I < Count; ++I) {
      const String Value = Rows->getValueByIndex(I, 0);
      if (Box->getItems(I) != Value) Box->setItems(I, Value);
    }
    Box->SetTextAndSelection(Text, SelStart, SelLength);
  } catch (const std::exception&) {
    // Rows that cannot be read empty the list, which also removes a half-finished refill, but the
    // user's text and selection are still put back.
    Box->ItemsClear();
    Box->SetTextAndSelection(Text, SelStart, SelLength);
  }
}

void TyComboBoxView::SelectEvent(TComboBoxW* Sender) {
  // The model view learns of the new current row before OnSelect runs. Nothing is caught here: if
  // this raises, OnSelect is not called and the caller gets the exception.
  getAsMV()->CurrentChangeEvent();
  if (OnSelect) OnSelect(Sender);
}

void TyComboBoxView::SizeEvent(TWinControlW*) {
  SetBounds(Left(), Top(), Width(), getComboBoxW()->Height());
  if (OnSize) OnSize(this);
}

// ---------------------------------------------------------------- registry

namespace {

template <class T>
TyClassInfo ViewClassInfo(StringView Name, StringView BaseName) {
  TyClassInfo I = ControlClassInfo<T>(Name, BaseName, false);
  // Made by name through the wrapper's rule: constructed, then completed.
  I.Create = [](TWinControl* Owner) -> void* {
    // The pointer is handed out as a plain void*, and the property functions cast it straight to T
    // or, for the properties of TyView, to TyView. A view class must therefore keep TyView at its
    // own start address.
    auto* V = new T(Owner);
    V->Construct();
    return V;
  };
  return I;
}

// A text property over getter and setter functions; As turns the
// registry's object pointer into a T.
template <class T>
TyPropInfo TextPropInfo(StringView Name, std::function<String(T*)> Get, std::function<void(T*, StringView)> Set,
                        T* (*As)(void*)) {
  TyPropInfo P;
  P.Name = String(Name);
  P.Kind = TTypeKind::tkString;
  P.TypeName = u"string";
  // The functions are captured by copy, since the property entry outlives this call.
  P.Get = [Get, As](void* O) { return Get(As(O)); };
  P.Set = [Set, As](void* O, StringView V) { Set(As(O), V); };
  return P;
}

template <class T>
T* AsView(void* O) {
  // Unchecked: the object must have come from the class this property was registered for.
  return static_cast<T*>(O);
}

template <class T>
TyPropInfo ViewTextPropInfo(StringView Name, std::function<String(T*)> Get, std::function<void(T*, StringView)> Set) {
  return TextPropInfo<T>(Name, std::move(Get), std::move(Set), &AsView<T>);
}

// A component reference to a model: the text is the model's name, found
// from the holder's owner up (FindModel); the empty text clears it. A name
// of no model is refused.
template <class T>
TyPropInfo ModelReferencePropInfo(std::function<TyModel*(T*)> Get, std::function<void(T*, TyModel*)> Set,
                                  std::function<TWinControl*(T*)> OwnerOf) {
  TyPropInfo P;
  P.Name = u"Model";
  P.Kind = TTypeKind::tkClass;
  P.TypeName = u"TyModel";
  P.Get = [Get](void* O) {
    TyModel* M = Get(static_cast<T*>(O));
    // No model reads as the empty text, which the setter takes as "clear", so a text that was read
    // can be written back.
    return M ? M->getName() : String();
  };
  P.Set = [Set, OwnerOf](void* O, StringView Name) {
    TyModel* M = nullptr;
    if (!Name.empty()) {
      // Looked up before Set is called, so an unknown name raises and leaves the previous model in
      // place.
      M = FindModel(OwnerOf(static_cast<T*>(O)), Name);
      if (!M) throw QuillException(u"Cannot find model: \"%s\".", {String(Name)});
    }
    Set(static_cast<T*>(O), M);
  };
  P.GetObject = [Get](void* O) -> void* { return Get(static_cast<T*>(O)); };
  return P;
}

// The models a layout makes by name: instances are passed as TyModel*.
template <class T>
T* AsModel(void* O) {
  // Two steps on purpose: the void* was made from a TyModel*, and only the cast from there to T
  // can adjust the address if TyModel does not lie at the start of T.
  return static_cast<T*>(static_cast<TyModel*>(O));
}

template <class T>
TyClassInfo ModelClassInfo(StringView Name, StringView BaseName) {
  TyClassInfo I;
  I.Name = String(Name);
  // The base is looked up right here, so it must be registered before the info of a derived class
  // is built.
  I.Base = FindClass(BaseName);
  // An abstract class gets no Create: it can serve as a base and carry properties, but no instance
  // can be made by its name.
  if constexpr (!std::is_abstract_v<T>)
    I.Create = [](TWinControl* Owner) -> void* {
      auto* M = new T();
      M->setOwner(Owner);
      // Converted to TyModel* before it becomes a void*, to match what AsModel expects.
      return static_cast<TyModel*>(M);
    };
  return I;
}

template <class T>
TyPropInfo ModelTextPropInfo(StringView Name, std::function<String(T*)> Get, std::function<void(T*, StringView)> Set) {
  return TextPropInfo<T>(Name, std::move(Get), std::move(Set), &AsModel<T>);
}

void RegisterModelClasses() {
  TyClassInfo Model = ModelClassInfo<TyModel>(u"TyModel", u"");
  Model.Properties.push_back(ModelTextPropInfo<TyModel>(
      u"Name", [](TyModel* M) { return M->getName(); }, [](TyModel* M, StringView N) { M->setName(N); }));
  Model.Properties.push_back(ModelTextPropInfo<TyModel>(
      u"XPath", [](TyModel* M) { return M->getXPath(); }, [](TyModel* M, StringView X) { M->setXPath(X); }));
  // Registered before the two classes below are described, because they look it up as their base.
  RegisterClass(std::move(Model));

  TyClassInfo D = ModelClassInfo<TyModelD>(u"TyModelD", u"TyModel");
  D.Properties.push_back(ModelTextPropInfo<TyModelD>(
      u"FileName", [](TyModelD* M) { return M->getFileName(); }, [](TyModelD* M, StringView F) { M->setFileName(F); }));
  RegisterClass(std::move(D));

  // Below another model: its Model is a reference like a view's.
  TyClassInfo M = ModelClassInfo<TyModelM>(u"TyModelM", u"TyModel");
  TyPropInfo Reference = ModelReferencePropInfo<TyModelM>([](TyModelM* Below) { return Below->getModel(); },
                                                          [](TyModelM* Below, TyModel* To) { Below->setModel(To); },
                                                          [](TyModelM* Below) { return Below->getOwner(); });
  // ModelReferencePropInfo casts the void* directly to its class, which suits views, whereas
  // models arrive as TyModel*. Each function is therefore wrapped to convert the pointer first.
  // The capture copies the old function before the assignment replaces it; a reference would make
  // the wrapper call itself without end.
  Reference.Get = [G = Reference.Get](void* O) { return G(AsModel<TyModelM>(O)); };
  Reference.Set = [S = Reference.Set](void* O, StringView V) { S(AsModel<TyModelM>(O), V); };
  Reference.GetObject = [G = Reference.GetObject](void* O) { return G(AsModel<TyModelM>(O)); };
  M.Properties.push_back(std::move(Reference));
  RegisterClass(std::move(M));
}

}  // namespace

void RegisterDialogViewClasses() {
  // TyView is registered after the models, so finding it means they are there too, and a repeated
  // call does nothing.
  if (FindClass(u"TyView")) return;
  RegisterModelClasses();
  TyClassInfo View = ControlClassInfo<TyView>(u"TyView", u"", false);
  // Active and EnabledExtra: the Boolean texts over the view's flags.
  for (const bool Extra : {false, true}) {
    // This supplies just the name and the kind of the property. Both accessors are null and must
    // be replaced below before the entry is used. The first pass makes Active, the second
    // EnabledExtra.
    TyPropInfo P = BoolPropInfo<TyView>(Extra ? u"EnabledExtra" : u"Active", nullptr, nullptr);
    // Extra is captured by value, as the loop variable is gone by the time the function runs.
    P.Get = [Extra](void* O) {
      auto* V = static_cast<TyView*>(O);
      return PropertyBoolText(Extra ? V->getEnabledExtra() : V->getActive());
    };
    P.Set = [Extra](void* O, StringView T) {
      auto* V = static_cast<TyView*>(O);
      Extra ? V->setEnabledExtra(PropertyTextBool(T)) : V->setActive(PropertyTextBool(T));
    };
    View.Properties.push_back(std::move(P));
  }
  View.Properties.push_back(ViewTextPropInfo<TyView>(
      u"XPath", [](TyView* V) { return V->getXPath(); }, [](TyView* V, StringView X) { V->setXPath(X); }));
  // The search for a model's name starts at the view's owner, so a view needs one before its Model
  // is set by name.
  View.Properties.push_back(ModelReferencePropInfo<TyView>([](TyView* V) { return V->getModel(); },
                                                           [](TyView* V, TyModel* M) { V->setModel(M); },
                                                           [](TyView* V) { return V->Owner(); }));
  RegisterClass(std::move(View));

  TyClassInfo Check = ViewClassInfo<TyCheckBoxView>(u"TyCheckBoxView", u"TyView");
  // The caption lives in the inner control, so it can be set only on a constructed view; the
  // Create function of ViewClassInfo sees to that. The same goes for Password, Items and
  // EscapeType below.
  Check.Properties.push_back(
      StringPropInfo<TyCheckBoxView>(u"CaptionW", &TyCheckBoxView::getCaptionW, &TyCheckBoxView::setCaptionW));
  Check.Properties.push_back(
      StringPropInfo<TyCheckBoxView>(u"ValueFALSE", &TyCheckBoxView::getValueFALSE, &TyCheckBoxView::setValueFALSE));
  Check.Properties.push_back(
      StringPropInfo<TyCheckBoxView>(u"ValueTRUE", &TyCheckBoxView::getValueTRUE, &TyCheckBoxView::setValueTRUE));
  RegisterClass(std::move(Check));

  TyClassInfo Edit = ViewClassInfo<TyEditView>(u"TyEditView", u"TyView");
  Edit.Properties.push_back(BoolPropInfo<TyEditView>(u"Password", &TyEditView::getPassword, &TyEditView::setPassword));
  RegisterClass(std::move(Edit));

  RegisterClass(ViewClassInfo<TyEditorView>(u"TyEditorView", u"TyView"));
  RegisterClass(ViewClassInfo<TyShortcutView>(u"TyShortcutView", u"TyView"));

  TyClassInfo Drop = ViewClassInfo<TyDropDownView>(u"TyDropDownView", u"TyView");
  Drop.Properties.push_back(ViewTextPropInfo<TyDropDownView>(
      u"Items", [](TyDropDownView* V) { return V->getItems(); },
      [](TyDropDownView* V, StringView T) { V->setItems(T); }));
  RegisterClass(std::move(Drop));

  TyClassInfo Combo = ViewClassInfo<TyComboBoxView>(u"TyComboBoxView", u"TyView");
  Combo.Properties.push_back(EnumPropInfo<TyComboBoxView, TyE2UEscapeType>(
      u"EscapeType", u"TyE2UEscapeType", {u"etNewlines", u"etRegExpr", u"etWhitespace"}, &TyComboBoxView::getEscapeType,
      &TyComboBoxView::setEscapeType));
  RegisterClass(std::move(Combo));
  // Comes after TyComboBoxView, which it names as its base; it adds no properties of its own and
  // differs in the style alone.
  RegisterClass(ViewClassInfo<TyComboBoxListView>(u"TyComboBoxListView", u"TyComboBoxView"));
}
