#include "Collections/ObjectAssoc18_xT.h"

#include "System/Math_xT.h"
#include "System/StringCompare_y.h"

// --- TyNameOrder -------------------------------------------------------------

TyNameOrder::TyNameOrder() : _Collator(CyStringCompareUserInterfaceOnly::CurrentLocale(), true) {}

Int64 TyNameOrder::Compare(StringView Name1, StringView Name2) const {
  return CompareTextNilLastBy(Name1, Name2, [this](StringView A, StringView B) -> Int64 {
    // Without any collation the names still get a fixed order: ordinal, case
    // ignored.
    if (!_Collator.IsOpen()) return CyStringCompare::CompareIgnoreCase(A, B);
    return _Collator.Compare(A, B);
  });
}

// --- TxObjectAssoc18Names ----------------------------------------------------

TxObjectAssoc18Names::TxObjectAssoc18Names() : _Names(New<TxObjectList18<IxObjectAssoc18Name>>()) {}

String TxObjectAssoc18Names::NameAt(Integer Index) { return _Names->getItems(Index)->getName(); }

bool TxObjectAssoc18Names::FindName(StringView Name, Integer& Where) {
  // Bisection over the half-open range of positions [Lo, Hi).
  Integer Lo = 1;
  Integer Hi = _Names->getCount() + 1;
  Where = (Lo + Hi) / 2;
  while (Lo != Hi) {
    const Int64 C = _Order.Compare(Name, NameAt(Where));
    if (C < 0) {
      Hi = Where;
    } else if (C == 0) {
      return true;
    } else {
      Lo = Where + 1;
    }
    Where = (Lo + Hi) / 2;
  }
  return false;
}
