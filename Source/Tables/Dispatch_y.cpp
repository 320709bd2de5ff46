/*
 * Maps member names to functions and calls them for a script. Declarations fill one sorted table;
 * a name lookup searches it by lower-cased key and answers positions, and Invoke takes such a
 * position to find the function. Declarations must therefore be finished before the first lookup,
 * since an insertion moves the members behind it. An exception derived from std::exception leaves
 * a call as a status code with an optional description.
 */
#include "Tables/Dispatch_y.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "System/ApplicationInfo_y.h"
#include "System/CaseTables_y.h"
#include "System/Exceptions_y.h"

namespace {

String LowerCased(StringView S) {
  String R(S);
  for (Char& C : R) C = CaseLower(C);
  return R;
}

String NumberToText(double D) {
  if (std::isnan(D)) return u"NaN";
  if (std::isinf(D)) return D > 0 ? u"Infinity" : u"-Infinity";
  // Catches negative zero too, which would otherwise print as "-0".
  if (D == 0) return u"0";
  char Buffer[40];
  // The shortest form that reads back as the same number.
  for (int Precision = 1; Precision <= 17; ++Precision) {
    // Precision grows until the text reads back as D: 0.75 fails as "0.8" and stops at "0.75". 17
    // digits are enough for any double.
    std::snprintf(Buffer, sizeof Buffer, "%.*g", Precision, D);
    if (std::strtod(Buffer, nullptr) == D) break;
  }
  String R;
  for (const char* P = Buffer; *P; ++P) R += static_cast<Char>(*P);
  return R;
}

}  // namespace

String DispatchValueToText(const TyDispatchValue& V) {
  if (const bool* B = std::get_if<bool>(&V)) return *B ? u"true" : u"false";
  if (const double* D = std::get_if<double>(&V)) return NumberToText(*D);
  if (const String* S = std::get_if<String>(&V)) return *S;
  return String();
}

void CyDispatch::DeclareMember(StringView Name, TyMemberFunction Function) {
  // The prefix test minds case, unlike the lookup: "get_Title" would become a method with the key
  // "get_title".
  const bool IsGet = Name.substr(0, 4) == u"Get_";
  const bool IsSet = Name.substr(0, 4) == u"Set_";
  const StringView MemberName = (IsGet || IsSet) ? Name.substr(4) : Name;
  const String Key = LowerCased(MemberName);
  auto It = std::lower_bound(_Members.begin(), _Members.end(), Key,
                             [](const TyMember& M, const String& K) { return M.Key < K; });
  if (It == _Members.end() || It->Key != Key) {
    // Inserting at the lower bound keeps the keys ascending: "Write" alone has position 0, and
    // declaring "Close" afterwards moves it to 1.
    It = _Members.insert(It, TyMember{});
    It->Key = Key;
  }
  It->Name = String(MemberName);
  It->IsProperty = IsGet || IsSet;
  if (IsGet) It->Getter = std::move(Function);
  else if (IsSet) It->Setter = std::move(Function);
  else It->Method = std::move(Function);
}

HRESULT CyDispatch::GetIDsOfNames(const std::vector<String>& Names, std::vector<Integer>& DispIDs) {
  HRESULT Result = S_OK;
  DispIDs.clear();
  for (const String& Name : Names) {
    const String Key = LowerCased(Name);
    auto It = std::lower_bound(_Members.begin(), _Members.end(), Key,
                               [](const TyMember& M, const String& K) { return M.Key < K; });
    if (It != _Members.end() && It->Key == Key) {
      DispIDs.push_back(static_cast<Integer>(It - _Members.begin()));
    } else {
      // An unknown name still takes its slot, so the answers line up with Names: with the members
      // close, title and write, the names "Write", "Foo", "TITLE" give 2, -1, 1.
      DispIDs.push_back(DISPID_UNKNOWN);
      Result = DISP_E_UNKNOWNNAME;
    }
  }
  return Result;
}

bool CyDispatch::IsProperty(Integer DispID) const {
  return DispID >= 0 && DispID < getMemberCount() && _Members[static_cast<size_t>(DispID)].IsProperty;
}

HRESULT CyDispatch::Invoke(Integer DispID, const TyDispatchArgs& Args, TyDispatchValue* VarResult,
                           TyDispatchExcepInfo* ExcepInfo) {
  // Tested first, because the range check below would turn -4 into DISP_E_EXCEPTION.
  if (DispID == DISPID_NEWENUM) return DISP_E_MEMBERNOTFOUND;
  try {
    if (DispID < 0 || DispID >= getMemberCount()) throw QuillException(u"Unknown member.");
    const TyMember& M = _Members[static_cast<size_t>(DispID)];
    // A local result means VarResult is written only after success; a property write sets it to
    // the empty value.
    TyDispatchValue Result;
    if (!M.IsProperty) {
      Result = M.Method(Args);
    } else if (Args.empty()) {
      if (!M.Getter) throw QuillException(u"The property cannot be read.");
      Result = M.Getter(Args);
    } else {
      if (!M.Setter) throw QuillException(u"The property cannot be written.");
      M.Setter(TyDispatchArgs{Args.front()});
    }
    if (VarResult) *VarResult = std::move(Result);
    return S_OK;
  } catch (const std::exception& E) {
    if (ExcepInfo) {
      ExcepInfo->Source = GetApplicationInfo()->getName();
      ExcepInfo->Description = ExceptionMessageW(E);
      ExcepInfo->Status = E_FAIL;
    }
    return DISP_E_EXCEPTION;
  }
}
