// Helpers of the markup document tests: a real document loaded from text,
// and short forms for points and line texts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Markup/MarkupDocument_xT.h"

inline Ref<IxMarkupDocument> NewDocument(StringView Text) {
  const Ref<IxMarkupDocument> D = New<TxMarkupDocument>();
  EXPECT_TRUE(D->LoadText__PARALLEL__(nullptr, false, Text));
  return D;
}

// (line, linepos), in the order people read positions.
inline Ref<IxMarkupPoint> At(const Ref<IxMarkupDocument>& D, Integer Line, Integer Linepos) {
  return D->CreateMarkupPoint(Linepos, Line);
}

inline std::vector<String> Lines(const Ref<IxMarkupDocument>& D) {
  std::vector<String> R;
  const Ref<IxTextListRD> T = D->getTextList();
  for (Int64 L = 1; L <= T->getCount(); ++L) R.push_back(T->getItems(static_cast<Integer>(L))->TextUTF16.getAsString());
  return R;
}

// "line,linepos"
inline std::string Pos(const Ref<IxMarkupPoint>& P) {
  return std::to_string(P->getL()) + "," + std::to_string(P->getC());
}
