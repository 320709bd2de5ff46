// The installed font families, as fontconfig lists them: the class
// library's family enumeration over the font database.
#pragma once

#include <functional>

#include "Platform/Gui/Gdi_y.h"

// Each family is reported once to Proc, in the database's order: the log
// font carries the family's name, the metric's tmPitchAndFamily has
// TMPF_FIXED_PITCH set for a variable-pitch family (clear for a fixed-pitch
// one), FontType is TRUETYPE_FONTTYPE. An empty lfFaceName lists every
// family, another only the family of that name (any letter case); the
// character set is not looked at (every family serves DEFAULT_CHARSET).
// Proc answers 0 to stop; the answer is Proc's last (1 when nothing was
// listed).
constexpr DWORD TRUETYPE_FONTTYPE = 4;
using TFontEnumProc =
    std::function<int(const TLogFont& LogFont, const TTextMetric& Metric, DWORD FontType, intptr_t Param)>;
int EnumFontFamiliesExW(HDC DC, const TLogFont& LogFont, const TFontEnumProc& Proc, intptr_t Param, DWORD Flags);
