// Helpers of the cursor-axis tests: a real document loaded into the markup
// document, with the scanner state and nesting counts of every line filled
// in as the editor keeps them.
#pragma once

#include <gtest/gtest.h>

#include "FrontTestSupport.h"

struct TyUADocument {
  Ref<IxTextList> Document;
  Ref<IxTextItems> TextItems;
  Ref<IxXMLParser> XMLParser;
};

inline TyUADocument LoadUADocument(StringView Text) {
  const TyFrontDoc F = LoadFrontDoc(Text);
  return {F.Document, F.Items, New<TxXMLParser>()};
}

inline String U(const char* Text) {
  String R;
  for (const char* P = Text; *P; ++P) R.push_back(static_cast<Char>(static_cast<unsigned char>(*P)));
  return R;
}

inline std::string A(StringView Text) {
  std::string R;
  for (Char C : Text) R.push_back(C < 128 ? static_cast<char>(C) : '?');
  return R;
}

// A document written with "|" where the caret stands; the caret's line and
// column (from 1) come back in Line and Column.
inline TyUADocument LoadAtCaret(const char* Text, Integer& Line, Integer& Column) {
  std::string T(Text);
  const size_t P = T.find('|');
  Line = 1;
  Column = 1;
  if (P != std::string::npos) {
    for (size_t K = 0; K < P; ++K) {
      if (T[K] == '\n') {
        ++Line;
        Column = 1;
      } else {
        ++Column;
      }
    }
    T.erase(P, 1);
  }
  return LoadUADocument(U(T.c_str()));
}
