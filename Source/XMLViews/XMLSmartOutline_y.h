// The smart outline: the top-level definitions of a grammar or stylesheet in
// two levels, a category row per kind of definition (in the order of the
// vocabulary's table) and below it one row per definition, named by its
// `name` attribute (templates also by `match`), sorted by that label.
// Relax NG (XML syntax), WSDL 1.1, XML Schema and XSLT are known, by the
// namespace of the document element; any other document gives no rows.
//
// Sorting: the definitions of a category sort by their labels (ordinal,
// case-sensitive); categories compare equal, so the stable sort keeps them
// in table order. (The comparison answers 0 for categories: a comparison
// that answers "less" both ways is no ordering a sort can rely on.)
//
// No window of the program places the view yet; its page stack builds it
// for a document page. Main thread only.
#pragma once

#include <functional>

#include "Controls/Widgets/VirtualStringTreeEx_y.h"
#include "Controls/WinControlVirtual_y.h"
#include "Editor/JSONAddress_y.h"
#include "XML/XMLAddress_y.h"
#include "XML/XMLDOM_y.h"
#include "XML/XMLNames_y.h"

class TyXMLSmartOutline;

struct IyXMLSmartOutlineItem : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{9E3A5C17-2B64-4F0D-A8E1-5C7B2D9F0A36}");
  // -1, 0 or 1: definitions by label; categories compare equal.
  virtual Integer CompareItems(const Ref<IyXMLSmartOutlineItem>& Other) = 0;
  // Categories set bold and leave the drawing to the tree; definitions draw
  // their label and turn DefaultDraw off.
  virtual void DrawText(TCanvas& Canvas, const TRect& CellRect, bool& DefaultDraw) = 0;
  virtual String getName() = 0;
  virtual Ref<IXMLDOMNode> getXMLDOMNode() = 0;
  virtual Integer getCount() = 0;
  virtual Ref<IyXMLSmartOutlineItem> getItems(Integer Index) = 0;
  virtual Ref<IyColorManagerGroup> getColorManagerGroup() = 0;
  virtual bool getIsCategory() = 0;
};
Y_REGISTER_INTERFACE(IyXMLSmartOutlineItem);

// A definition's label: the values of the name XPaths' nodes, each with its
// line feeds, carriage returns and spaces taken out ("..." when empty) and
// two spaces after it; "..." when nothing was found.
String XMLSmartOutlineLabel(const Ref<IyXMLDOM>& XMLDOM, const Ref<IXMLDOMNode>& Definition,
                            const std::vector<String>& NameXPaths, const Ref<IyXMLPrefixMappings>& XMLPrefixMappings);

using TyXMLSmartOutlineNotifyEvent = std::function<void(TyXMLSmartOutline* Sender)>;
using TyXMLSmartOutlineNodeEvent = std::function<void(TyXMLSmartOutline* Sender, PVirtualNode Node)>;
using TyXMLSmartOutlineFocusChangedEvent =
    std::function<void(TyXMLSmartOutline* Sender, PVirtualNode Node, TColumnIndex Column)>;
using TyXMLSmartOutlineFocusChangingEvent =
    std::function<void(TyXMLSmartOutline* Sender, PVirtualNode OldNode, PVirtualNode NewNode)>;

class TyXMLSmartOutline : public TWinControlWrapper {
 public:
  explicit TyXMLSmartOutline(TWinControl* Owner);
  ~TyXMLSmartOutline() noexcept override;

  virtual void Open(const Ref<IXMLDOMDocument2>& XMLDOMDocument);
  virtual void Close();
  // Not offered: CyShouldNeverHappenException.
  virtual void SelectNodeByJSONAddress(const Ref<IyJSONAddress>& JSONAddress);
  // Selects the definition that holds the addressed node; none outside all.
  virtual void SelectNodeByXMLAddressWithoutText(const Ref<IyXMLAddress>& XMLAddress);
  virtual TVirtualStringTreeEx* getTreeView() { return _TreeView; }
  // The first selected definition's element; nil for none or a category.
  virtual Ref<IXMLDOMNode> getSelectedXMLDOMNode();
  // Not offered: CyShouldNeverHappenException.
  virtual Ref<IyJSONAddress> getJSONAddressOfSelectedXMLDOMNode();
  // The single index 0 without a selected definition.
  virtual Ref<IyXMLAddress> getXMLAddressWithTextOfSelectedXMLDOMNode();
  virtual String getXPathOfSelectedXMLDOMNode(StringView PrefixDefaultNamespace);
  // The item of a tree node (nil for none).
  Ref<IyXMLSmartOutlineItem> ItemOf(PVirtualNode Node);
  Integer getCategoryCount() const { return static_cast<Integer>(_Items.size()); }

  TWinControl* CreateWinControl() override;
  void FontChangedEvent() override;

  TyXMLSmartOutlineNotifyEvent OnDblClick;
  TyXMLSmartOutlineFocusChangedEvent OnFocusChanged;
  TyXMLSmartOutlineFocusChangingEvent OnFocusChanging;
  TyXMLSmartOutlineNodeEvent OnSelectionChanged;

 private:
  void HookEvents();
  TVirtualStringTreeEx* _TreeView = nullptr;
  std::vector<Ref<IyXMLSmartOutlineItem>> _Items;
  Ref<IyXMLDOM> _XMLDOM;
  Ref<IXMLDOMDocument2> _XMLDOMDocument;
  Ref<IyXMLPrefixMappings> _XMLPrefixMappings;
};
