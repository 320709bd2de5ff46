// Editor routines with XML knowledge, over the editor's line items:
// the rows a range of lines occupies, the range of the node an XML address
// denotes, and the conversion of a node's head position to and from the
// "pint" form that the Java processors report and take (an element: just
// after its start tag; a comment or instruction: just after it, Round -1;
// a text node: just after the nearest markup before it that opens or closes
// a node, Round counting the nodes closed in between).
//
// Text that is being typed can hold token sequences a well-formed document
// never has; the pint walks then answer "none" rather than ending the
// process, like every other "not found".
#pragma once

#include "System/Object_y.h"

// Only references pass here: the line items and the XML positions stay
// declared, not defined (TextBuffer/TextItems_xT.h, XML/XMLAddress_y.h).
struct IxTextItems;
struct IyXMLAddress;
struct IyXMLMoodyLocation;
struct IyXMLMoodyPint;

// The sum of the row counts of lines FirstLine .. LastLine (0 when
// LastLine < FirstLine).
Integer EditorRowCountOfLines(const Ref<IxTextItems>& TextItems, Integer FirstLine, Integer LastLine);

// The range of the node that the address (text nodes counted) denotes: an
// element or instruction from its head to its tail, a run of character data
// up to the next markup. All four -1 and false when there is none.
bool EditorFindElementByXMLAddressWithText(const Ref<IxTextItems>& TextItems,
                                           const Ref<IyXMLAddress>& XMLAddressWithText, Integer& HeadLinepos,
                                           Integer& HeadLine, Integer& TailLinepos, Integer& TailLine);

// What selecting a node needs of an editor: its line items, and a
// selection with the caret at the head and the other end at the tail, the
// head's line scrolled to the top of the view. The editor control provides
// it; the markup document stands in for it (Markup/MarkupEditorSelection_y).
struct IyEditorSelectTop : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6C1D4E2A-93B7-4F05-8A6E-2D7F0B9C4E13}");
  virtual Ref<IxTextItems> getTextItems() = 0;
  virtual void SelectTop11(Integer HeadLine, Integer HeadLinepos, Integer TailLine, Integer TailLinepos) = 0;
};
Y_REGISTER_INTERFACE(IyEditorSelectTop);

// Selects the node that the address (text nodes counted) denotes; false,
// and the selection unchanged, when there is none.
bool EditorSelectByXMLAddressWithText(const Ref<IyEditorSelectTop>& Editor,
                                      const Ref<IyXMLAddress>& XMLAddressWithText);

// The pint of the node at the location; nil without a location or node.
void EditorGetXMLMoodyPint(const Ref<IxTextItems>& TextItems, const Ref<IyXMLMoodyLocation>& XMLMoodyLocation,
                           Ref<IyXMLMoodyPint>& XMLMoodyPint);

// The head position of the node a pint denotes; nil when there is none.
void EditorFindXMLMoodyPint(const Ref<IxTextItems>& TextItems, const Ref<IyXMLMoodyPint>& XMLMoodyPint,
                            Ref<IyXMLMoodyLocation>& XMLMoodyLocation);
