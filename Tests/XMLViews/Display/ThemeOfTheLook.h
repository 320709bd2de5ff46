// A theme opener for the real-display tests' dark screenshots: the runner
// has no colour scheme to give the theme renderer its look, so the classes
// are opened in the look of the palette's flag (SetThemeDarkMode).
#pragma once

#include "Controls/WinControlVirtual_y.h"
#include "Drawing/ThemePalette_y.h"
#include "System/Exceptions_y.h"

inline Ref<IyThemeRendererThemeData> OpenThemeOfTheLook(HWND Window, StringView ClassName) {
  try {
    return GetThemeRenderer()->OpenTheme(Window, DarkModeClassList(ClassName, GetThemeDarkMode()));
  } catch (const QuillException&) {
    return nullptr;
  }
}
