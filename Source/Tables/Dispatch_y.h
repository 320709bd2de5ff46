// Name-based calls from a script into the system's objects.
//
// A class derived from CyDispatch declares the methods it offers with
// DeclareMember, once, in its constructor. A name that begins with "Get_" or
// "Set_" is a property accessor: both accessors of "Title" make one
// property "Title". Members are kept under their lower-cased names in
// ascending order, and a member's identifier is its position there, so the
// identifiers stay valid for the object's life and lookups ignore case
// ("Write", "WRITE" and "write" are one member).
//
// Invoke calls a method with the argument list, or reads a property (no
// argument) or writes it (the first argument; the others are ignored). A
// member that raises makes Invoke answer DISP_E_EXCEPTION with the
// application's name as source, the message as description and E_FAIL as
// status. Enumeration is not offered by any object: DISPID_NEWENUM answers
// DISP_E_MEMBERNOTFOUND.
#pragma once

#include <functional>
#include <variant>
#include <vector>

#include "System/Object_y.h"

constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006u);
constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009u);
constexpr Integer DISPID_UNKNOWN = -1;
constexpr Integer DISPID_NEWENUM = -4;

// The values that cross the bridge: nothing, a Boolean, a number, a text.
using TyDispatchValue = std::variant<std::monostate, bool, double, String>;
using TyDispatchArgs = std::vector<TyDispatchValue>;

// The text form of a value: "" for nothing, "true"/"false", numbers in
// their shortest form ("3", "0.5", "1e+21", "NaN").
String DispatchValueToText(const TyDispatchValue& V);

struct TyDispatchExcepInfo {
  String Source;
  String Description;
  HRESULT Status = S_OK;
};

class CyDispatch : public CyObject {
 public:
  using TyMemberFunction = std::function<TyDispatchValue(const TyDispatchArgs& Args)>;

  // The identifier of each name (DISPID_UNKNOWN for unknown ones): S_OK,
  // or DISP_E_UNKNOWNNAME when any name is unknown. Every name is answered.
  HRESULT GetIDsOfNames(const std::vector<String>& Names, std::vector<Integer>& DispIDs);
  // Args in call order (the first argument first). VarResult and
  // ExcepInfo may be nil.
  HRESULT Invoke(Integer DispID, const TyDispatchArgs& Args, TyDispatchValue* VarResult,
                 TyDispatchExcepInfo* ExcepInfo);
  // Whether the member is a property (read without arguments).
  bool IsProperty(Integer DispID) const;
  Integer getMemberCount() const { return static_cast<Integer>(_Members.size()); }

 protected:
  ~CyDispatch() override = default;
  // Declares a method, or a property accessor when Name begins with "Get_"
  // (called without arguments, answers the value) or "Set_" (called with the
  // new value). A later declaration of the same key replaces the member's
  // function of that kind.
  void DeclareMember(StringView Name, TyMemberFunction Function);

 private:
  struct TyMember {
    String Key;
    String Name;
    bool IsProperty = false;
    TyMemberFunction Method, Getter, Setter;
  };
  std::vector<TyMember> _Members;
};
