// Views bound to the settings model: each wraps one inner control, shows the
// value (or the rows) of the node its XPath selects below its model, is
// enabled only while Active, the node and EnabledExtra are all there, and
// writes every user change straight back into the node.
//
// Synchronize (model -> control) never raises: it changes the control only
// where it differs from the node (so an edit's caret and selection stay when
// the text is already equal) and suspends the control's change events while
// it does; a failure to read clears the control. Writing back (control ->
// model) runs on the control's own change event; a failure leaves the node
// as it was. A value written through one view does not refresh other views
// bound to the same node.
//
// Value views: TyCheckBoxView (checked exactly for ValueTRUE, case-sensitive),
// TyEditView, TyEditorView (the whole text of an editor as one settings
// value: line breaks, tabs and the backslashes before them escaped; set
// only when it differs, so caret and selection stay), TyShortcutView (writes the shortcut control's caption as it
// reads, prompts and partial modifiers included), TyDropDownView (list-style
// combo box; the item equal to the value, -1 for none). List views:
// TyComboBoxView (the rows' first column as items; a refill keeps the text
// being typed and its selection) and TyComboBoxListView (the same in list
// style). The list view and the check list view are elsewhere.
//
// Model is a component reference: in a layout or through the property
// tables its text is the name of a model (FindModel, from the view's
// owner up); the empty text clears it.
//
// Call Construct right after making one (the wrapper's rule). Main thread
// only.
#pragma once

#include "Controls/Widgets/Buttons_y.h"
#include "Controls/Widgets/ComboBoxW_y.h"
#include "Controls/Widgets/EditW_y.h"
#include "Controls/Widgets/Shortcut_y.h"
#include "Editor/Editor_xT.h"
#include "Editor/ModelView_y.h"

class TyCheckBoxView : public TyView {
 public:
  using TyView::TyView;
  TWinControl* CreateWinControl() override;
  void Synchronize(bool Reset) override;
  TRect getBackgroundRect() override { return TRect{0, 0, Width(), Height()}; }
  Integer getCurrentIndex() override { return 0; }
  void setCurrentIndex(Integer) override {}
  String getCurrentText() override { return {}; }
  void setCurrentText(StringView) override {}
  String getSelectedText() override { return {}; }
  void setSelectedText(StringView) override {}

  // Writes ValueTRUE or ValueFALSE after the user toggled the box.
  virtual void ClickEvent(TWinControl* Sender);
  virtual TCheckBoxW* getCheckBoxW();
  virtual bool getChecked() { return getCheckBoxW()->getChecked(); }
  virtual String getCaptionW() { return getCheckBoxW()->getCaptionW(); }
  virtual void setCaptionW(StringView Value) { getCheckBoxW()->setCaptionW(Value); }
  virtual String getValueFALSE() { return _ValueFALSE; }
  virtual void setValueFALSE(StringView Value);
  virtual String getValueTRUE() { return _ValueTRUE; }
  virtual void setValueTRUE(StringView Value);

 private:
  String _ValueFALSE = u"false";
  String _ValueTRUE = u"true";
};

class TyEditView : public TyView {
 public:
  using TyView::TyView;
  TWinControl* CreateWinControl() override;
  void Synchronize(bool Reset) override;
  bool getHeightFixedByFont() override { return true; }
  TBorderStyle getBorderStyle() override { return getEditW()->getBorderStyle(); }
  void setBorderStyle(TBorderStyle Value) override { getEditW()->setBorderStyle(Value); }
  Integer getCurrentIndex() override { return 0; }
  void setCurrentIndex(Integer) override {}
  String getCurrentText() override { return getEditW()->getText(); }
  void setCurrentText(StringView Text) override { getEditW()->setText(Text); }
  String getSelectedText() override { return getEditW()->getSelText(); }
  void setSelectedText(StringView Text) override { getEditW()->setSelText(Text); }

  virtual void ChangeEvent(TEditW* Sender);
  virtual TEditW* getEditW();
  virtual bool getPassword() { return getEditW()->getPassword(); }
  virtual void setPassword(bool Value) { getEditW()->setPassword(Value); }
};

class TyEditorView : public TyView {
 public:
  using TyView::TyView;
  TWinControl* CreateWinControl() override;
  void Synchronize(bool Reset) override;
  Integer getCurrentIndex() override { return 0; }
  void setCurrentIndex(Integer) override {}
  // The editor's full text, escaped as one line (etWhitespace).
  String getCurrentText() override;
  // Unescapes the text and loads it into the editor.
  void setCurrentText(StringView Text) override;
  String getSelectedText() override { return {}; }
  void setSelectedText(StringView) override {}

  // After every text change: the node's value := getCurrentText.
  virtual void TextAfterEvent(TxEditor* Sender, const Ref<IxMarkupPoint>& MPMin, const Ref<IxMarkupPoint>& OldMPMax,
                              const Ref<IxMarkupPoint>& NewMPMax);
  virtual TxEditor* getEditor();
};

class TyShortcutView : public TyView {
 public:
  using TyView::TyView;
  TWinControl* CreateWinControl() override;
  void Synchronize(bool Reset) override;
  Integer getCurrentIndex() override { return 0; }
  // No caller sets an index on a shortcut.
  void setCurrentIndex(Integer) override {}
  String getCurrentText() override { return getShortcutW()->getCaptionW(); }
  void setCurrentText(StringView Text) override { getShortcutW()->setCaptionW(Text); }
  String getSelectedText() override { return {}; }
  void setSelectedText(StringView) override {}

  virtual void ChangeEvent(TWinControlW* Sender);
  virtual TShortcutW* getShortcutW();
};

using TyViewNotifyEvent = std::function<void(TWinControl* Sender)>;

class TyDropDownView : public TyView {
 public:
  using TyView::TyView;
  TWinControl* CreateWinControl() override;
  void Synchronize(bool Reset) override;
  Integer getCurrentIndex() override { return getDropDownW()->getItemIndex(); }
  void setCurrentIndex(Integer Index) override { getDropDownW()->setItemIndex(Index); }
  // The selected item's text as the list-style box shows it.
  String getCurrentText() override { return getDropDownW()->getSelText(); }
  void setCurrentText(StringView) override {}
  String getSelectedText() override { return {}; }
  void setSelectedText(StringView) override {}

  virtual void SelectEvent(TComboBoxW* Sender);
  virtual void SizeEvent(TWinControlW* Sender);
  virtual TComboBoxW* getDropDownW();
  virtual TSVGIconImageList* getImages() { return getDropDownW()->getImages(); }
  virtual void setImages(TSVGIconImageList* Value) { getDropDownW()->setImages(Value); }
  // The items as delimited text; item i gets image i.
  virtual String getItems() { return getDropDownW()->getDelimitedText(); }
  virtual void setItems(StringView Value);

  TComboBoxWSelectEvent OnSelect;
  TyViewNotifyEvent OnSize;
};

class TyComboBoxView : public TyView {
 public:
  using TyView::TyView;
  TWinControl* CreateWinControl() override;
  void Synchronize(bool Reset) override;
  bool getHeightFixedByFont() override { return true; }
  Integer getCurrentIndex() override { return getComboBoxW()->getItemIndex(); }
  void setCurrentIndex(Integer Index) override { getComboBoxW()->setItemIndex(Index); }
  String getCurrentText() override { return getComboBoxW()->getText(); }
  // The text with the caret after it and nothing selected.
  void setCurrentText(StringView Text) override;
  String getSelectedText() override { return getComboBoxW()->getSelText(); }
  void setSelectedText(StringView Text) override { getComboBoxW()->setSelText(Text); }
  String getCurrentTextUnescaped() { return getComboBoxW()->getTextUnescaped(); }
  void setCurrentTextUnescaped(StringView Text);

  virtual void SelectAll() { getComboBoxW()->SelectAll(); }
  // ItemIndex := the first item equal to Text, -1 for none.
  virtual void SelectText(StringView Text);
  virtual void SelectEvent(TComboBoxW* Sender);
  virtual void SizeEvent(TWinControlW* Sender);
  virtual TComboBoxW* getComboBoxW();
  virtual TComboBoxWStyle getStyle() { return boxDropDown; }
  virtual Integer getItemsCount() { return getComboBoxW()->getItemsCount(); }
  virtual String getItems(Integer Index) { return getComboBoxW()->getItems(Index); }
  virtual Integer getSelectionStart() { return getComboBoxW()->getSelStart(); }
  virtual void setSelectionStart(Integer Value) { getComboBoxW()->setSelStart(Value); }
  virtual Integer getSelectionLength() { return getComboBoxW()->getSelLength(); }
  virtual void setSelectionLength(Integer Value) { getComboBoxW()->setSelLength(Value); }
  virtual TyE2UEscapeType getEscapeType() { return getComboBoxW()->getEscapeType(); }
  virtual void setEscapeType(TyE2UEscapeType Value) { getComboBoxW()->setEscapeType(Value); }

  // Forwarded from the combo box with the arguments it sends.
  TWinControlWDragDropEvent OnDragDrop;
  TWinControlWKeyEvent OnKeyDown, OnKeyUp;
  TWinControlWKeyPressEvent OnKeyPress;
  TComboBoxWRollUpEvent OnRollUp;
  TComboBoxWSelectEvent OnSelect;
  TyViewNotifyEvent OnSize;
};

class TyComboBoxListView : public TyComboBoxView {
 public:
  using TyComboBoxView::TyComboBoxView;
  TComboBoxWStyle getStyle() override { return boxDropDownList; }
};

// Registers TyView and the view classes above with the class registry
// (start-up), so dialog layouts make them by name.
void RegisterDialogViewClasses();
