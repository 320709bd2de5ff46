/*
 * Reads loosely typed command parameters as the kind a command needs, and keeps them with the
 * command. The conversions share one pattern: each tries the kinds it accepts and ends in
 * EConvertError for the rest. A position outside the list yields the integer 0, which they turn
 * into false, 0, nil or the text "0", so trailing parameters can be left out.
 */
#include "Editor/EditorCMD_xT.h"

#include <string>

#include "System/Exceptions_y.h"

const Char* const EditorCMDDefaultError = u"Cannot execute the command at this moment, please try again later.";

namespace {

[[noreturn]] void RaiseVariantConversion(const Char* Target) {
  throw EConvertError(String(u"Could not convert variant to ") + Target);
}

}  // namespace

bool VariantToBoolean(const TyVariant& V) {
  if (const bool* B = std::get_if<bool>(&V)) return *B;
  if (const Int64* I = std::get_if<Int64>(&V)) return *I != 0;
  if (const String* S = std::get_if<String>(&V)) {
    // Texts match exactly: "TRUE" and "2" end in the error, although the integer 2 reads as true.
    if (*S == u"true" || *S == u"True" || *S == u"-1" || *S == u"1") return true;
    if (*S == u"false" || *S == u"False" || *S == u"0") return false;
  }
  if (VariantIsEmpty(V)) return false;
  RaiseVariantConversion(u"Boolean");
}

Int64 VariantToInt64(const TyVariant& V) {
  if (const Int64* I = std::get_if<Int64>(&V)) return *I;
  if (const bool* B = std::get_if<bool>(&V)) return *B ? -1 : 0;
  if (VariantIsEmpty(V)) return 0;
  if (const String* S = std::get_if<String>(&V)) {
    std::string A;
    for (Char C : *S) {
      // Checked before the cast, which would cut the character to one byte: U+0131 would become
      // 0x31, the digit 1.
      if (C > 0x7F) RaiseVariantConversion(u"Int64");
      A.push_back(static_cast<char>(C));
    }
    try {
      size_t Used = 0;
      long long N = std::stoll(A, &Used, 10);
      // stoll stops at the first character it can't use: for "12x" Used is 2 but the size 3, so
      // the text is refused.
      if (Used == A.size()) return N;
    } catch (const std::exception&) {
      // Out of range: the conversion error below, as for any other text.
    }
  }
  RaiseVariantConversion(u"Int64");
}

String VariantToString(const TyVariant& V) {
  if (const String* S = std::get_if<String>(&V)) return *S;
  if (const Int64* I = std::get_if<Int64>(&V)) {
    std::string A = std::to_string(*I);
    return String(A.begin(), A.end());
  }
  if (const bool* B = std::get_if<bool>(&V)) return *B ? u"True" : u"False";
  if (VariantIsEmpty(V)) return String();
  RaiseVariantConversion(u"String");
}

Ref<IxObject> VariantToObject(const TyVariant& V) {
  if (const Ref<IxObject>* O = std::get_if<Ref<IxObject>>(&V)) return *O;
  if (VariantIsEmpty(V) || VariantIsNull(V)) return nullptr;
  if (const Int64* I = std::get_if<Int64>(&V); I && *I == 0) return nullptr;
  RaiseVariantConversion(u"interface");
}

TxEditorCMD::TxEditorCMD(TxEditorCommand Command, TyArrayOfVariant Params)
    : _Command(Command), _Params(std::move(Params)), _Error(EditorCMDDefaultError) {}

TyVariant TxEditorCMD::getParams(Integer Index) {
  if (Index >= 1 && static_cast<size_t>(Index) <= _Params.size()) return _Params[static_cast<size_t>(Index) - 1];
  return Int64(0);
}

String* TxEditorCMD::getTextParam(Integer Index) {
  if (Index < 1 || static_cast<size_t>(Index) > _Params.size()) return nullptr;
  // Points into _Params, so the text can be changed or moved out in place; the pointer must not
  // outlive the command.
  return std::get_if<String>(&_Params[static_cast<size_t>(Index) - 1]);
}
