// Editor colours for tests that look at one colour: black on a background
// for every role, the validation warning (and so the hyperlink underline)
// in its own colour.
#pragma once

#include "Drawing/ColoringItem_y.h"
#include "Drawing/EditorColoring_y.h"

class TyFlatEditorColoring final : public CyEditorColoringBase {
 public:
  TyFlatEditorColoring(uint32_t Background, uint32_t WarningForeground) {
    const Ref<IyColoringManagerItemMarkup> N =
        New<CyColoringManagerItemMarkupFixed>(u"N", TColor(Background), TColor(0));
    _TextNormal = _TextDisabled = _TextHot = _Selection = _SelectionUnfocused = _LineHighlight =
        _LineHighlightUnfocused = _ValidationError = _ValidationErrorUnfocused = _ValidationInfo =
            _ValidationInfoUnfocused = _IndentGuide = _IndentGuideUnfocused = _IndentGuideActive =
                _IndentGuideActiveUnfocused = _LineNumber = _LineNumberUnfocused = _LineNumberActive =
                    _LineNumberActiveUnfocused = N;
    _ValidationWarning = _ValidationWarningUnfocused =
        New<CyColoringManagerItemMarkupFixed>(u"W", TColor(Background), TColor(WarningForeground));
  }
};
