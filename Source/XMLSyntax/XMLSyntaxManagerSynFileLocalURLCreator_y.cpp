/*
 * Turns a schema URL into the local URL of its cached file. The URL's text passes through the
 * character escape, then a length check in UTF-8 bytes that swaps the tail of a long name for a
 * digest, then URL escaping, and is joined to the folder. Nothing is looked up or stored on the
 * way, so the result depends on the arguments alone. The digest is computed here, over a padded
 * copy of the input.
 */
#include "XMLSyntax/XMLSyntaxManagerSynFileLocalURLCreator_y.h"

#include <array>
#include <cstring>

#include "System/RFC2396_y.h"
#include "System/Utf_y.h"

namespace {

// "_" passes this test; the caller excludes it separately because it serves as the escape mark.
bool FileNameCanHold(Char C) {
  if (C < 0x20) return false;
  switch (C) {
    case u'"':
    case u'*':
    case u'/':
    case u':':
    case u'<':
    case u'>':
    case u'?':
    case u'\\':
    case u'|':
      return false;
    default:
      return true;
  }
}

String EscapeForFileName(StringView URL) {
  static constexpr char16_t Hex[] = u"0123456789ABCDEF";
  String Escaped;
  Escaped.reserve(URL.size());
  for (const Char C : URL) {
    if (C != u'_' && FileNameCanHold(C)) {
      Escaped += C;
    } else {
      Escaped += u'_';
      // Two digits are enough: every unit that gets here is below U+0080, the highest being "|"
      // (7C).
      Escaped += Hex[(C >> 4) & 0xF];
      Escaped += Hex[C & 0xF];
      Escaped += u'_';
    }
  }
  // Underscores are only escape delimiters now, so each "__" is the seam of
  // two escapes.
  String Joined;
  Joined.reserve(Escaped.size());
  for (size_t I = 0; I < Escaped.size(); ++I) {
    if (Escaped[I] == u'_' && I + 1 < Escaped.size() && Escaped[I + 1] == u'_') {
      ++I;
      continue;
    }
    Joined += Escaped[I];
  }
  return Joined;
}

// SHA-256 (FIPS 180-4).
constexpr std::array<uint32_t, 64> K = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// N must be 1 to 31, since a shift by 32 is undefined; the callers pass 2 to 25.
constexpr uint32_t Rotr(uint32_t X, int N) { return (X >> N) | (X << (32 - N)); }

}  // namespace

std::string SHA256Hex(std::string_view Bytes) {
  std::array<uint32_t, 8> H = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                               0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::string M(Bytes);
  // Taken from Bytes, as the padding must not count towards the length.
  const uint64_t BitLength = static_cast<uint64_t>(Bytes.size()) * 8;
  M += '\x80';
  while (M.size() % 64 != 56) M += '\0';
  // The length goes in big-endian and fills the last block: 3 input bytes give 3 + 1 + 52 + 8 =
  // 64, while 56 bytes no longer fit in one block and give 128.
  for (int I = 7; I >= 0; --I) M += static_cast<char>((BitLength >> (I * 8)) & 0xFF);
  for (size_t Block = 0; Block < M.size(); Block += 64) {
    std::array<uint32_t, 64> W{};
    for (int I = 0; I < 16; ++I) {
      // Read as unsigned, because a signed char from 0x80 on would spread its sign bit over the
      // higher bytes of the word.
      const auto* P = reinterpret_cast<const unsigned char*>(M.data() + Block + I * 4);
      W[I] = (uint32_t(P[0]) << 24) | (uint32_t(P[1]) << 16) | (uint32_t(P[2]) << 8) | uint32_t(P[3]);
    }
    for (int I = 16; I < 64; ++I) {
      const uint32_t S0 = Rotr(W[I - 15], 7) ^ Rotr(W[I - 15], 18) ^ (W[I - 15] >> 3);
      const uint32_t S1 = Rotr(W[I - 2], 17) ^ Rotr(W[I - 2], 19) ^ (W[I - 2] >> 10);
      W[I] = W[I - 16] + S0 + W[I - 7] + S1;
    }
    uint32_t A = H[0], B = H[1], C = H[2], D = H[3], E = H[4], F = H[5], G = H[6], HH = H[7];
    for (int I = 0; I < 64; ++I) {
      const uint32_t T1 = HH + (Rotr(E, 6) ^ Rotr(E, 11) ^ Rotr(E, 25)) + ((E & F) ^ (~E & G)) + K[I] + W[I];
      const uint32_t T2 = (Rotr(A, 2) ^ Rotr(A, 13) ^ Rotr(A, 22)) + ((A & B) ^ (A & C) ^ (B & C));
      // The order matters: each variable takes its neighbour's value before that neighbour is
      // overwritten.
      HH = G;
      G = F;
      F = E;
      E = D + T1;
      D = C;
      C = B;
      B = A;
      A = T1 + T2;
    }
    // Added, not assigned: the state carries over from block to block.
    H[0] += A;
    H[1] += B;
    H[2] += C;
    H[3] += D;
    H[4] += E;
    H[5] += F;
    H[6] += G;
    H[7] += HH;
  }
  static constexpr char Hex[] = "0123456789abcdef";
  std::string Out;
  // Highest digit first with leading zeros kept, so the result is always 64 digits.
  for (const uint32_t V : H)
    for (int I = 28; I >= 0; I -= 4) Out += Hex[(V >> I) & 0xF];
  return Out;
}

String CyXMLSyntaxManagerSynFileLocalURLCreator::ConvertURLToFileName(StringView URL) {
  const String Name = EscapeForFileName(URL);
  const std::string Bytes = CharToUTF8Lenient(Name);
  constexpr size_t Extension = 4;  // ".syn"
  // Measured in bytes, not units, since a letter beyond ASCII takes two or more.
  if (Bytes.size() + Extension <= SynFileNameMaxBytes) return Name;
  constexpr size_t HashPart = 2 + 64;
  // 255 - 4 - 66 = 185. Bytes is longer than 251 here, so Bytes[Keep] exists.
  size_t Keep = SynFileNameMaxBytes - Extension - HashPart;
  // Back to the start of a UTF-8 sequence.
  while (Keep > 0 && (static_cast<unsigned char>(Bytes[Keep]) & 0xC0) == 0x80) --Keep;
  return UTF8ToCharStrict(Bytes.substr(0, Keep) + "__" + SHA256Hex(Bytes));
}

String CyXMLSyntaxManagerSynFileLocalURLCreator::ConvertURLToFileNameExt(StringView URL) {
  return CyRFC2396::Escape(ConvertURLToFileName(URL));
}

Ref<IyLocalURL> CyXMLSyntaxManagerSynFileLocalURLCreator::GetSynFileLocalURL(const Ref<IyLocalURL>& SynFolderLocalURL,
                                                                             const Ref<IyURL>& URL) {
  // Credentials are not among the parts, so one schema read under different logins shares one
  // file.
  const String Text = URL->getParts(
      TyURLParts{urlProtocol, urlHostName, urlPortNr, urlFolders, urlFileName, urlFileExt, urlQuery, urlFragment});
  return New<CyLocalURL>(SynFolderLocalURL->getAsURL()->getToStr() + ConvertURLToFileNameExt(Text) + u".syn");
}

Ref<IyXMLSyntaxManagerSynFileLocalURLCreator> GetSynFileLocalURLCreator() {
  // Initialised once even when several threads make the first call.
  static const Ref<IyXMLSyntaxManagerSynFileLocalURLCreator> Creator = New<CyXMLSyntaxManagerSynFileLocalURLCreator>();
  return Creator;
}
