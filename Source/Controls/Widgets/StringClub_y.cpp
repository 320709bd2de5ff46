#include "Controls/Widgets/StringClub_y.h"

#include "Controls/Widgets/EditLink_y.h"
#include "System/Values_y.h"

// --- CyStringCheckList ---------------------------------------------------------

// A new list has the two columns every row needs (the string and its flag).
CyStringCheckList::CyStringCheckList(Ref<IyStringList> List) : _List(List ? std::move(List) : New<CyStringList>(2)) {}

bool CyStringCheckList::getValueChecked(Integer Index) { return yString::ToBoolean(_List->getValueByIndex(Index, 1)); }

void CyStringCheckList::setValueChecked(Integer Index, bool Value) {
  _List->setValueByIndex(Index, 1, yBoolean::ToStr(Value));
}

// --- CyCustomStringClub ----------------------------------------------------------

namespace {
[[noreturn]] void StringClubAbstract() { throw EAbstractError(u"Abstract Error"); }
}  // namespace

void CyCustomStringClub::Clear() { StringClubAbstract(); }
bool CyCustomStringClub::getIsMember(StringView) { StringClubAbstract(); }
void CyCustomStringClub::setIsMember(StringView, bool) { StringClubAbstract(); }
Integer CyCustomStringClub::getCount() { StringClubAbstract(); }
String CyCustomStringClub::getValues(Integer) { StringClubAbstract(); }
String CyCustomStringClub::getText(StringView) { StringClubAbstract(); }
void CyCustomStringClub::setText(StringView, StringView) { StringClubAbstract(); }

// --- CyStringClub ------------------------------------------------------------------

CyStringClub::CyStringClub(Ref<IyStringDictionary> StringDictionary)
    : _StringDictionary(StringDictionary ? std::move(StringDictionary) : New<CyStringDictionary>(1)) {}

void CyStringClub::setIsMember(StringView Value, bool IsMember) {
  if (IsMember) _StringDictionary->Insert({String(Value)});
  else _StringDictionary->Remove(Value);
}

void CyStringClub::setText(StringView Separator, StringView Text) {
  // Every part goes to its sorted place (a part given twice merges), and a
  // last part without its closing separator counts as well.
  TyArrayOfString Parts = yString::Split2(Text, Separator);
  if (!Parts.empty() && Parts.back().empty()) Parts.pop_back();
  _StringDictionary->Clear();
  for (const String& Part : Parts) _StringDictionary->Insert({Part});
}
