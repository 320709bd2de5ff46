// Helpers of the colouring tests: a document in the text store, the serial
// reference scan of its line states, and a comparison of two scans.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "System/Utf_y.h"
#include "TextBuffer/TextList_xT.h"
#include "XML/XMLParser_xT.h"

struct TyColoringDoc {
  Ref<IxTextList> Document;
  Ref<IxTextItems> Items;
};

inline TyColoringDoc LoadColoringDoc(StringView Text) {
  TyColoringDoc R;
  R.Document = New<TxTextList>();
  String NL;
  R.Document->LoadFromText__PARALLEL__(Text, NL);
  R.Items = R.Document->getTextItems();
  return R;
}

// One line's stored state and deltas.
struct TyLineState {
  Int64 StackG, StackS;
  Integer Delta, DeltaMin, DeltaMax;
  bool operator==(const TyLineState&) const = default;
};

inline std::ostream& operator<<(std::ostream& O, const TyLineState& S) {
  return O << "(" << S.StackG << "," << S.StackS << ") " << S.Delta << " [" << S.DeltaMin << "," << S.DeltaMax << "]";
}

inline std::vector<TyLineState> StoredStates(const Ref<IxTextItems>& Items) {
  std::vector<TyLineState> R;
  for (Integer L = 1; L <= Items->getCount(); ++L) {
    const PxItem I = Items->getItems(L);
    R.push_back({I->StackG, I->StackS, I->Delta, I->DeltaMin, I->DeltaMax});
  }
  return R;
}

// The line states of a serial scan with the full scanner from StartG/StartS.
inline std::vector<TyLineState> SerialStates(const Ref<IxTextItems>& Items, NativeUInt StartG = XMLParserStartStackG,
                                             NativeUInt StartS = XMLParserStartStackS) {
  std::vector<TyLineState> R;
  const Ref<TxXMLParser> Parser = New<TxXMLParser>();
  NativeUInt G = StartG, S = StartS;
  for (Integer L = 1; L <= Items->getCount(); ++L) {
    TyLineState State{static_cast<Int64>(G), static_cast<Int64>(S), 0, 0, 0};
    Parser->ScanUntilEOL(Items->getItems(L)->TextUTF16.getAsText(), L == Items->getCount(), State.Delta, State.DeltaMin,
                         State.DeltaMax, G, S);
    R.push_back(State);
  }
  return R;
}
