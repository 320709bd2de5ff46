/*
 * Moves single values and whole sets of editor defaults between "Preferences.xml" and the program.
 * ReadPreference and WritePreference handle one value under the lock of the settings block, and
 * the other functions that touch the settings are built on them. A set of options travels as bits,
 * where the position of a name in its list decides its bit. LoadEditorDefaults and
 * StoreEditorDefaults use the same nodes and lists, so what one stores the other reads back.
 */
#include "App/Commands/Preferences_y.h"

#include "Commands/Command_xI.h"
#include "Controls/Menus/FontManager_y.h"
#include "Settings/MSXMLHexCoder_y.h"
#include "Settings/Settings_y.h"
#include "Settings/XMLDOMNodeViews_y.h"
#include "System/Exceptions_y.h"
#include "System/Format_y.h"

namespace {

// Unit and number go to yAssert in WritePreference to tell where the check failed.
constexpr StringView PreferencesUnit = u"Source/App/Commands/Preferences_y";
constexpr Integer AssertMissingPreferenceLine = 1;

Ref<IySettingsBlock> PreferencesBlock() { return GetSettings()->Open(u"Preferences.xml", false); }

}  // namespace

String ReadPreference(StringView XPath, StringView Name) {
  const Ref<IySettingsBlock> Block = PreferencesBlock();
  // Held until the return, so the lookup and the fetch by index see the same content. Locals are
  // destroyed in reverse order, so the lock is released before the reference to the block.
  TySettingsBlockLock Guard(Block);
  CyXMLDOMNodeObject Object(Block->Open(XPath));
  Integer Where = -1;
  if (Object.Find(Name, Where)) return Object.getValues(Where);
  // Reached when the node lacks the name. The path of the default is joined from both parts:
  // "VX:preferences/VX:bars" and "toolbar_visible" give
  // "VX:preferences/VX:bars/VX:toolbar_visible". The default is decoded here, whereas a value
  // found above is returned as the node object gives it.
  return CyMSXMLHexDecoder::Decode(Block->GetDefaultSettingAsString(String(XPath) + u"/VX:" + String(Name)));
}

void WritePreference(StringView XPath, StringView Name, StringView Value) {
  const Ref<IySettingsBlock> Block = PreferencesBlock();
  TySettingsBlockLock Guard(Block);
  CyXMLDOMNodeObject Object(Block->Open(XPath));
  Integer Where = -1;
  // Find also sets Where, which the next line needs, so the assertion must evaluate its argument
  // in every build.
  yAssert(Object.Find(Name, Where), PreferencesUnit, AssertMissingPreferenceLine);
  Object.setValues(Where, Value);
}

void StoreFontPreference(StringView Name, Integer Height) {
  constexpr StringView FontNode = u"VX:preferences/VX:font";
  WritePreference(FontNode, u"name", Name);
  WritePreference(FontNode, u"size", FormatText(u"%d", {Height}));
  // A negative height leaves the main font's height alone, just as 0 does.
  UpdateMainFont([&](TFont& Main) {
    if (!Name.empty()) Main.setName(Name);
    if (Height > 0) Main.setHeight(Height);
  });
}

Integer PreferencesPositive(StringView Text) {
  // Four digits give at most 9999, so the sum below cannot overflow. "12345" is rejected by its
  // length.
  if (Text.empty() || Text.size() > 4) return 0;
  Integer V = 0;
  for (Char C : Text) {
    // One foreign character rejects the whole text, signs and blanks included: "-5" and "4 " give
    // 0. "36" runs through 3 to 3 * 10 + 6 = 36, and "0042" gives 42.
    if (C < u'0' || C > u'9') return 0;
    V = V * 10 + (C - u'0');
  }
  return V;
}

uint32_t ReadPreferenceFlags(StringView XPath, std::initializer_list<StringView> Names) {
  uint32_t Bits = 0, Bit = 1;
  for (StringView Name : Names) {
    if (ReadPreference(XPath, Name) == u"true") Bits |= Bit;
    // Shifts for a value that is not "true" as well, so that each name keeps its position: true,
    // false, true gives 1 + 4 = 5. The 32 bits set the limit for the length of a list.
    Bit <<= 1;
  }
  return Bits;
}

void WritePreferenceFlags(StringView XPath, std::initializer_list<StringView> Names, uint32_t Bits) {
  uint32_t Bit = 1;
  for (StringView Name : Names) {
    // The reverse of ReadPreferenceFlags: 5 with three names writes true, false, true. Bits beyond
    // the last name are ignored.
    WritePreference(XPath, Name, BooleanText((Bits & Bit) != 0));
    Bit <<= 1;
  }
}

void LoadEditorDefaults(IxFiles& Files) {
  // Read once and kept, because the two visibility settings below are derived from the same bits
  // and must agree with the text options.
  const auto Text = static_cast<TxTextOptions>(ReadPreferenceFlags(EditorPreferencesNode, TextPreferenceNames));
  Files.setMarginOptions(
      static_cast<TxMarginOptions>(ReadPreferenceFlags(MarginPreferencesNode, MarginPreferenceNames)));
  Files.setTextOptions(Text);
  Files.setIsXMLElementNavigatorVisible((Text & TextOptionBit(TxTextOption::toXMLElementNavigatorVisible)) != 0);
  Files.setIsXMLErrorBarVisible((Text & TextOptionBit(TxTextOption::toXMLErrorBarVisible)) != 0);
  Files.setIndentationOptions(
      static_cast<TxIndentationOptions>(ReadPreferenceFlags(IndentationPreferencesNode, IndentationPreferenceNames)));
  Files.setIndentUsingSpaces(ReadPreference(IndentationPreferencesNode, u"indent_using_spaces") == u"true");
  // Text such as "abc" or "0" comes back as 0 and skips the setter.
  if (const Integer Width = PreferencesPositive(ReadPreference(IndentationPreferencesNode, u"indent_width")); Width > 0)
    Files.setIndentWidth(Width);
  Files.setXMLCompletionOptions(
      static_cast<TxXMLCompletionOptions>(ReadPreferenceFlags(CompletionPreferencesNode, CompletionPreferenceNames)));
  Files.setXMLFormattingOptions(
      TyXMLFormattingOptions::FromBits(ReadPreferenceFlags(FormattingPreferencesNode, FormattingPreferenceNames)));
  Files.setXMLFormattingTextDefault(ReadPreference(FormattingPreferencesNode, u"xml_formatting_text_default"));
  Files.setXMLFormattingTextPreserve(ReadPreference(FormattingPreferencesNode, u"xml_formatting_text_preserve"));
  Files.setXMLLayoutOptions(
      TyXMLLayoutOptions::FromBits(ReadPreferenceFlags(FormattingPreferencesNode, LayoutPreferenceNames)));
}

void StoreEditorDefaults(IxFiles& Files) {
  WritePreferenceFlags(MarginPreferencesNode, MarginPreferenceNames, Files.getMarginOptions());
  // The visibility of navigator and error bar is not written separately, since loading derives it
  // from these text options.
  WritePreferenceFlags(EditorPreferencesNode, TextPreferenceNames, Files.getTextOptions());
  WritePreferenceFlags(IndentationPreferencesNode, IndentationPreferenceNames, Files.getIndentationOptions());
  WritePreference(IndentationPreferencesNode, u"indent_using_spaces", BooleanText(Files.getIndentUsingSpaces()));
  WritePreference(IndentationPreferencesNode, u"indent_width", FormatText(u"%d", {Files.getIndentWidth()}));
  WritePreferenceFlags(CompletionPreferencesNode, CompletionPreferenceNames, Files.getXMLCompletionOptions());
  WritePreferenceFlags(FormattingPreferencesNode, FormattingPreferenceNames, Files.getXMLFormattingOptions().Bits());
  WritePreferenceFlags(FormattingPreferencesNode, LayoutPreferenceNames, Files.getXMLLayoutOptions().Bits());
  WritePreference(FormattingPreferencesNode, u"xml_formatting_text_default", Files.getXMLFormattingTextDefault());
  WritePreference(FormattingPreferencesNode, u"xml_formatting_text_preserve", Files.getXMLFormattingTextPreserve());
}
