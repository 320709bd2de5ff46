// Helpers of the XML front tests: a real document loaded into the text
// store with every line's scanner start state and nesting counts filled
// in as the editor's colouring fills them, short text forms of entry lists
// and paths, and a scanner that counts the lines it is started on.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "System/Utf_y.h"
#include "TextBuffer/TextList_xT.h"
#include "XML/XMLParser_xT.h"
#include "XMLFront/XMLFront_y.h"

struct TyFrontDoc {
  Ref<IxTextList> Document;
  Ref<IxTextItems> Items;
};

inline TyFrontDoc LoadFrontDoc(StringView Text) {
  TyFrontDoc R;
  R.Document = New<TxTextList>();
  String NL;
  R.Document->LoadFromText__PARALLEL__(Text, NL);
  R.Document->ScanStatesUpTo(static_cast<Integer>(R.Document->getCount()), New<TxXMLParser>());
  R.Items = R.Document->getTextItems();
  return R;
}

inline String LineText(const TyFrontDoc& D, Integer Line) { return D.Items->getItems(Line)->TextUTF16.getAsString(); }

// All entry lists of a scan, of a part of one, or of a path.
struct TyFrontEntries {
  String PlusMinus;
  Ref<IyFastIntegerList> Chars, Lines;
  Ref<IyFastBooleanList> Missings;
  Ref<IyFastStringList> NodeNames;
  Ref<IyFastIntegerList> NodeTypes;
  Ref<IyFastBooleanList> NodeValues;

  Integer Count() const { return Chars ? Chars->getCount() : 0; }
  // One entry: sign (for scans), name or "", type, "line:char", and the
  // missing ("!") and not-blank ("*") flags when set; entries separated by
  // blanks. Example: "+a/13@1:1 -/14@1:9".
  std::string Text() const {
    std::string R;
    for (Integer I = 0; I < Count(); ++I) {
      if (!R.empty()) R += ' ';
      if (static_cast<size_t>(I) < PlusMinus.size()) R += static_cast<char>(PlusMinus[static_cast<size_t>(I)]);
      R += CharToUTF8Lenient(NodeNames->getValues(I)) + "/" + std::to_string(NodeTypes->getValues(I)) + "@" +
           std::to_string(Lines->getValues(I)) + ":" + std::to_string(Chars->getValues(I));
      if (Missings && Missings->getValues(I)) R += '!';
      if (NodeValues->getValues(I)) R += '*';
    }
    return R;
  }
};

// Delegates to the real scanner and counts the lines it is started on;
// tokens of the group ForeignGroup are reported with a group code that the
// scanner never produces.
class TxCountingXMLParser final : public TxObject, public virtual IxXMLParser {
 public:
  Integer Starts = 0;
  Integer ForeignGroup = -1;

  void First(const Char* XML, bool EndOfFile, NativeUInt StackG, NativeUInt StackS) override {
    ++Starts;
    _P->First(XML, EndOfFile, StackG, StackS);
  }
  void Next() override { _P->Next(); }
  void Scan() override { _P->Scan(); }
  void ScanUntilEOL(const Char* XML, bool EndOfFile, Integer& Delta, Integer& DeltaMin, Integer& DeltaMax,
                    NativeUInt& StackG, NativeUInt& StackS) override {
    ++Starts;
    _P->ScanUntilEOL(XML, EndOfFile, Delta, DeltaMin, DeltaMax, StackG, StackS);
  }
  void LowerExtra() override { _P->LowerExtra(); }
  void RaiseExtra() override { _P->RaiseExtra(); }
  void GoToState(Integer Symbol, Integer Group) override { _P->GoToState(Symbol, Group); }
  void GoToStateForgetExtra(Integer Symbol) override { _P->GoToStateForgetExtra(Symbol); }
  void PushState(Integer Symbol, Integer Group) override { _P->PushState(Symbol, Group); }
  void PopState() override { _P->PopState(); }
  bool getIsDone() override { return _P->getIsDone(); }
  NativeUInt getStackG0() override { return _P->getStackG0(); }
  NativeUInt getStackS0() override { return _P->getStackS0(); }
  Integer getGroup0() override { return _P->getGroup0() == ForeignGroup ? 25 : _P->getGroup0(); }
  Integer getGroupExtra0() override { return _P->getGroupExtra0(); }
  bool getExtra0() override { return _P->getExtra0(); }
  Integer getSymbol0() override { return _P->getSymbol0(); }
  String getGroupStr0() override { return _P->getGroupStr0(); }
  String getSymbolStr0() override { return _P->getSymbolStr0(); }
  NativeUInt getStackG1() override { return _P->getStackG1(); }
  NativeUInt getStackS1() override { return _P->getStackS1(); }
  Integer getGroup1() override { return _P->getGroup1(); }
  Integer getGroupExtra1() override { return _P->getGroupExtra1(); }
  bool getExtra1() override { return _P->getExtra1(); }
  Integer getSymbol1() override { return _P->getSymbol1(); }
  String getGroupStr1() override { return _P->getGroupStr1(); }
  String getSymbolStr1() override { return _P->getSymbolStr1(); }
  Int64 getDeltaPos() override { return _P->getDeltaPos(); }
  Int64 getDeltaNeg() override { return _P->getDeltaNeg(); }
  bool getDeltaUp() override { return _P->getDeltaUp(); }
  bool getDeltaDown() override { return _P->getDeltaDown(); }
  Integer getOffset0() override { return _P->getOffset0(); }
  Integer getOffset1() override { return _P->getOffset1(); }
  bool getIsWhitespace() override { return _P->getIsWhitespace(); }
  const Char* getText() override { return _P->getText(); }
  bool getTextIsMissing() override { return _P->getTextIsMissing(); }
  bool getTextWasMissing() override { return _P->getTextWasMissing(); }
  Integer getCount() override { return _P->getCount(); }
  bool getIsSaturated() override { return _P->getIsSaturated(); }

 private:
  Ref<IxXMLParser> _P = New<TxXMLParser>();
};
