// Where the node at a position starts and ends, to keep the caret's place
// across a reformatting and to select the node again afterwards: for an
// element its start tag (with GetHeadInfoExtra also the end of the whole
// element), for a comment or instruction the whole node, and for character
// data the whole run of text, CDATA sections and entity references around
// the position (a run that starts a line takes the line breaks before it).
//
// Every call makes its own scanner, cursor front and token iterators. A
// position in no node, character data beside markup other than an
// element, end tag, comment or instruction, and a node of any other kind
// (a DOCTYPE, for example) answer nil positions and xmlTypeINVALID.
#pragma once

#include "XML/XMLNode_xI.h"
#include "XMLFront/XMLFront11_y.h"

struct IyXMLFront12 : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{08392F53-AC5F-4630-817A-7539DB2C3984}");
  virtual void GetHeadInfo(const Ref<IyXMLFrontPosition11>& XMLFrontPosition11, Ref<IyXMLFrontPosition11>& Head,
                           Ref<IyXMLFrontPosition11>& Tail, TxXMLType& NodeType) = 0;
  // For an element: Head at its start tag's "<", HeadExtra just after the
  // start tag and Tail just after the end tag (or "/>"); HeadExtra is nil
  // for every other kind.
  virtual void GetHeadInfoExtra(const Ref<IyXMLFrontPosition11>& XMLFrontPosition11, Ref<IyXMLFrontPosition11>& Head,
                                Ref<IyXMLFrontPosition11>& HeadExtra, Ref<IyXMLFrontPosition11>& Tail,
                                TxXMLType& NodeType) = 0;
};
Y_REGISTER_INTERFACE(IyXMLFront12);

class CyXMLFront12 final : public CyObject, public virtual IyXMLFront12 {
 public:
  explicit CyXMLFront12(const Ref<IxTextItems>& TextItems) : _TextItems(TextItems) {}
  void GetHeadInfo(const Ref<IyXMLFrontPosition11>& XMLFrontPosition11, Ref<IyXMLFrontPosition11>& Head,
                   Ref<IyXMLFrontPosition11>& Tail, TxXMLType& NodeType) override;
  void GetHeadInfoExtra(const Ref<IyXMLFrontPosition11>& XMLFrontPosition11, Ref<IyXMLFrontPosition11>& Head,
                        Ref<IyXMLFrontPosition11>& HeadExtra, Ref<IyXMLFrontPosition11>& Tail,
                        TxXMLType& NodeType) override;
  // The run of character data around the position.
  void GetHeadInfoText(const Ref<IyXMLFrontPosition11>& XMLFrontPosition11, Ref<IyXMLFrontPosition11>& Head,
                       Ref<IyXMLFrontPosition11>& Tail, TxXMLType& NodeType);

 private:
  Ref<IxTextItems> _TextItems;
};
