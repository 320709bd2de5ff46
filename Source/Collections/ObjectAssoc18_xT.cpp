#include "Collections/ObjectAssoc18_xT.h"

#include <unicode/ucol.h>

#include "System/StringCompare_y.h"

// --- TyNameOrder -------------------------------------------------------------

TyNameOrder::TyNameOrder() {
  UErrorCode Err = U_ZERO_ERROR;
  _Collator = ucol_open(CyStringCompareUserInterfaceOnly::CurrentLocale().c_str(), &Err);
  if (U_FAILURE(Err)) {
    if (_Collator) ucol_close(_Collator);
    Err = U_ZERO_ERROR;
    _Collator = ucol_open("", &Err);  // the root collation
    if (U_FAILURE(Err)) _Collator = nullptr;
  }
  // Secondary strength: accents count, case does not.
  if (_Collator) ucol_setStrength(_Collator, UCOL_SECONDARY);
}

TyNameOrder::~TyNameOrder() {
  if (_Collator) ucol_close(_Collator);
}

Int64 TyNameOrder::Compare(StringView Name1, StringView Name2) const {
  if (Name1.empty()) return Name2.empty() ? 0 : 1;
  if (Name2.empty()) return -1;
  Name1 = Name1.substr(0, Name1.find(u'\0'));
  Name2 = Name2.substr(0, Name2.find(u'\0'));
  // Without any collation the names still get a fixed order: ordinal, case
  // ignored.
  if (!_Collator) return CyStringCompare::CompareIgnoreCase(Name1, Name2);
  const UCollationResult R =
      ucol_strcoll(_Collator, reinterpret_cast<const UChar*>(Name1.data()), static_cast<int32_t>(Name1.size()),
                   reinterpret_cast<const UChar*>(Name2.data()), static_cast<int32_t>(Name2.size()));
  return R == UCOL_LESS ? -1 : R == UCOL_GREATER ? 1 : 0;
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
