/*
 * Lets the user pick a font family and height and shows the choice on a sample text. The
 * constructor fills both lists, ShowModal selects the entries that match _PreviewFont, and the
 * select handlers write the picked entry back into it. _PreviewFont is the one shared state: it
 * holds the height scaled to the form's PPI, and ApplyPreviewFont must follow a change to make it
 * visible. SetPreviewFont therefore comes before ShowModal, which reads the font to choose its
 * entries.
 */
#include "Dialogs/FontsOptionsDialog_xT.h"

#include <algorithm>

#include "Editor/Editor_xT.h"
#include "Markup/MarkupDocument_xI.h"
#include "Platform/Gui/FontFamilies_y.h"
#include "Settings/MSXMLHexCoder_y.h"
#include "Settings/Settings_y.h"
#include "System/Format_y.h"
#include "System/Wait_y.h"

namespace {
constexpr Integer FirstFontHeight = 6, LastFontHeight = 69;

bool IsSampleBlank(Char C) { return C == u' ' || C == u'\t' || C == u'\r' || C == u'\n'; }
}  // namespace

String FontsSampleText(StringView CaretLine, bool HasDocument) {
  if (!HasDocument) return String(FontsSampleFallback);
  // The cut to 99 characters comes before the trimming, so leading blanks count: 99 spaces
  // followed by text give the fixed sample.
  StringView Line = CaretLine.substr(0, std::min<size_t>(CaretLine.size(), 99));
  while (!Line.empty() && IsSampleBlank(Line.front())) Line.remove_prefix(1);
  while (!Line.empty() && IsSampleBlank(Line.back())) Line.remove_suffix(1);
  return Line.empty() ? String(FontsSampleFallback) : String(Line);
}

String CaretLineText(TxEditor& Editor) {
  try {
    const Integer Line = Editor.getMarkupSelection()->getMarkupPoint2()->getPoint().Y;
    // The column passed as the end is Count + 1 because columns start at 1: a line of 5 characters
    // is read from 1 to 6, a line of 200 from 1 to 100.
    const Integer Count = std::min<Integer>(Editor.getMarkupDocument()->getCharCount(Line), 99);
    return Editor.getText(1, Line, Count + 1, Line);
  } catch (const std::exception&) {
    // The fixed sample stands in for a line that cannot be read.
    return String();
  }
}

TxFontsOptionsDialog::TxFontsOptionsDialog(TWinControl* Owner)
    : TyDesignedDialog(Owner, u"Font Preferences", 440, 250) {
  SetStayOnTop(true);
  AddLabel(nullptr, u"Name:", 12, 12);
  EditorsFontNames = new TComboBoxW(this);
  EditorsFontNames->Name = u"EditorsFontNames";
  EditorsFontNames->SetParent(this);
  EditorsFontNames->SetBounds(12, 30, 300, 23);
  EditorsFontNames->setStyle(boxDropDown);
  EditorsFontNames->SetTabStop(true);
  AddLabel(nullptr, u"Size:", 324, 12);
  EditorsFontHeights = new TComboBoxW(this);
  EditorsFontHeights->Name = u"EditorsFontHeights";
  EditorsFontHeights->SetParent(this);
  EditorsFontHeights->SetBounds(324, 30, 104, 23);
  EditorsFontHeights->setStyle(boxDropDown);
  EditorsFontHeights->setDropDownCount(25);
  EditorsFontHeights->SetTabStop(true);
  ResetEditorsFontToDefault = AddButton(u"ResetEditorsFontToDefault", u"&Use defaults", 12, 62, 120);
  AddLabel(nullptr, u"Preview:", 12, 96);
  EditorsSampleText = new TTextPreviewW(this);
  EditorsSampleText->Name = u"EditorsSampleText";
  EditorsSampleText->SetParent(this);
  EditorsSampleText->SetBounds(12, 114, 416, 80);
  AddDialogButtons(u"&Help");

  // The font table: every family once, whatever it is listed for.
  TLogFont All;
  // With this character set and no face name, the enumeration covers all families and may report
  // one family once per character set, hence the lookup before FontTable is written.
  All.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(
      nullptr, All,
      [this](const TLogFont& Font, const TTextMetric& Metric, DWORD, intptr_t) {
        String Name = Font.lfFaceName.substr(0, 32);
        // A leading @ marks the vertical-writing variant of a family; without it the variant falls
        // together with the plain name.
        if (!Name.empty() && Name[0] == u'@') Name.erase(0, 1);
        // TMPF_FIXED_PITCH is set for variable pitch, the reverse of what its name suggests, so a
        // set bit gives "v" and a clear one "f".
        if (!Name.empty() && !FontTable.count(Name))
          FontTable[Name] = (Metric.tmPitchAndFamily & TMPF_FIXED_PITCH) ? u"v" : u"f";
        // A nonzero result keeps the enumeration going; 0 would end it after this font.
        return 1;
      },
      0, 0);
  EditorsFontNames->ItemsBeginUpdate();
  for (const auto& [Name, Pitch] : FontTable) EditorsFontNames->ItemsAdd(Pitch == u"f" ? fsBold : 0, -1, Name, nullptr);
  EditorsFontNames->ItemsEndUpdate();
  EditorsFontNames->setDropDownCount(std::min<Integer>(25, static_cast<Integer>(FontTable.size())));
  for (Integer H = FirstFontHeight; H <= LastFontHeight; ++H) EditorsFontHeights->ItemsAdd(FormatText(u"%d", {H}));

  EditorsFontNames->OnSelect = [this](TComboBoxW*) { EditorsFontNamesSelect(); };
  EditorsFontHeights->OnSelect = [this](TComboBoxW*) { EditorsFontHeightsSelect(); };
  ResetEditorsFontToDefault->OnClick = [this](TWinControl*) { ResetEditorsFontToDefaultClick(); };
}

// Heights between the limits map exactly, 12 to index 6. A height below 6 gives index 0 and one
// above 69 gives index 63.
Integer TxFontsOptionsDialog::GetFontHeightIndex(Integer Height) {
  const Integer Count = EditorsFontHeights->getItemsCount();
  for (Integer I = 0; I < Count; ++I)
    if (FirstFontHeight + I >= Height) return I;
  return Count - 1;
}

// An empty name or a height of 0 or less leaves that part of the font as it was, so either can be
// set alone.
void TxFontsOptionsDialog::SetPreviewFont(StringView Name, Integer Height) {
  if (!Name.empty()) _PreviewFont.setName(Name);
  if (Height > 0) _PreviewFont.setHeight(AdjustDPIFontHeight(Height));
  ApplyPreviewFont();
}

void TxFontsOptionsDialog::ApplyPreviewFont() { EditorsSampleText->SetFont(_PreviewFont); }

TModalResult TxFontsOptionsDialog::ShowModal() {
  EditorsSampleText->setText(FontsSampleText(SampleLine, HasDocument));
  // A family that is not in the list leaves the box without a selection, while _PreviewFont keeps
  // its name until the user picks another.
  EditorsFontNames->setItemIndex(EditorsFontNames->ItemsIndexOf(_PreviewFont.getName()));
  EditorsFontHeights->setItemIndex(GetFontHeightIndex(PreviewFontHeight()));
  return TyDesignedDialog::ShowModal();
}

void TxFontsOptionsDialog::EditorsFontNamesSelect() {
  const Integer I = EditorsFontNames->getItemIndex();
  if (I < 0) return;
  CyWaitGuard Wait;
  _PreviewFont.setName(EditorsFontNames->getItems(I));
  ApplyPreviewFont();
}

void TxFontsOptionsDialog::EditorsFontHeightsSelect() {
  const Integer I = EditorsFontHeights->getItemIndex();
  if (I < 0) return;
  CyWaitGuard Wait;
  _PreviewFont.setHeight(AdjustDPIFontHeight(FirstFontHeight + I));
  ApplyPreviewFont();
}

void TxFontsOptionsDialog::ResetEditorsFontToDefaultClick() {
  const Ref<IySettingsBlock> Block = GetSettings()->Open(u"Preferences.xml", false);
  String Name;
  Integer Size = 0;
  {
    // The lock covers just the two reads and is released before the controls are touched.
    TySettingsBlockLock Guard(Block);
    // The name is stored hex-encoded and must be decoded before it can match a list entry; the
    // size is a plain integer.
    Name = CyMSXMLHexDecoder::Decode(Block->GetDefaultSettingAsString(u"VX:preferences/VX:font/VX:name"));
    Size = Block->GetDefaultSettingAsInteger(u"VX:preferences/VX:font/VX:size");
  }
  EditorsFontNames->setItemIndex(EditorsFontNames->ItemsIndexOf(Name));
  EditorsFontHeights->setItemIndex(GetFontHeightIndex(Size));
  // Both handlers run so that the new selections reach _PreviewFont. With no matching family the
  // first returns early and the second still applies the size.
  EditorsFontNamesSelect();
  EditorsFontHeightsSelect();
}
