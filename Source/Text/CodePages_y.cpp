/*
 * Looks up the ICU converter name of a Windows code page in a fixed table and opens converters by
 * name. A missing name passes through as null, so a caller can chain the lookup and the opening
 * and test only the final converter.
 */
#include "Text/CodePages_y.h"

#include <unicode/ucnv.h>

namespace {
// Name points to a string literal, so the pointer handed out stays valid for the whole run and
// codecs may keep it.
struct CodePageName {
  Cardinal CodePage;
  const char* Name;
};

// ICU's canonical converter names, so that no alias can be ambiguous.
constexpr CodePageName CodePageNames[] = {
    {437, "ibm-437_P100-1995"},
    {720, "ibm-720_P100-1997"},
    {852, "ibm-852_P100-1995"},
    {862, "ibm-862_P100-1995"},
    {866, "ibm-866_P100-1995"},
    {874, "windows-874-2000"},
    {932, "ibm-943_P15A-2003"},
    {936, "windows-936-2000"},
    {949, "windows-949-2000"},
    {950, "windows-950-2000"},
    {1250, "ibm-5346_P100-1998"},
    {1251, "ibm-5347_P100-1998"},
    {1252, "ibm-5348_P100-1997"},
    {1253, "ibm-5349_P100-1998"},
    {1254, "ibm-5350_P100-1998"},
    {1255, "ibm-9447_P100-2002"},
    {1256, "ibm-9448_X100-2005"},
    {1257, "ibm-9449_P100-2002"},
    {20127, "US-ASCII"},
    {20866, "ibm-878_P100-1996"},
    {21866, "ibm-1168_P100-2002"},
    {28591, "ISO-8859-1"},
    {28592, "ibm-912_P100-1995"},
    {28593, "ibm-913_P100-2000"},
    {28594, "ibm-914_P100-1995"},
    {28595, "ibm-915_P100-1995"},
    {28596, "ibm-1089_P100-1995"},
    {28597, "ibm-9005_X110-2007"},
    {28598, "ibm-5012_P100-1999"},
    {28599, "ibm-920_P100-1995"},
    {28605, "ibm-923_P100-1998"},
    // Visual and logical Hebrew have the same bytes.
    {38598, "ibm-5012_P100-1999"},
    {50220, "ISO_2022,locale=ja,version=0"},
    {50225, "ISO_2022,locale=ko,version=0"},
    {51932, "euc-jp-2007"},
    {51949, "ibm-970_P110_P110-2006_U2"},
    {52936, "HZ"},
    {54936, "gb18030"},
};
}  // namespace

const char* ICUConverterName(Cardinal CodePage) {
  for (const auto& E : CodePageNames)
    if (E.CodePage == CodePage) return E.Name;
  return nullptr;
}

ICUConverter OpenICUConverter(const char* Name) {
  if (!Name) return nullptr;
  UErrorCode E = U_ZERO_ERROR;
  ICUConverter C(ucnv_open(Name, &E));
  // U_FAILURE is false for ICU's warnings, so a converter opened with a warning is still used.
  if (U_FAILURE(E)) return nullptr;
  return C;
}

// unique_ptr calls this only for a converter that is not null.
void ICUConverterClose::operator()(UConverter* C) const { ucnv_close(C); }
