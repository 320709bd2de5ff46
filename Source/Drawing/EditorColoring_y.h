// The editor's own colours: plain text, caret, indent guides, the current
// line, line numbers, the selection and the validation marks, most of them
// in a focused and an unfocused variant.
//
// Two sets implement `IyEditorColoring`:
// - `CyEditorColoring`, built from the twelve items of the category "Editor"
//   of the active colour scheme. A transparent colour of an item is replaced
//   by the normal text's background (the selection's by its text colour, the
//   normal text's background by the system window colour), and the unfocused
//   variants fade the focused one's background halfway toward the normal
//   background. `GetEditorColoring` makes the process-wide set on first use
//   and keeps it until `ResetEditorColoring`, which the colouring invalidator
//   calls after every scheme change; holders of older items keep the older
//   colours until they ask again.
// - `CyEditorColoringWindows`, fixed system colours for editors that show
//   plain text (`GetEditorColoringWindows`, kept until process end).
//
// The scheme set reads its items from the source registered with
// `SetEditorColoringSource` (the colouring manager, which keeps the active
// scheme). An item the source lacks, and every item while no source is
// registered, is the red-on-lime missing item (`NewMissingColoringItem`):
// a set is always complete, and a scheme without editor colours is visible
// at once instead of passing for a plausible look.
//
// Both sets are immutable once built. Main thread; the holders of the
// process-wide sets are locked so that a stray reader cannot tear them.
#pragma once

#include <array>

#include "Drawing/ColoringItem_y.h"

struct IyEditorColoring : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{67816117-F468-45B9-A127-5ECBBC5FE973}");
  // The normal text colour faded toward the normal background: Factor
  // percent of the text colour.
  virtual TColor FadeForegroundAgainstBackground(Integer Factor) = 0;
  // The same on 255, the text colour weighing 255 − Factor.
  virtual TColor FadeForegroundAgainstBackground255(Integer Factor) = 0;
  // A new item without a name: Item's background blended half and half
  // with the normal background (transparent stays transparent), Item's
  // foreground.
  virtual Ref<IyColoringManagerItemMarkup> FadeToUnfocused(const Ref<IyColoringManagerItemMarkup>& Item) = 0;
  // The same keeping a quarter of Item's background.
  virtual Ref<IyColoringManagerItemMarkup> FadeToVisualStudioCode(const Ref<IyColoringManagerItemMarkup>& Item) = 0;
  virtual TColor getCaretColor() = 0;
  virtual Ref<IyColoringManagerItemMarkup> getIndentGuide() = 0;
  virtual Ref<IyColoringManagerItemMarkup> getIndentGuideUnfocused() = 0;
  virtual Ref<IyColoringManagerItemMarkup> getIndentGuideActive() = 0;
  virtual Ref<IyColoringManagerItemMarkup> getIndentGuideActiveUnfocused() = 0;
  virtual Ref<IyColoringManagerItemMarkup> getLineHighlight() = 0;
  virtual Ref<IyColoringManagerItemMarkup> getLineHighlightUnfocused() = 0;
  virtual Ref<IyColoringManagerItemMarkup> getLineNumber() = 0;
  virtual Ref<IyColoringManagerItemMarkup> getLineNumberUnfocused() = 0;
  virtual Ref<IyColoringManagerItemMarkup> getLineNumberActive() = 0;
  virtual Ref<IyColoringManagerItemMarkup> getLineNumberActiveUnfocused() = 0;
  virtual Ref<IyColoringManagerItemMarkup> getSelection() = 0;
  virtual Ref<IyColoringManagerItemMarkup> getSelectionUnfocused() = 0;
  virtual Ref<IyColoringManagerItemMarkup> getTextDisabled() = 0;
  virtual Ref<IyColoringManagerItemMarkup> getTextHot() = 0;
  virtual Ref<IyColoringManagerItemMarkup> getTextNormal() = 0;
  virtual Ref<IyColoringManagerItemMarkup> getValidationError() = 0;
  virtual Ref<IyColoringManagerItemMarkup> getValidationErrorUnfocused() = 0;
  virtual Ref<IyColoringManagerItemMarkup> getValidationInfo() = 0;
  virtual Ref<IyColoringManagerItemMarkup> getValidationInfoUnfocused() = 0;
  virtual Ref<IyColoringManagerItemMarkup> getValidationWarning() = 0;
  virtual Ref<IyColoringManagerItemMarkup> getValidationWarningUnfocused() = 0;
};
Y_REGISTER_INTERFACE(IyEditorColoring);

// The items of a scheme's category "Editor".
enum TyEditorItem {
  eiText,
  eiCaret,
  eiIndentGuide,
  eiIndentGuideActive,
  eiLine,
  eiLineNumber,
  eiLineNumberActive,
  eiSelectionInactive,
  eiSelection,
  eiValidationError,
  eiValidationInfo,
  eiValidationWarning
};
constexpr int EditorItemCount = eiValidationWarning + 1;
// The category's name, "Editor", and each item's name in the scheme files.
inline constexpr StringView EditorCategoryName = u"Editor";
StringView EditorItemName(TyEditorItem Item);
// The twelve items, indexed by TyEditorItem; nil stands for a missing item.
using TyEditorColoringItems = std::array<Ref<IyColoringManagerItemMarkup>, EditorItemCount>;

// Where the scheme set reads the active scheme's items from.
struct IyEditorColoringSource : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{6AB5F126-2D10-4ED4-8F05-7B92E01AE2EF}");
  // The item Name of category "Editor" of the active scheme; nil (or the
  // missing item) when the scheme has no usable one.
  virtual Ref<IyColoringManagerItemMarkup> getEditorItem(StringView Name) = 0;
};
Y_REGISTER_INTERFACE(IyEditorColoringSource);

// The twelve items of Source, each looked up once; all nil without Source.
TyEditorColoringItems ReadEditorColoringItems(const Ref<IyEditorColoringSource>& Source);

// The fields, getters and fades the two sets share.
class CyEditorColoringBase : public CyObject, public virtual IyEditorColoring {
 public:
  TColor FadeForegroundAgainstBackground(Integer Factor) override;
  TColor FadeForegroundAgainstBackground255(Integer Factor) override;
  Ref<IyColoringManagerItemMarkup> FadeToUnfocused(const Ref<IyColoringManagerItemMarkup>& Item) override;
  Ref<IyColoringManagerItemMarkup> FadeToVisualStudioCode(const Ref<IyColoringManagerItemMarkup>& Item) override;
  TColor getCaretColor() override { return _CaretColor; }
  Ref<IyColoringManagerItemMarkup> getIndentGuide() override { return _IndentGuide; }
  Ref<IyColoringManagerItemMarkup> getIndentGuideUnfocused() override { return _IndentGuideUnfocused; }
  Ref<IyColoringManagerItemMarkup> getIndentGuideActive() override { return _IndentGuideActive; }
  Ref<IyColoringManagerItemMarkup> getIndentGuideActiveUnfocused() override { return _IndentGuideActiveUnfocused; }
  Ref<IyColoringManagerItemMarkup> getLineHighlight() override { return _LineHighlight; }
  Ref<IyColoringManagerItemMarkup> getLineHighlightUnfocused() override { return _LineHighlightUnfocused; }
  Ref<IyColoringManagerItemMarkup> getLineNumber() override { return _LineNumber; }
  Ref<IyColoringManagerItemMarkup> getLineNumberUnfocused() override { return _LineNumberUnfocused; }
  Ref<IyColoringManagerItemMarkup> getLineNumberActive() override { return _LineNumberActive; }
  Ref<IyColoringManagerItemMarkup> getLineNumberActiveUnfocused() override { return _LineNumberActiveUnfocused; }
  Ref<IyColoringManagerItemMarkup> getSelection() override { return _Selection; }
  Ref<IyColoringManagerItemMarkup> getSelectionUnfocused() override { return _SelectionUnfocused; }
  Ref<IyColoringManagerItemMarkup> getTextDisabled() override { return _TextDisabled; }
  Ref<IyColoringManagerItemMarkup> getTextHot() override { return _TextHot; }
  Ref<IyColoringManagerItemMarkup> getTextNormal() override { return _TextNormal; }
  Ref<IyColoringManagerItemMarkup> getValidationError() override { return _ValidationError; }
  Ref<IyColoringManagerItemMarkup> getValidationErrorUnfocused() override { return _ValidationErrorUnfocused; }
  Ref<IyColoringManagerItemMarkup> getValidationInfo() override { return _ValidationInfo; }
  Ref<IyColoringManagerItemMarkup> getValidationInfoUnfocused() override { return _ValidationInfoUnfocused; }
  Ref<IyColoringManagerItemMarkup> getValidationWarning() override { return _ValidationWarning; }
  Ref<IyColoringManagerItemMarkup> getValidationWarningUnfocused() override { return _ValidationWarningUnfocused; }

 protected:
  TColor _CaretColor = 0;
  Ref<IyColoringManagerItemMarkup> _IndentGuide, _IndentGuideUnfocused, _IndentGuideActive, _IndentGuideActiveUnfocused,
      _LineHighlight, _LineHighlightUnfocused, _LineNumber, _LineNumberUnfocused, _LineNumberActive,
      _LineNumberActiveUnfocused, _Selection, _SelectionUnfocused, _TextDisabled, _TextHot, _TextNormal,
      _ValidationError, _ValidationErrorUnfocused, _ValidationInfo, _ValidationInfoUnfocused, _ValidationWarning,
      _ValidationWarningUnfocused;

 private:
  Ref<IyColoringManagerItemMarkup> Fade(const Ref<IyColoringManagerItemMarkup>& Item, Integer Percent);
};

// The set of a colour scheme, built from its "Editor" items (nil entries
// count as missing).
class CyEditorColoring final : public CyEditorColoringBase {
 public:
  explicit CyEditorColoring(const TyEditorColoringItems& Items);
};

// The set of the system colours.
class CyEditorColoringWindows final : public CyEditorColoringBase {
 public:
  CyEditorColoringWindows();
};

// The process-wide scheme set, built on first use from the registered source.
Ref<IyEditorColoring> GetEditorColoring();
// Drops the scheme set; the next GetEditorColoring builds it again.
void ResetEditorColoring();
// The process-wide set of the system colours.
Ref<IyEditorColoring> GetEditorColoringWindows();
// Registers the source of the scheme set (nil: none) and drops the set
// built from the one before.
void SetEditorColoringSource(const Ref<IyEditorColoringSource>& Source);
// Counts the changes of the colour sets: each reset of the editor's set
// and of the token colour sets (XML, DTD, ...) raises it, so that a holder
// of their items knows when to take them again. Any thread.
Integer ColoringGeneration();
void RaiseColoringGeneration();
