#include "System/GUID_y.h"

#include "System/Exceptions_y.h"
#include "System/NumberText_y.h"
#include "System/PlatformSlot_y.h"

namespace {
TyPlatformSlot<IRandomSource> RandomSource;
}  // namespace

IRandomSource* SetRandomSource(IRandomSource* Source) noexcept { return RandomSource.Set(Source); }

TGUID NewGUID() {
  IRandomSource* Source = RandomSource.Get();
  if (!Source) throw QuillException(u"No source of random numbers is registered.");
  uint8_t B[16];
  Source->FillRandom(B, sizeof B);
  TGUID G;
  G.D1 = uint32_t(B[0]) << 24 | uint32_t(B[1]) << 16 | uint32_t(B[2]) << 8 | B[3];
  G.D2 = static_cast<uint16_t>(B[4] << 8 | B[5]);
  G.D3 = static_cast<uint16_t>(((B[6] << 8 | B[7]) & 0x0FFF) | 0x4000);  // version 4
  for (int I = 0; I < 8; ++I) G.D4[I] = B[8 + I];
  G.D4[0] = static_cast<uint8_t>((G.D4[0] & 0x3F) | 0x80);  // the RFC 4122 variant
  return G;
}

String GUIDToString(const TGUID& G) {
  static const char16_t Hex[] = u"0123456789ABCDEF";
  String S = u"{";
  auto Put = [&](uint64_t V, int Digits) {
    for (int I = Digits - 1; I >= 0; --I) S.push_back(Hex[(V >> (4 * I)) & 0xF]);
  };
  Put(G.D1, 8);
  S.push_back(u'-');
  Put(G.D2, 4);
  S.push_back(u'-');
  Put(G.D3, 4);
  S.push_back(u'-');
  Put(G.D4[0], 2);
  Put(G.D4[1], 2);
  S.push_back(u'-');
  for (int I = 2; I < 8; ++I) Put(G.D4[I], 2);
  S.push_back(u'}');
  return S;
}

bool TryStringToGUID(StringView S, TGUID& G) {
  if (S.size() != 38 || S[0] != u'{' || S[9] != u'-' || S[14] != u'-' || S[19] != u'-' || S[24] != u'-' ||
      S[37] != u'}')
    return false;
  auto Hex = [&](size_t Start, int Digits, uint64_t& V) {
    V = 0;
    for (int I = 0; I < Digits; ++I) {
      int D = HexDigitValue(S[Start + I]);
      if (D < 0) return false;
      V = V * 16 + static_cast<uint64_t>(D);
    }
    return true;
  };
  uint64_t V[11];
  if (!Hex(1, 8, V[0]) || !Hex(10, 4, V[1]) || !Hex(15, 4, V[2]) || !Hex(20, 2, V[3]) || !Hex(22, 2, V[4]))
    return false;
  for (int I = 0; I < 6; ++I)
    if (!Hex(25 + 2 * I, 2, V[5 + I])) return false;
  G.D1 = static_cast<uint32_t>(V[0]);
  G.D2 = static_cast<uint16_t>(V[1]);
  G.D3 = static_cast<uint16_t>(V[2]);
  for (int I = 0; I < 8; ++I) G.D4[I] = static_cast<uint8_t>(V[3 + I]);
  return true;
}

String NewGUIDString() { return GUIDToString(NewGUID()); }

CyGUID::CyGUID() : _GUID(NewGUID()) {}

CyGUID::CyGUID(StringView GUID) {
  if (!TryStringToGUID(GUID, _GUID)) throw EConvertError(FormatText(u"'%s' is not a valid GUID value", {GUID}));
}

String CyGUID::getToStr() { return GUIDToString(_GUID); }

Int64 CyGUID::CompareToObject(const Ref<IyObject>& O) {
  auto Other = Query<IyGUID>(O);
  if (!Other) return CyObject::CompareToObject(O);
  const TGUID A = _GUID, B = Other->getGUID();
  auto Order = [](uint64_t X, uint64_t Y) -> Int64 { return X < Y ? -1 : X > Y ? 1 : 0; };
  if (Int64 R = Order(A.D1, B.D1)) return R;
  if (Int64 R = Order(A.D2, B.D2)) return R;
  if (Int64 R = Order(A.D3, B.D3)) return R;
  for (int I = 0; I < 8; ++I)
    if (Int64 R = Order(A.D4[I], B.D4[I])) return R;
  return 0;
}
