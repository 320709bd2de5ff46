/*
 * Keeps the registered classes in one list, which lookups scan in registration order, comparing
 * names without regard to ASCII case. Questions about inheritance and inherited properties follow
 * the Base pointers from a class upwards, so a base must be registered before the classes that
 * point to it.
 */
#include "Controls/ClassRegistry_y.h"

#include <climits>
#include <memory>
#include <string>

#include "System/Exceptions_y.h"

namespace {
// Held by pointer so that the addresses handed out as TClass, and stored as Base, survive growth
// of the vector.
std::vector<std::unique_ptr<TyClassInfo>> Classes;

Char Lower(Char C) { return C >= 'A' && C <= 'Z' ? static_cast<Char>(C + 32) : C; }
bool SameName(StringView A, StringView B) {
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I)
    if (Lower(A[I]) != Lower(B[I])) return false;
  return true;
}
}  // namespace

TClass RegisterClass(TyClassInfo Info) {
  if (FindClass(Info.Name)) throw QuillException(u"Class " + Info.Name + u" already registered");
  Classes.push_back(std::make_unique<TyClassInfo>(std::move(Info)));
  return Classes.back().get();
}

TClass FindClass(StringView Name) {
  for (const auto& C : Classes)
    if (SameName(C->Name, Name)) return C.get();
  return nullptr;
}

// Ends the life of every TClass and property pointer handed out before.
void UnregisterAllClasses() { Classes.clear(); }

TClass ClassOfControl(const TWinControl* Control) {
  if (!Control) return nullptr;
  for (const auto& C : Classes)
    if (C->Type && *C->Type == typeid(*Control)) return C.get();
  TClass Best = nullptr;
  // Starts below zero so that a class without a base, at depth 0, can still win. On equal depth
  // the earlier registration stays.
  Integer BestDepth = -1;
  for (const auto& C : Classes) {
    if (!C->IsInstance || !C->IsInstance(Control)) continue;
    Integer Depth = 0;
    for (TClass B = C->Base; B; B = B->Base) ++Depth;
    if (Depth > BestDepth) Best = C.get(), BestDepth = Depth;
  }
  return Best;
}

bool InheritsFrom(TClass C, TClass Ancestor) {
  for (; C; C = C->Base)
    if (C == Ancestor) return true;
  return false;
}

bool IsInstanceOf(const TWinControl* Control, StringView Name) {
  TClass C = FindClass(Name);
  return Control && C && C->IsInstance && C->IsInstance(Control);
}

const TyPropInfo* FindPropInfo(TClass C, StringView Name) {
  // The class itself is searched before its bases, so a property it redeclares hides the inherited
  // one.
  for (; C; C = C->Base)
    for (const auto& P : C->Properties)
      if (SameName(P.Name, Name)) return &P;
  return nullptr;
}

String PropertyIntText(Integer V) {
  const std::string S = std::to_string(V);
  return String(S.begin(), S.end());
}

String PropertyBoolText(bool V) { return V ? u"True" : u"False"; }

bool PropertyTextBool(StringView V) {
  if (V == u"1" || SameName(V, u"True")) return true;
  if (V == u"0" || SameName(V, u"False")) return false;
  throw QuillException(u"'%s' is not a valid boolean value", {String(V)});
}

Integer PropertyTextInt(StringView V) {
  std::string S(V.begin(), V.end());
  size_t Used = 0;
  long R = 0;
  try {
    R = std::stol(S, &Used);
  } catch (...) {
    Used = 0;
  }
  // The whole text must be consumed: "12x" uses 2 of 3 characters and raises. The empty text needs
  // its own test, because a failed conversion sets Used to 0, which equals its size.
  if (S.empty() || Used != S.size() || R < INT32_MIN || R > INT32_MAX)
    throw QuillException(u"'%s' is not a valid integer value", {String(V)});
  return static_cast<Integer>(R);
}

void RaiseInvalidPropertyValue(StringView Value, StringView TypeName) {
  throw QuillException(u"'%s' is not a valid %s value", {String(Value), String(TypeName)});
}
