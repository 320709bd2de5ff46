// The character classes of XML 1.0 (fourth edition) as lists of blocks, in
// the order and split of the standard's productions: Char, S, NameChar,
// Letter, BaseChar, Ideographic, CombiningChar, Digit and Extender. The
// pattern escapes \i and \c are built from Letter and NameChar, and the word
// characters of \w are exactly Letter and Digit.
//
// One instance serves the program; each class is built on its first request
// (a composite class builds its parts through the same operations) and the
// same set object is returned from then on.
//
// The nine classes are block lists in the standard's order, each built once and
// shared.
#pragma once

#include <mutex>

#include "XML/XMLCharacterSet_y.h"

struct IyXML104thCharacterSets : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{CC1F14FB-E71E-4C9C-A620-DB50826D8046}");
  // [2] Char without the range above U+FFFF: 5 blocks.
  virtual Ref<IyXMLCharacterSet> Char() = 0;
  // The characters of [3] S: space, tab, CR, LF.
  virtual Ref<IyXMLCharacterSet> WhitespaceChar() = 0;
  // [4] NameChar: Letter, Digit, '.', '-', '_', ':', CombiningChar, Extender.
  virtual Ref<IyXMLCharacterSet> NameChar() = 0;
  // [84] Letter: BaseChar, then Ideographic.
  virtual Ref<IyXMLCharacterSet> Letter() = 0;
  virtual Ref<IyXMLCharacterSet> BaseChar() = 0;
  virtual Ref<IyXMLCharacterSet> Ideographic() = 0;
  virtual Ref<IyXMLCharacterSet> CombiningChar() = 0;
  virtual Ref<IyXMLCharacterSet> Digit() = 0;
  virtual Ref<IyXMLCharacterSet> Extender() = 0;
};
Y_REGISTER_INTERFACE(IyXML104thCharacterSets);

class CyXML104thCharacterSets : public CyObject, public virtual IyXML104thCharacterSets {
 public:
  Ref<IyXMLCharacterSet> Char() override;
  Ref<IyXMLCharacterSet> WhitespaceChar() override;
  Ref<IyXMLCharacterSet> NameChar() override;
  Ref<IyXMLCharacterSet> Letter() override;
  Ref<IyXMLCharacterSet> BaseChar() override;
  Ref<IyXMLCharacterSet> Ideographic() override;
  Ref<IyXMLCharacterSet> CombiningChar() override;
  Ref<IyXMLCharacterSet> Digit() override;
  Ref<IyXMLCharacterSet> Extender() override;

 private:
  // Several threads may ask for a class first at the same time; composite
  // classes take it again for their parts.
  std::recursive_mutex _Lock;
  Ref<IyXMLCharacterSet> _Char, _WhitespaceChar, _NameChar, _Letter, _BaseChar, _Ideographic, _CombiningChar, _Digit,
      _Extender;
};

// The one instance of the program, made on first use.
Ref<IyXML104thCharacterSets> XML104thCharacterSets();
