/*
 * Works out how long each gap and window host of a docking frame becomes, from sizes and rules
 * alone, without touching a control. Stretch does the fitting. Dock and Undock first reshape the
 * size and rule lists, keeping them in step with gaps on even indexes, then finish with Stretch,
 * except when the first window enters an empty frame. The DPI helpers scale the pixel constants
 * and fall back to 96 when there is neither a pinned DPI nor a form.
 */
#include "Workbench/ElbowLayout_y.h"

#include <algorithm>

#include "Controls/Form_y.h"
#include "System/Exceptions_y.h"

Integer CyElbowLayout::Dpi() {
  if (_Dpi > 0) return _Dpi;
  return FormCount() > 0 ? CyDPIExpert::GetDPI(Forms(0)) : 96;
}

Integer CyElbowLayout::AdjustDPIFontHeight(Integer H) { return CyDPIExpert::AdjustFontHeight(Dpi(), H); }
Integer CyElbowLayout::AntiAdjustDPIFontHeight(Integer H) { return CyDPIExpert::AntiAdjustFontHeight(Dpi(), H); }
Integer CyElbowLayout::AdjustDPIValue(Integer V) { return CyDPIExpert::AdjustValue(Dpi(), V); }
Integer CyElbowLayout::AntiAdjustDPIValue(Integer V) { return CyDPIExpert::AntiAdjustValue(Dpi(), V); }

// Only the number of old sizes matters: each entry is set anew from its rule and W. A size changed
// by hand therefore lasts only if the window's rule changes with it.
Ref<CyDockHostABCs> CyElbowLayout::Stretch(CyDockHostABCs& Sizes, CyDockHostGeometries& Rules, Integer W) {
  constexpr Integer AssertSizesPerRule = 101;
  if (Sizes.getCount() != Rules.getCount()) RaiseAssertion(u"ElbowLayout_y", AssertSizesPerRule);
  Ref<CyDockHostABCs> S = Sizes.Clone();
  struct THost {
    Integer Index, Min, Preferred;
  };
  std::vector<THost> Fixed, Flexible;
  Integer MinSum = 0, PrefSum = 0;
  for (Integer I = 0; I < S->getCount(); ++I) {
    Ref<IyDockHostGeometry> G = Rules.getDockHostGeometries(I);
    if (I % 2 == 0) {
      S->SetSize(I, G->getPreferred());
      W -= G->getPreferred();
      continue;
    }
    const Integer Min = G->getMin();
    if (G->getPreferred() == -1) {
      Flexible.push_back({I, Min, Min});
      MinSum += Min, PrefSum += Min;
    } else {
      // A preference below the minimum counts as the minimum.
      const Integer Pref = std::max(G->getPreferred(), Min);
      Fixed.push_back({I, Min, Pref});
      MinSum += Min, PrefSum += Pref;
    }
  }
  if (MinSum < W) {
    if (MinSum == PrefSum) {
      // Dividing by a shrinking N hands out the rounding remainder: 10 px over three windows go as
      // 3, 3 and 4. With no window both lists are empty, so N = 0 never divides.
      Integer Extra = W - PrefSum, N = static_cast<Integer>(Fixed.size() + Flexible.size());
      for (auto* L : {&Fixed, &Flexible})
        for (const THost& H : *L) {
          const Integer V = H.Min + Extra / N;
          S->SetSize(H.Index, V);
          Extra -= V - H.Min;
          --N;
        }
    } else if (PrefSum < W && !Flexible.empty()) {
      Integer Extra = W - PrefSum, N = static_cast<Integer>(Flexible.size());
      for (const THost& H : Flexible) {
        const Integer V = H.Min + Extra / N;
        S->SetSize(H.Index, V);
        Extra -= V - H.Min;
        --N;
      }
      for (const THost& H : Fixed) S->SetSize(H.Index, H.Preferred);
    } else {
      for (const THost& H : Flexible) S->SetSize(H.Index, H.Min);
      // Shares are taken from what is left, so no pixel is lost to rounding. Rules 100/300 and
      // 100/200 in 350 px: 200 * 150 / 300 makes the first 200, then 100 * 50 / 100 makes the
      // second 150.
      Integer Avail = W - MinSum, Span = PrefSum - MinSum;
      for (const THost& H : Fixed) {
        const Integer D = H.Preferred - H.Min;
        const Integer V = D == 0 ? H.Min : H.Min + static_cast<Integer>(static_cast<Int64>(D) * Avail / Span);
        S->SetSize(H.Index, V);
        Avail -= V - H.Min;
        Span -= D;
      }
    }
  } else {
    // The minimums win over the frame: if they do not fit, the sizes add up to more than W.
    for (Integer I = 0; I < S->getCount(); ++I) S->SetSize(I, Rules.getDockHostGeometries(I)->getMin());
  }
  return S;
}

Ref<CyDockHostABCs> CyElbowLayout::Dock(CyDockHostABCs& Sizes, CyDockHostGeometries& Rules, Integer I,
                                        const Ref<IyDockHostGeometry>& R, Integer W) {
  Ref<CyDockHostABCs> S = Sizes.Clone();
  const Integer D0 = AdjustDPIValue(0), D5 = AdjustDPIValue(5);
  if (S->getCount() == 1) {
    S->InsertBefore(I, New<CyDockHostABC>());
    S->InsertAfter(I + 1, New<CyDockHostABC>());
    S->SetSize(I, D0);
    S->SetSize(I + 1, W - D0 - D0);
    S->SetSize(I + 2, D0);
    return S;
  }
  Integer P;
  if (R->getPreferred() == -1) {
    Integer Sum = 0, N = 0;
    for (Integer J = 1; J < S->getCount(); J += 2) Sum += S->Size(J), ++N;
    // A window without a preference gets an even share, itself included: beside windows of 300 and
    // 600 px it gets 900 / 3 = 300.
    P = Sum / (N + 1);
    S = Stretch(*S, Rules, W - P);
  } else {
    P = R->getPreferred();
    S = Stretch(*S, Rules, W - P - D5);
  }
  const bool First = I == 0, Last = I == S->getCount() - 1;
  S->InsertBefore(I, New<CyDockHostABC>());
  S->InsertAfter(I + 1, New<CyDockHostABC>());
  Rules.InsertBefore(I, nullptr);
  Rules.InsertAfter(I + 1, nullptr);
  const Integer Before = First ? D0 : D5, After = Last ? D0 : D5;
  S->SetSize(I, Before);
  Rules.setDockHostGeometries(I, MakeGeometry(Before, Before));
  S->SetSize(I + 1, P);
  Rules.setDockHostGeometries(I + 1, MakeGeometry(R->getMin(), P));
  S->SetSize(I + 2, After);
  Rules.setDockHostGeometries(I + 2, MakeGeometry(After, After));
  // Current sizes become the preferences, so the last Stretch only evens out what the new gap and
  // rounding left over.
  for (Integer J = 1; J < S->getCount(); J += 2)
    Rules.setDockHostGeometries(J, MakeGeometry(Rules.getDockHostGeometries(J)->getMin(), S->Size(J)));
  return Stretch(*S, Rules, W);
}

Ref<CyDockHostABCs> CyElbowLayout::Undock(CyDockHostABCs& Sizes, CyDockHostGeometries& Rules, Integer I, Integer W) {
  Ref<CyDockHostABCs> S = Sizes.Clone();
  if (S->getCount() == 3) {
    S->SetSize(I, S->Size(I - 1) + S->Size(I) + S->Size(I + 1));
    S->Remove(I - 1), Rules.Remove(I - 1);
    S->Remove(I), Rules.Remove(I);
    return Stretch(*S, Rules, W);
  }
  const bool Edge = I == 1 || I == S->getCount() - 2;
  // Removing I - 1 moves the rest down, so Remove(I) takes the gap behind the window. The window's
  // own entry stays at I - 1 and becomes the merged gap.
  S->Remove(I - 1), Rules.Remove(I - 1);
  S->Remove(I), Rules.Remove(I);
  const Integer Gap = AdjustDPIValue(Edge ? 0 : 5);
  S->SetSize(I - 1, Gap);
  Rules.setDockHostGeometries(I - 1, MakeGeometry(Gap, Gap));
  return Stretch(*S, Rules, W);
}
