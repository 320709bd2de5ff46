// The block decoder of UTF-8, with repair on and off, against the strict
// whole-text decoder and the encoder.
#include <vector>

#include "FuzzSupport.h"

TAVRIX_FUZZ_STARTUP(System StackTrace Random RegistryHive)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const uint8_t Room = FuzzTakeByte(Data, Size);
  const Int64 Count = Int64(Size);
  for (bool Repair : {false, true}) {
    // Room for every unit, and a small room the decoder must stop before.
    for (Int64 DstCount : {Count + 1, Int64(Room % 8)}) {
      std::vector<Char> Dst(size_t(DstCount) + 1, u'\x5A5A');
      Int64 SrcUsed = -1, DstUsed = -1, Repairs = -1;
      DecodeUTF8Block(Data, Count, SrcUsed, Dst.data(), DstCount, DstUsed, Repair, Repairs);
      FUZZ_CHECK(0 <= SrcUsed && SrcUsed <= Count);
      FUZZ_CHECK(0 <= DstUsed && DstUsed <= DstCount);
      FUZZ_CHECK(DstUsed <= SrcUsed);                  // never more units than bytes
      FUZZ_CHECK(Dst[size_t(DstCount)] == u'\x5A5A');  // nothing written past the room
      FUZZ_CHECK(Repair ? Repairs >= 0 : Repairs == 0);
      FUZZ_CHECK(Repairs <= DstUsed);
      const String Units(Dst.data(), size_t(DstUsed));
      if (Repairs == 0) {
        // What was decoded without repair is exactly the strict reading of
        // the bytes used, and encodes back to them.
        const std::string Used(reinterpret_cast<const char*>(Data), size_t(SrcUsed));
        FUZZ_CHECK(UTF8ToCharStrict(Used) == Units);
        std::string Back(size_t(UTF16ToUTF8Count(Units.data(), DstUsed)), '\0');
        FUZZ_CHECK(UTF16ToUTF8(Units.data(), DstUsed, Back.data(), Int64(Back.size())) == Int64(Back.size()));
        FUZZ_CHECK(Back == Used);
      }
      if (Repair && DstCount > Count) FUZZ_CHECK(SrcUsed == Count);  // repair reads everything
    }
  }
  return 0;
}
