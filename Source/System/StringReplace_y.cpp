#include "System/StringReplace_y.h"

#include "System/CaseTables_y.h"

String ReplaceAllText(StringView V, StringView OldV, StringView NewV, bool CaseSensitive) {
  if (OldV.empty() || OldV.size() > V.size()) return String(V);
  const Char* Up = CaseTables().Upper;
  auto MatchAt = [&](size_t I) {
    for (size_t K = 0; K < OldV.size(); ++K) {
      Char A = V[I + K], B = OldV[K];
      if (A != B && (CaseSensitive || Up[A] != Up[B])) return false;
    }
    return true;
  };
  String R;
  size_t Done = 0;
  for (size_t I = 0; I + OldV.size() <= V.size();) {
    if (MatchAt(I)) {
      R.append(V.substr(Done, I - Done));
      R.append(NewV);
      I += OldV.size();
      Done = I;
    } else {
      ++I;
    }
  }
  if (Done == 0) return String(V);
  R.append(V.substr(Done));
  return R;
}
