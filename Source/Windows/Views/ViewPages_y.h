// The per-document pages of the XML tool windows: each page holds one view
// of one document and the stamp (the document's unique current ID) of the
// editor state the view shows, -1 when it must be refreshed at the next
// synchronisation pass. The tool windows' page stacks implement them; the
// sync controls and the view synchronisation manager reach the views only
// through these interfaces.
//
// Main thread only.
#pragma once

#include "Windows/Views/QualityBar_y.h"
#include "Windows/Views/XMLDOMNodeListBox_y.h"
#include "Windows/Views/XMLElementInspector_y.h"
#include "Windows/Views/XMLEntitiesInspector_y.h"
#include "Windows/Views/XMLErrorLabel_y.h"
#include "Windows/Views/XMLModelInspector_y.h"
#include "Windows/Views/XMLOutline_y.h"
#include "Windows/Views/XPathEditor_y.h"

// What every page answers: the stamp of what its view shows.
struct IyViewPage : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6A0C3E51-9B27-4F84-A1D6-3E8B5C7F2094}");
  virtual Int64 getUniqueCurrentID() = 0;
  virtual void setUniqueCurrentID(Int64 Value) = 0;
};
Y_REGISTER_INTERFACE(IyViewPage);

struct IyXMLElementInspector : virtual IyViewPage {
  static constexpr TGUID IID = MakeGUID("{3F6D92B0-7C14-4E5A-8B21-D49A0E6C7F35}");
  virtual TyXMLElementInspector* getXMLElementInspector() = 0;
};
Y_REGISTER_INTERFACE(IyXMLElementInspector);

struct IyXMLEntitiesInspector : virtual IyViewPage {
  static constexpr TGUID IID = MakeGUID("{B85E1A47-20D9-4C63-9F0E-5A7C3D2B8E16}");
  virtual TyXMLEntitiesInspector* getXMLEntitiesInspector() = 0;
};
Y_REGISTER_INTERFACE(IyXMLEntitiesInspector);

struct IyXMLModelInspector : virtual IyViewPage {
  static constexpr TGUID IID = MakeGUID("{D2947C6E-5B83-41F0-A7E9-0C6B4F1D3A58}");
  virtual TyXMLModelInspector* getXMLModelInspector() = 0;
};
Y_REGISTER_INTERFACE(IyXMLModelInspector);

struct IyXMLOutlineWrapper : virtual IyViewPage {
  static constexpr TGUID IID = MakeGUID("{71C0B5E8-4A39-4D26-8E1F-B63D9A2C0E47}");
  virtual TyXMLOutline* getXMLOutline() = 0;
  virtual TxQualityBar* getQualityBar() = 0;
};
Y_REGISTER_INTERFACE(IyXMLOutlineWrapper);

struct IyXPathEvaluator : virtual IyViewPage {
  static constexpr TGUID IID = MakeGUID("{0E5A8D93-C71F-4B42-96A0-2F8E4C1B7D69}");
  virtual TyXPathEditor* geTyXPathEditor() = 0;
  virtual TXMLDOMNodeListBoxW* getXMLDOMNodeListBox() = 0;
  virtual TyXMLErrorLabel* getXMLErrorLabel() = 0;
};
Y_REGISTER_INTERFACE(IyXPathEvaluator);
