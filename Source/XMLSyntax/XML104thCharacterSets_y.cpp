#include "XMLSyntax/XML104thCharacterSets_y.h"

#include <vector>

#include "XMLSyntax/XMLPatternTables_y.h"

namespace {

using namespace XMLPatternTables;

constexpr TyPatternRange CharItems[] = {
    {0x0009, 0x0009}, {0x000A, 0x000A}, {0x000D, 0x000D}, {0x0020, 0xD7FF}, {0xE000, 0xFFFD}};
constexpr TyPatternRange WhitespaceItems[] = {{0x0020, 0x0020}, {0x0009, 0x0009}, {0x000D, 0x000D}, {0x000A, 0x000A}};

// One block per item, a single character as a block of one.
Ref<IyXMLCharacterSet> SetOf(const TyPatternRange* Items, Integer Count) {
  std::vector<Ref<IyXMLCharacterSet>> Parts;
  Parts.reserve(Count);
  for (Integer I = 0; I < Count; ++I) {
    const TyPatternRange& R = Items[I];
    Parts.push_back(R.Min == R.Max ? New<CyXMLCharacterSet>(R.Min) : New<CyXMLCharacterSet>(R.Min, R.Max));
  }
  return New<CyXMLCharacterSet>(Parts);
}

template <size_t N>
Ref<IyXMLCharacterSet> SetOf(const TyPatternRange (&Items)[N]) {
  return SetOf(Items, static_cast<Integer>(N));
}

}  // namespace

#define Y_CLASS(Name, Build)                               \
  Ref<IyXMLCharacterSet> CyXML104thCharacterSets::Name() { \
    std::lock_guard<std::recursive_mutex> Guard(_Lock);    \
    if (!_##Name) _##Name = (Build);                       \
    return _##Name;                                        \
  }

Y_CLASS(Char, SetOf(CharItems))
Y_CLASS(WhitespaceChar, SetOf(WhitespaceItems))
Y_CLASS(BaseChar, SetOf(BaseCharItems, BaseCharItemsCount))
Y_CLASS(Ideographic, SetOf(IdeographicItems, IdeographicItemsCount))
Y_CLASS(CombiningChar, SetOf(CombiningCharItems, CombiningCharItemsCount))
Y_CLASS(Digit, SetOf(DigitItems, DigitItemsCount))
Y_CLASS(Extender, SetOf(ExtenderItems, ExtenderItemsCount))
Y_CLASS(Letter, New<CyXMLCharacterSet>(std::vector<Ref<IyXMLCharacterSet>>{BaseChar(), Ideographic()}))
Y_CLASS(NameChar, New<CyXMLCharacterSet>(std::vector<Ref<IyXMLCharacterSet>>{
                      Letter(), Digit(), New<CyXMLCharacterSet>(u'.'), New<CyXMLCharacterSet>(u'-'),
                      New<CyXMLCharacterSet>(u'_'), New<CyXMLCharacterSet>(u':'), CombiningChar(), Extender()}))

#undef Y_CLASS

Ref<IyXML104thCharacterSets> XML104thCharacterSets() {
  static const Ref<IyXML104thCharacterSets> Instance = New<CyXML104thCharacterSets>();
  return Instance;
}
