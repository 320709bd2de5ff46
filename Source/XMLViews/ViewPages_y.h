// Per-document pages of the view tool windows and the stacks that hold them.
//
// A view tool window (attributes, entities, model, outline, XPath) holds one
// stack; the stack keeps one page per open document, keyed by the GUID text
// of the editor page that holds the document (the empty text: no document),
// and shows only the page in front. A page is a panel, child of the stack,
// carrying that document's own view; switching documents rebuilds nothing.
//
// Protocol (main thread only):
// - RegisterPageIfNeeded (GUID): makes the document's page unless it exists;
//   nothing while the stack is not actually visible or the GUID is empty.
//   The new panel becomes the front-most child (the current page).
// - UnregisterPageIfNeeded (GUID): removes the page and Closes it (its view
//   closed, its panel destroyed); visible or not. Unknown GUID: nothing.
// - CloseAll: every page's view emptied and stamp reset to -1; pages stay.
// - Select (GUID): brings the page to the front, the only visible one;
//   nothing while not actually visible or for the empty GUID. A GUID
//   without a page is a broken caller: "Assertion failure".
// - getCurrent…: the page whose panel is the front-most child, or nil.
//
// The stamp (`getUniqueCurrentID`) is the markup document's unique current
// id of the state the page's view shows; -1 (after construction, CloseAll,
// an edited XPath expression) makes the next open call refill the view.
// The sync controls compare it: an unforced open with the same stamp does
// nothing, any other opens (or closes, for no model) and stores the stamp.
#pragma once

#include <functional>
#include <vector>

#include "Collections/Fast/FastDictionary_y.h"
#include "Controls/WinControlW_y.h"
#include "System/Object_y.h"

class TBasicAction;
class TPanelW;
class TPopupMenu;
class TSVGIconImageList;
class TxQualityBar;
class TXMLDOMNodeListBoxW;
class TyXMLElementInspector;
class TyXMLEntitiesInspector;
class TyXMLErrorLabel;
class TyXMLModelInspector;
class TyXMLOutline;
class TyXMLSmartOutline;
class TyXPathEditor;

// What every page offers; the page interfaces below add their views.
struct IyViewPage : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{8E2B4D61-7C3A-4F95-A1D8-3B6E0C9F2A47}");
  // Front child of the stack and the only visible one.
  virtual void BringToFront() = 0;
  // Closes the view, then destroys the panel with its controls.
  virtual void Close() = 0;
  virtual String getGUID() = 0;
  virtual Int64 getUniqueCurrentID() = 0;
  virtual void setUniqueCurrentID(Int64 Value) = 0;
  // Nil once Closed.
  virtual TPanelW* getPanel() = 0;
};
Y_REGISTER_INTERFACE(IyViewPage);

// View getters give the control at its fixed place on the panel, nil when
// the place is empty or holds another class.
struct IyXMLElementInspector : virtual IyViewPage {
  static constexpr TGUID IID = MakeGUID("{2C7E9A14-5B3D-4E86-9F02-6A1D8C4B7E35}");
  virtual TyXMLElementInspector* getXMLElementInspector() = 0;
};
Y_REGISTER_INTERFACE(IyXMLElementInspector);

struct IyXMLEntitiesInspector : virtual IyViewPage {
  static constexpr TGUID IID = MakeGUID("{5A19D3E7-8F42-4B6C-B07E-1D9C2F6A8B53}");
  virtual TyXMLEntitiesInspector* getXMLEntitiesInspector() = 0;
};
Y_REGISTER_INTERFACE(IyXMLEntitiesInspector);

struct IyXMLModelInspector : virtual IyViewPage {
  static constexpr TGUID IID = MakeGUID("{7D4F1B28-3E9A-4C57-8A61-9B2E5D0C7F16}");
  virtual TyXMLModelInspector* getXMLModelInspector() = 0;
};
Y_REGISTER_INTERFACE(IyXMLModelInspector);

// Panel children: 0 the quality bar, 1 the outline.
struct IyXMLOutlineWrapper : virtual IyViewPage {
  static constexpr TGUID IID = MakeGUID("{9B3C6E52-1A7D-4F08-B4E9-2C8D5A1F6E73}");
  virtual TxQualityBar* getQualityBar() = 0;
  virtual TyXMLOutline* getXMLOutline() = 0;
};
Y_REGISTER_INTERFACE(IyXMLOutlineWrapper);

struct IyXMLSmartOutline : virtual IyViewPage {
  static constexpr TGUID IID = MakeGUID("{3F8A2D69-6C1B-4E74-9D35-7E0B4A2C8F91}");
  virtual TxQualityBar* getQualityBar() = 0;
  virtual TyXMLSmartOutline* getXMLSmartOutline() = 0;
};
Y_REGISTER_INTERFACE(IyXMLSmartOutline);

// Panel children: 0 the top panel (0 the XPath editor, 1 the error label),
// 1 the node list box. Each document keeps its own expression. The
// editor's OnChange resets the page's stamp to -1; a listener set later
// must call the handler it replaces.
struct IyXPathEvaluator : virtual IyViewPage {
  static constexpr TGUID IID = MakeGUID("{C4E71A35-9B2F-4D68-A3C0-5F8E1D7B2A64}");
  // Top panel height := editor height + label height; label under the
  // editor with the editor's left and width.
  virtual void Layout() = 0;
  virtual TBasicAction* getAction() = 0;
  virtual void setAction(TBasicAction* Value) = 0;
  virtual TPanelW* getPanelW() = 0;
  virtual TPanelW* getTopPanel() = 0;
  virtual TyXPathEditor* geTyXPathEditor() = 0;
  virtual TXMLDOMNodeListBoxW* getXMLDOMNodeListBox() = 0;
  virtual TyXMLErrorLabel* getXMLErrorLabel() = 0;
};
Y_REGISTER_INTERFACE(IyXPathEvaluator);

// The shared protocol; each stack makes its own pages (CreatePage) and
// empties their views (ClosePageView).
class TyViewPageStack : public TWinControlW {
 public:
  explicit TyViewPageStack(TWinControl* Owner);
  ~TyViewPageStack() noexcept override;

  virtual void RegisterPageIfNeeded(StringView GUID);
  virtual void UnregisterPageIfNeeded(StringView GUID);
  virtual void CloseAll();
  virtual void Select(StringView GUID);
  bool Find(StringView GUID, Ref<IyViewPage>& Page);
  bool Find(StringView GUID);
  virtual Integer getCount();
  Ref<IyViewPage> getPage(Integer Index);
  // The page whose panel is the front-most child; nil without pages.
  Ref<IyViewPage> getCurrentPage();

  // The colour group's normal background, then the usual painting.
  void PaintBGEvent() override;
  // A page's BringToFront: Panel becomes the front page, the only visible
  // one (the stack keeps the front order; raising a window leaves the child
  // list as it is).
  void MoveToFront(TPanelW* Panel);

 protected:
  // Builds the panel (child of the stack, client-aligned, front-most) with
  // its controls and returns the page (stamp -1). On failure nothing of it
  // stays.
  virtual Ref<IyViewPage> CreatePage(const String& GUID) = 0;
  // CloseAll's step for one page, after its stamp went to -1.
  virtual void ClosePageView(const Ref<IyViewPage>& Page) = 0;
  // A new page panel: owned by and child of the stack, client-aligned.
  TPanelW* NewPagePanel();

 private:
  Ref<CyFastObjectDictionary<IyViewPage>> _Pages;
  // Page panels from back to front; the last one is the current page.
  std::vector<TPanelW*> _Order;
};

// The protocol over one page interface: Find by GUID with that interface,
// and the page at an index or in front as that interface.
template <class TPage>
class TyTypedViewPageStack : public TyViewPageStack {
 public:
  explicit TyTypedViewPageStack(TWinControl* Owner) : TyViewPageStack(Owner) {}
  using TyViewPageStack::Find;
  bool Find(StringView GUID, Ref<TPage>& Page) {
    Ref<IyViewPage> P;
    const bool Found = TyViewPageStack::Find(GUID, P);
    Page = Query<TPage>(P);
    return Found;
  }

 protected:
  Ref<TPage> PageAt(Integer Index) { return Query<TPage>(getPage(Index)); }
  Ref<TPage> FrontPage() { return Query<TPage>(getCurrentPage()); }
};

class TyXMLElementInspectorStack : public TyTypedViewPageStack<IyXMLElementInspector> {
 public:
  explicit TyXMLElementInspectorStack(TWinControl* Owner) : TyTypedViewPageStack(Owner) {}
  using TyTypedViewPageStack::Find;
  virtual Ref<IyXMLElementInspector> getXMLElementInspector(Integer Index) { return PageAt(Index); }
  virtual Ref<IyXMLElementInspector> getCurrentXMLElementInspector() { return FrontPage(); }

 protected:
  Ref<IyViewPage> CreatePage(const String& GUID) override;
  void ClosePageView(const Ref<IyViewPage>& Page) override;
};

class TyXMLEntitiesInspectorStack : public TyTypedViewPageStack<IyXMLEntitiesInspector> {
 public:
  explicit TyXMLEntitiesInspectorStack(TWinControl* Owner) : TyTypedViewPageStack(Owner) {}
  using TyTypedViewPageStack::Find;
  virtual Ref<IyXMLEntitiesInspector> getXMLEntitiesInspector(Integer Index) { return PageAt(Index); }
  virtual Ref<IyXMLEntitiesInspector> getCurrentXMLEntitiesInspector() { return FrontPage(); }

 protected:
  Ref<IyViewPage> CreatePage(const String& GUID) override;
  void ClosePageView(const Ref<IyViewPage>& Page) override;
};

class TyXMLModelInspectorStack : public TyTypedViewPageStack<IyXMLModelInspector> {
 public:
  explicit TyXMLModelInspectorStack(TWinControl* Owner) : TyTypedViewPageStack(Owner) {}
  using TyTypedViewPageStack::Find;
  virtual Ref<IyXMLModelInspector> getXMLModelInspector(Integer Index) { return PageAt(Index); }
  virtual Ref<IyXMLModelInspector> getCurrentXMLModelInspector() { return FrontPage(); }
  virtual bool getShowAttributes() { return _ShowAttributes; }
  // Stored and passed to every page's inspector; new pages take it.
  virtual void setShowAttributes(bool Value);

 protected:
  Ref<IyViewPage> CreatePage(const String& GUID) override;
  void ClosePageView(const Ref<IyViewPage>& Page) override;

 private:
  bool _ShowAttributes = true;
};

class TyXMLOutlineStack : public TyTypedViewPageStack<IyXMLOutlineWrapper> {
 public:
  explicit TyXMLOutlineStack(TWinControl* Owner) : TyTypedViewPageStack(Owner) {}
  using TyTypedViewPageStack::Find;
  virtual Ref<IyXMLOutlineWrapper> getXMLOutlineWrapper(Integer Index) { return PageAt(Index); }
  virtual Ref<IyXMLOutlineWrapper> getCurrentXMLOutlineWrapper() { return FrontPage(); }
  // Each setter stores the value and passes it to every page's outline;
  // new pages take the stored values.
  virtual bool getShowAttributes() { return _ShowAttributes; }
  virtual void setShowAttributes(bool Value);
  virtual bool getShowComment() { return _ShowComment; }
  virtual void setShowComment(bool Value);
  virtual bool getShowElementName() { return _ShowElementName; }
  virtual void setShowElementName(bool Value);
  virtual bool getShowPI() { return _ShowPI; }
  virtual void setShowPI(bool Value);
  virtual bool getShowText() { return _ShowText; }
  virtual void setShowText(bool Value);
  virtual TPopupMenu* getPopupMenu() { return _PopupMenu; }
  virtual void setPopupMenu(TPopupMenu* Value);

 protected:
  Ref<IyViewPage> CreatePage(const String& GUID) override;
  void ClosePageView(const Ref<IyViewPage>& Page) override;

 private:
  void ForEachOutline(const std::function<void(TyXMLOutline*)>& Apply);
  bool _ShowAttributes = true;
  bool _ShowComment = false;
  bool _ShowElementName = true;
  bool _ShowPI = false;
  bool _ShowText = true;
  TPopupMenu* _PopupMenu = nullptr;
};

// Complete, though no tool window places it and no sync control feeds it.
class TyXMLSmartOutlineStack : public TyTypedViewPageStack<IyXMLSmartOutline> {
 public:
  explicit TyXMLSmartOutlineStack(TWinControl* Owner) : TyTypedViewPageStack(Owner) {}
  using TyTypedViewPageStack::Find;
  virtual Ref<IyXMLSmartOutline> getXMLSmartOutline(Integer Index) { return PageAt(Index); }
  virtual Ref<IyXMLSmartOutline> getCurrentXMLSmartOutline() { return FrontPage(); }
  virtual TPopupMenu* getPopupMenu() { return _PopupMenu; }
  virtual void setPopupMenu(TPopupMenu* Value);

 protected:
  Ref<IyViewPage> CreatePage(const String& GUID) override;
  void ClosePageView(const Ref<IyViewPage>& Page) override;

 private:
  TPopupMenu* _PopupMenu = nullptr;
};

class TyXPathEvaluatorStack : public TyTypedViewPageStack<IyXPathEvaluator> {
 public:
  explicit TyXPathEvaluatorStack(TWinControl* Owner) : TyTypedViewPageStack(Owner) {}
  // Layout on every page (after a DPI change).
  virtual void UpdateLayoutAll();
  bool Find(TyXMLErrorLabel* XMLErrorLabel, Ref<IyXPathEvaluator>& Page);
  bool Find(TyXPathEditor* XPathEditor, Ref<IyXPathEvaluator>& Page);
  using TyTypedViewPageStack::Find;
  // OnSize of every page's editor and label: lays out that control's page.
  virtual void EditSizeEvent(TWinControl* Sender);
  virtual void XMLErrorLabelSizeEvent(TWinControl* Sender);
  virtual Ref<IyXPathEvaluator> getXPathEvaluator(Integer Index) { return PageAt(Index); }
  virtual Ref<IyXPathEvaluator> getCurrentXPathEvaluator() { return FrontPage(); }
  // Switches of every page's node list box; new pages take them.
  virtual bool getShowAttributes() { return _ShowAttributes; }
  virtual void setShowAttributes(bool Value);
  virtual bool getShowElementName() { return _ShowElementName; }
  virtual void setShowElementName(bool Value);
  virtual bool getShowText() { return _ShowText; }
  virtual void setShowText(bool Value);
  virtual bool getShowXPaths() { return _ShowXPaths; }
  virtual void setShowXPaths(bool Value);
  virtual TBasicAction* getAction() { return _Action; }
  virtual void setAction(TBasicAction* Value);
  virtual TPopupMenu* getPopupMenu() { return _PopupMenu; }
  virtual void setPopupMenu(TPopupMenu* Value);
  virtual TSVGIconImageList* getSeverityImages() { return _SeverityImages; }
  virtual void setSeverityImages(TSVGIconImageList* Value);
  // A change of the stack's colour (CM_COLORCHANGED) goes to every page's
  // XPath editor; the stack does not repaint for it.
  void WndProc(TMessage& Message) override;

 protected:
  Ref<IyViewPage> CreatePage(const String& GUID) override;
  // Stamp -1, label and list closed; the expression stays.
  void ClosePageView(const Ref<IyViewPage>& Page) override;

 private:
  void ForEachListBox(const std::function<void(TXMLDOMNodeListBoxW*)>& Apply);
  // On the box and its inner list, which takes the right clicks.
  static void SetListBoxPopupMenu(TXMLDOMNodeListBoxW* ListBox, TPopupMenu* Menu);
  bool _ShowAttributes = true;
  bool _ShowElementName = true;
  bool _ShowText = true;
  bool _ShowXPaths = false;
  TBasicAction* _Action = nullptr;
  TPopupMenu* _PopupMenu = nullptr;
  TSVGIconImageList* _SeverityImages = nullptr;
};

// Registers the six stack classes with the class registry.
void RegisterViewPageClasses();
