/*
 * Fills both tables in one constructor pass, run when CaseTables is first called.
 */
#include "System/CaseTables_y.h"

#include <unicode/uchar.h>

namespace {
struct Tables : TyCaseTables {
  Tables() {
    // The counter is wider than a Char because a 16-bit one would wrap to 0 and never end the
    // loop.
    for (uint32_t C = 0; C < 65536; ++C) {
      Upper[C] = Lower[C] = static_cast<Char>(C);
      if (C >= 0xD800 && C <= 0xDFFF) continue;
      UChar32 U = u_toupper(static_cast<UChar32>(C));
      UChar32 L = u_tolower(static_cast<UChar32>(C));
      if (U < 0x10000) Upper[C] = static_cast<Char>(U);
      if (L < 0x10000) Lower[C] = static_cast<Char>(L);
    }
  }
};
}  // namespace

const TyCaseTables& CaseTables() noexcept {
  static const Tables T;
  return T;
}
