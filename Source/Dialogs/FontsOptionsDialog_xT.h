// The font preferences: the name and size of the editors' font with a live
// preview. The names are the installed font families (fontconfig, through
// the stand-in's EnumFontFamiliesExW), each listed once, in name order,
// fixed-pitch families in bold; the sizes are the font heights 6 to 69 in
// pixels at 96 PPI, scaled to the form's PPI for the preview. "Use
// defaults" takes the name and size of the default copy of
// "Preferences.xml" (a name that is not installed leaves the name as it
// is; the size is applied all the same).
//
// The command sets the preview font (`SetPreviewFont`) and the caret line
// of the active document (`SampleLine`, `HasDocument`) before showing, and
// reads `PreviewFontName` and `PreviewFontHeight` after OK.
//
// Main thread only.
#pragma once

#include <map>

#include "Dialogs/DesignedDialog_y.h"

class TxEditor;
class TCustomActionMainMenuBar;

inline constexpr StringView FontsSampleFallback = u"<XML>Tavrix</XML>";

class TxFontsOptionsDialog final : public TyDesignedDialog {
 public:
  explicit TxFontsOptionsDialog(TWinControl* Owner);

  // Prepares the sample text and the selections, then shows.
  TModalResult ShowModal();
  // The index of the first size at least Height; the last one when none.
  Integer GetFontHeightIndex(Integer Height);
  // Height in pixels at 96 PPI.
  void SetPreviewFont(StringView Name, Integer Height);
  String PreviewFontName() { return _PreviewFont.getName(); }
  Integer PreviewFontHeight() { return AntiAdjustDPIFontHeight(_PreviewFont.getHeight()); }
  String SampleText() { return EditorsSampleText->getText(); }

  void EditorsFontNamesSelect();
  void EditorsFontHeightsSelect();
  void ResetEditorsFontToDefaultClick();

  TCustomActionMainMenuBar* ActionMainMenuBar = nullptr;
  String SampleLine;
  bool HasDocument = false;

  TComboBoxW *EditorsFontNames, *EditorsFontHeights;
  TPushButtonW* ResetEditorsFontToDefault;
  TTextPreviewW* EditorsSampleText;
  // The families found at creation: name → "f" (fixed pitch) or "v".
  std::map<String, String> FontTable;

 private:
  void ApplyPreviewFont();
  TFont _PreviewFont;
};

// The preview text of a caret line: its first 99 characters without
// leading and trailing blanks, tabs, CR and LF; the fixed sample when that
// is empty.
String FontsSampleText(StringView CaretLine, bool HasDocument);
// The caret line of an editor (its first 99 characters at most).
String CaretLineText(TxEditor& Editor);
